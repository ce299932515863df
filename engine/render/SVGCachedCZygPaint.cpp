#include "SVGCachedCZygPaint.h"

#include "ZygLocker.h"

SVGCachedCZygPaint::~SVGCachedCZygPaint()
{
    ZygLocker lock;
    m_paint = CZygPaint();
}

// A locked item is still in use: its last user frees it.
void SVGCachedCZygPaint::onRemovalFromCache()
{
    if (getLockCount() == 0)
        delete this;
}
