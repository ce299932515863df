// A font made of a document's SVG font element: its glyph elements give
// the glyphs and draw themselves. A font without an element (the font
// answered when no font of the font engine exists, named "Invalid") has
// no glyphs at all: text in it lays out and draws nothing. Metrics are in
// ems: font units divided by the font-face's units per em.
#ifndef SVG_SVG_FONT_H
#define SVG_SVG_FONT_H

#include "SVGAbstractFont.h"

class SVGElementImpl;
class SVGFontElementImpl;
struct SVGFontFaceValues;

class SVGSVGFont : public SVGAbstractFont {
public:
    // The element is the font element whose glyphs the font shows; null
    // (or no font element) for a font without glyphs. It is never the
    // default font.
    SVGSVGFont(const XPString& family, const SVGFontProperties& properties,
               SVGElementImpl* fontElement);

    SVGElementImpl* getFontElement() const { return m_fontElement; }
    // The font element goes before the font: the font has no glyphs.
    void forgetFontElement()
    {
        m_fontElement = nullptr;
        m_font = nullptr;
    }

    float getAscent() const override;
    float getDescent() const override;
    float getLineSpacing() const override { return 1; }
    float getXHeight() const override;
    float getMWidth() const override { return 1; }
    float getUnderlinePos() const override;
    float getUnderlineWidth() const override;
    float getStrikethroughPos() const override;
    float getStrikethroughWidth() const override;
    float getOverlinePos() const override;
    float getOverlineWidth() const override;
    void getBBox(SVGRectangle2* box) const override;
    // The glyphs come with the document, as a downloaded font's do.
    bool isEmbedded() const override { return true; }
    float getBaselineOffset(bool vertical, SVGGlyphOrientation orientation,
                            SVGBaselineIdentifier baseline) const override;
    void translateToGlyphs(SVGPort* port, TLSpanList* list, TLSpan* span,
                           unsigned short* characters, int characterCount, bool verticalMetrics,
                           bool verticalIds, float emWidth, float emHeight,
                           SVGContext* context) override;
    bool getGlyphInfo(bool vertical, const XPString& name, float emWidth, float emHeight,
                      TLGlyph* glyph) override;
    float kern(const TLGlyph& first, const TLGlyph& second, bool vertical) const override;
    // Each glyph element draws itself as a use instance of its own, so
    // that glyphs showing text in their own font end at the instance
    // limits. Without a policy the glyphs' outlines become the clip.
    void render(SVGPort* port, const _SVGFloatTextRecord* record, const CTextParentTree& tree,
                const SVGTextFillAndStroke* policy) const override;
    void getIrregularTextBounds(SVGPort* port, const _SVGFloatTextRecord* record,
                                const CTextParentTree& tree, const SVGTextFillAndStroke* policy,
                                SVGInt16Rect* bounds) const override;

protected:
    ~SVGSVGFont() override;

private:
    // The font-face values, null without a font element or font-face.
    const SVGFontFaceValues* faceValues() const;
    // A font-face value in ems, or the answer without a font-face.
    float inEms(float SVGFontFaceValues::*value, float without) const;

    SVGElementImpl* m_fontElement;
    SVGFontElementImpl* m_font;
};

#endif // SVG_SVG_FONT_H
