/*
 * Resolves an altGlyphDef to a font and the names of a glyph. getFontAndGlyph first asks
 * getGlyphRefElement for the one usable child, then has the document's font manager find the font
 * that the definition's own computed style describes, and last copies the child's name and
 * reference. The two change hooks let the base class handle the change and then reset the
 * document's device info, as the glyph found may now be another.
 */
#include "SVGAltGlyphDefElementImpl.h"

#include "SVGAbstractFont.h"
#include "SVGDocument.h"
#include "SVGFontManager.h"
#include "SVGGlyphRefElementImpl.h"
#include "TraitAtoms.h"

namespace {

const int kAltGlyphDefClass = 79;
// It takes presentation attributes as a styled element does: its font
// properties choose the alternate glyph's font.
const unsigned long kAllPresentationGroups = 0x3fff;

} // namespace

SVGAltGlyphDefElementImpl::SVGAltGlyphDefElementImpl(const SVGElementArguments& arguments)
    : SVGFontElementBase(arguments, kAltGlyphDefClass, kAllPresentationGroups)
{
}

SVGGlyphRefElementImpl* SVGAltGlyphDefElementImpl::getGlyphRefElement() const
{
    SVGGlyphRefElementImpl* only = nullptr;
    // Text and comment nodes are passed over; a second element of whatever kind makes the content
    // unusable, so a glyphRef followed by a desc gives null.
    for (XPNode* child = getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() != ELEMENT_NODE)
            continue;
        if (only)
            return nullptr;
        only = dynamic_cast<SVGGlyphRefElementImpl*>(child);
        if (!only)
            return nullptr;
    }
    if (!only || (!only->getGlyphRef() && only->getHref().empty()))
        return nullptr;
    return only;
}

bool SVGAltGlyphDefElementImpl::getFontAndGlyph(SVGDrawTextContainerElement* textElement,
                                                const CParentLink* link,
                                                SVGAbstractFont** font, XPString* glyphName,
                                                XPString* glyphReference) const
{
    const SVGGlyphRefElementImpl* glyphRef = getGlyphRefElement();
    SVGDocument* document = getSVGOwnerDocument();
    SVGFontManager* manager = document ? document->getFontManager() : nullptr;
    // Checked before an out parameter is written, so a failure leaves the caller's variables as
    // they were.
    if (!glyphRef || !manager)
        return false;
    // The relative stretches have nothing to be relative to here.
    const void* stretchValue = getComputedTraitValue(kTraitAtomFontStretch, link, true, false);
    int32_t stretch = stretchValue ? *static_cast<const int32_t*>(stretchValue) : kSVGFontStretchNormal;
    if (stretch < kSVGFontStretchUltraCondensed || stretch > kSVGFontStretchUltraExpanded)
        stretch = kSVGFontStretchNormal;
    const SVGFontProperties properties = {getFontStyle(link), getFontVariant(link),
                                          getFontWeight(link),
                                          static_cast<SVGFontStretch>(stretch)};
    SVGAbstractFont* found = manager->findFont(getFontFamily(link), properties, textElement);
    if (!found)
        return false;
    // findFont hands over a reference: it passes to the caller, or is dropped here when the caller
    // wants no font.
    if (font)
        *font = found;
    else
        found->release();
    if (glyphName) {
        const XPString* name = glyphRef->getGlyphRef();
        *glyphName = name ? *name : XPString();
    }
    // Name and reference are both handed out when the child has both; choosing between them is
    // left to the caller.
    if (glyphReference)
        *glyphReference = glyphRef->getHref();
    return true;
}

void SVGAltGlyphDefElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    SVGFontElementBase::setElementChanged(changed, notifyParent);
    if (isOwnChange(changed, notifyParent))
        resetDocumentDevInfo();
}

void SVGAltGlyphDefElementImpl::childElementChanged(const SVGInt16Rect& area)
{
    // There is no isOwnChange test here: a changed child may name another glyph although the
    // definition itself is the same.
    SVGFontElementBase::childElementChanged(area);
    resetDocumentDevInfo();
}
