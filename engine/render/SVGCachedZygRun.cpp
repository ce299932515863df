#include "SVGCachedZygRun.h"

#include "CZygUtils.h"
#include "ZygLocker.h"

SVGCachedZygRun::~SVGCachedZygRun()
{
    ZygLocker lock;
    CZygUtils::ReleaseRun(m_run);
}
