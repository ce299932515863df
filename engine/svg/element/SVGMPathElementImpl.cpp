/*
 * Resolves an href to a path element and hands out that element's path data. Nothing is cached:
 * getPath looks the element up anew, so a changed href or path shows in the next result.
 */
#include "SVGMPathElementImpl.h"

#include "CStringTraitContainers.h"
#include "SVGElementAtoms.h"

namespace {

// The object-model class of the path element, which the drawing layer
// implements.
const int kPathElementClass = 65;

} // namespace

XPString SVGMPathElementImpl::getHRef() const
{
    const auto* reference = static_cast<const CObjectReference*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kElementAtomHref, false));
    return reference ? reference->text : XPString::emptyNonNullXPString();
}

const SVGPathType* SVGMPathElementImpl::getPath() const
{
    const XPString href = getHRef();
    if (href.empty())
        return nullptr;
    SVGElementImpl* target = toSVGElementImpl(getElementByURL(href));
    // The class number is checked before the cast below, as only a path element's trait may be
    // read as path data.
    if (!target || target->getClass() != kPathElementClass)
        return nullptr;
    return static_cast<const SVGPathType*>(
        target->getTraitList().getTraitValuePtr(kAnimatedValues, kElementAtomD, false));
}
