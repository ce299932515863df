#include "SVGCachedZygRun.h"

#include "CZygUtils.h"
#include "ZygLocker.h"

SVGCachedZygRun::~SVGCachedZygRun()
{
    ZygLocker lock;
    CZygUtils::ReleaseRun(m_run);
}

// A locked item is still in use: its last user frees it.
void SVGCachedZygRun::onRemovalFromCache()
{
    if (getLockCount() == 0)
        delete this;
}
