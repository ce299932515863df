/*
 * Reads the version text from the package's entry points on each call.
 */
#include "SVGNavigatorObject.h"

#include "SOMPackage.h"

XPString SVGNavigatorObject::getAppVersion() const
{
    return XPString(SOMPackageGetEntryPoints(1)->version);
}
