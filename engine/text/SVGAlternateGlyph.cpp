/*
 * Finds the glyph that replaces an altGlyph's characters in two stages that must choose alike.
 * fontFor settles the font and hands the caller a reference; glyphFor later looks the glyph up
 * again in that font. Both try the altGlyph's own glyphRef first and turn to the altGlyphDef only
 * when there is none, so a glyphRef the font cannot serve does not fall back to the definition.
 */
#include "SVGAlternateGlyph.h"

#include "CTraitList.h"
#include "SVGAltGlyphDefElementImpl.h"
#include "SVGFontElementImpl.h"
#include "SVGGenericGlyphElementImpl.h"
#include "SVGGlyphRefElementImpl.h"
#include "SVGSVGFont.h"
#include "SVGTextAtoms.h"

namespace {

// The altGlyph's own glyphRef, null when it names none.
const XPString* ownGlyphRef(const SVGElementImpl& altGlyph)
{
    const auto* name = static_cast<const XPString*>(
        altGlyph.getTraitList().getTraitValuePtr(kAnimatedValues, kTextAtomGlyphRef, false));
    // An empty glyphRef counts as none, which lets the href be tried.
    return name && name->length() > 0 ? name : nullptr;
}

// Looks at the direct parent alone; null when that is not a font element.
SVGFontElementImpl* fontElementOf(const SVGGenericGlyphElementImpl& glyph)
{
    return dynamic_cast<SVGFontElementImpl*>(glyph.getXPParentNode());
}

} // namespace

namespace SVGAlternateGlyph {

SVGAltGlyphDefElementImpl* definitionOf(const SVGElementImpl& altGlyph)
{
    const auto* href = static_cast<const XPString*>(
        altGlyph.getTraitList().getTraitValueOrDefault(kAnimatedValues, kTextAtomHref, false));
    if (!href || href->length() == 0)
        return nullptr;
    return dynamic_cast<SVGAltGlyphDefElementImpl*>(altGlyph.getElementByURL(*href));
}

SVGGenericGlyphElementImpl* fontGlyphOf(const SVGElementImpl& from, const XPString& reference)
{
    if (reference.length() == 0)
        return nullptr;
    // A cast of null is null, so an unresolved reference and an element of another kind end alike.
    auto* glyph = dynamic_cast<SVGGenericGlyphElementImpl*>(from.getElementByURL(reference));
    return glyph && fontElementOf(*glyph) ? glyph : nullptr;
}

SVGAbstractFont* fontFor(SVGElementImpl* altGlyph, SVGAbstractFont* font,
                         SVGDrawTextContainerElement* textElement, bool vertical)
{
    if (!altGlyph)
        return nullptr;
    if (const XPString* name = ownGlyphRef(*altGlyph)) {
        if (!font || !font->getGlyphInfo(false, *name, 1, 1, nullptr))
            return nullptr;
        // The font is the caller's own, but the result is released like any other, so it needs a
        // further reference.
        font->addRef();
        return font;
    }
    const SVGAltGlyphDefElementImpl* definition = definitionOf(*altGlyph);
    SVGAbstractFont* found = nullptr;
    XPString name;
    XPString reference;
    if (!definition
        || !definition->getFontAndGlyph(textElement, nullptr, &found, &name, &reference))
        return nullptr;
    if (name.length() > 0) {
        // getFontAndGlyph left a reference on the font: success passes it on, failure must drop
        // it.
        if (found->getGlyphInfo(vertical, name, 0, 0, nullptr))
            return found;
        found->release();
        return nullptr;
    }
    // A glyph element is shown in its own font, whatever the style finds.
    found->release();
    const SVGGenericGlyphElementImpl* glyph = fontGlyphOf(*definition, reference);
    // fontGlyphOf has already checked the parent, so fontElementOf is not null here.
    return glyph ? fontElementOf(*glyph)->getSVGFont() : nullptr;
}

bool glyphFor(SVGElementImpl* altGlyph, SVGAbstractFont* font, bool vertical, float emWidth,
              float emHeight, TLGlyph* glyph)
{
    if (!altGlyph || !font)
        return false;
    if (const XPString* name = ownGlyphRef(*altGlyph))
        return font->getGlyphInfo(vertical, *name, emWidth, emHeight, glyph);
    const SVGAltGlyphDefElementImpl* definition = definitionOf(*altGlyph);
    const SVGGlyphRefElementImpl* glyphRef = definition ? definition->getGlyphRefElement() : nullptr;
    if (!glyphRef)
        return false;
    const XPString* name = glyphRef->getGlyphRef();
    if (name && name->length() > 0)
        return font->getGlyphInfo(vertical, *name, emWidth, emHeight, glyph);
    // Resolved from the definition, as in fontFor, so both stages reach the same element.
    SVGGenericGlyphElementImpl* element = fontGlyphOf(*definition, glyphRef->getHref());
    // Only the glyph's own font shows it: layout chose that font.
    auto* svgFont = dynamic_cast<SVGSVGFont*>(font);
    if (!element || !svgFont || svgFont->getFontElement() != fontElementOf(*element))
        return false;
    fontElementOf(*element)->getGlyphInfo(vertical, element, emWidth, emHeight, glyph);
    return true;
}

} // namespace SVGAlternateGlyph
