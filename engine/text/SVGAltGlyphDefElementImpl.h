// altGlyphDef: the alternate glyph an altGlyph shows in place of its
// characters, named by its one glyphRef child. The font is the one the
// altGlyphDef's own style finds for the text.
#ifndef SVG_ALT_GLYPH_DEF_ELEMENT_IMPL_H
#define SVG_ALT_GLYPH_DEF_ELEMENT_IMPL_H

#include "SVGFontElementBase.h"

class CParentLink;
class SVGAbstractFont;
class SVGDrawTextContainerElement;
class SVGGlyphRefElementImpl;

class SVGAltGlyphDefElementImpl : public SVGFontElementBase {
public:
    explicit SVGAltGlyphDefElementImpl(const SVGElementArguments& arguments);
    SVGAltGlyphDefElementImpl(const SVGAltGlyphDefElementImpl& other) = default;
    XPNode* cloneNodeShallow() const override { return new SVGAltGlyphDefElementImpl(*this); }

    // The one glyphRef child that names a glyph (by a glyphRef attribute
    // or a non-empty xlink:href); null for any other content.
    SVGGlyphRefElementImpl* getGlyphRefElement() const;
    // The font for the text (one reference for the caller), the glyph's
    // name (empty when none) and the glyph element reference (empty when
    // none). False, with nothing handed out, without a usable glyphRef or
    // a font.
    bool getFontAndGlyph(SVGDrawTextContainerElement* textElement, const CParentLink* link,
                         SVGAbstractFont** font, XPString* glyphName,
                         XPString* glyphReference) const;

    // The alternate glyph of the text that shows it may differ now.
    void setElementChanged(bool changed, bool notifyParent) override;
    void childElementChanged(const SVGInt16Rect& area) override;
};

#endif // SVG_ALT_GLYPH_DEF_ELEMENT_IMPL_H
