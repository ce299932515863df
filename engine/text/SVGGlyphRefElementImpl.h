// glyphRef inside an altGlyphDef: names the alternate glyph, by its
// glyph-name in the font the altGlyphDef's style finds (glyphRef), or as a
// glyph element of the document (xlink:href).
#ifndef SVG_GLYPH_REF_ELEMENT_IMPL_H
#define SVG_GLYPH_REF_ELEMENT_IMPL_H

#include "SVGFontElementBase.h"

class SVGGlyphRefElementImpl : public SVGFontElementBase {
public:
    explicit SVGGlyphRefElementImpl(const SVGElementArguments& arguments);
    SVGGlyphRefElementImpl(const SVGGlyphRefElementImpl& other) = default;
    XPNode* cloneNodeShallow() const override { return new SVGGlyphRefElementImpl(*this); }

    // The glyphRef attribute, null when it is not given.
    const XPString* getGlyphRef() const;
    // The xlink:href reference, empty when not given.
    XPString getHref() const;

    // The alternate glyph of the text that shows it may differ now.
    void setElementChanged(bool changed, bool notifyParent) override;
    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
};

#endif // SVG_GLYPH_REF_ELEMENT_IMPL_H
