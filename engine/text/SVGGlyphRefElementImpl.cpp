/*
 * Reads the two ways a glyphRef names its glyph and calls resetDocumentDevInfo when the element
 * changes, enters the document or leaves it.
 */
#include "SVGGlyphRefElementImpl.h"

#include "CTraitList.h"
#include "SVGTextAtoms.h"

namespace {

const int kGlyphRefClass = 80;
// It takes presentation attributes as a styled element does.
const unsigned long kAllPresentationGroups = 0x3fff;

} // namespace

SVGGlyphRefElementImpl::SVGGlyphRefElementImpl(const SVGElementArguments& arguments)
    : SVGFontElementBase(arguments, kGlyphRefClass, kAllPresentationGroups)
{
}

const XPString* SVGGlyphRefElementImpl::getGlyphRef() const
{
    // The pointer goes back as the trait list gives it, so callers must check for null, while
    // getHref turns a missing value into an empty string.
    return static_cast<const XPString*>(
        getTraitList().getTraitValuePtr(kAnimatedValues, kTextAtomGlyphRef, false));
}

XPString SVGGlyphRefElementImpl::getHref() const
{
    const auto* href = static_cast<const XPString*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kTextAtomHref, false));
    return href ? *href : XPString();
}

void SVGGlyphRefElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    SVGFontElementBase::setElementChanged(changed, notifyParent);
    if (isOwnChange(changed, notifyParent))
        resetDocumentDevInfo();
}

void SVGGlyphRefElementImpl::OnInsertionInDocument()
{
    SVGFontElementBase::OnInsertionInDocument();
    resetDocumentDevInfo();
}

void SVGGlyphRefElementImpl::OnRemovalFromDocument()
{
    // Reset before the base class handles the removal; insertion does it the other way round,
    // after the base call.
    resetDocumentDevInfo();
    SVGFontElementBase::OnRemovalFromDocument();
}
