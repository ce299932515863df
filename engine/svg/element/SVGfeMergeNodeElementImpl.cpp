/*
 * Reads the animated "in" value; without one the result is empty but not null.
 */
#include "SVGfeMergeNodeElementImpl.h"

#include "SVGElementAtoms.h"

XPString SVGfeMergeNodeElementImpl::getIn() const
{
    const auto* in = static_cast<const XPString*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kElementAtomIn, false));
    return in ? *in : XPString::emptyNonNullXPString();
}
