// A font made of a document's SVG font element: its glyph elements give
// the glyphs and draw themselves. A font without an element (the font
// answered when no font of the font engine exists, named "Invalid") has
// no glyphs at all: text in it lays out and draws nothing.
//
// Until SVG fonts are read, every SVGSVGFont answers as one without a
// font-face: the default metrics and no glyphs, whatever its element.
#ifndef SVG_SVG_FONT_H
#define SVG_SVG_FONT_H

#include "SVGAbstractFont.h"

class SVGElementImpl;

class SVGSVGFont : public SVGAbstractFont {
public:
    // The element is the font element whose glyphs the font shows; null
    // for a font without glyphs. It is never the default font.
    SVGSVGFont(const XPString& family, const SVGFontProperties& properties,
               SVGElementImpl* fontElement);

    SVGElementImpl* getFontElement() const { return m_fontElement; }

    float getAscent() const override { return 1; }
    float getDescent() const override { return 0; }
    float getLineSpacing() const override { return 1; }
    float getXHeight() const override { return 0.5f; }
    float getMWidth() const override { return 1; }
    float getUnderlinePos() const override { return 0; }
    float getUnderlineWidth() const override { return 0; }
    float getStrikethroughPos() const override { return 0; }
    float getStrikethroughWidth() const override { return 0; }
    float getOverlinePos() const override { return 0; }
    float getOverlineWidth() const override { return 0; }
    void getBBox(SVGRectangle2* box) const override;
    // The glyphs come with the document, as a downloaded font's do.
    bool isEmbedded() const override { return true; }
    float getBaselineOffset(bool vertical, SVGGlyphOrientation orientation,
                            SVGBaselineIdentifier baseline) const override;
    // Leaves the span without glyphs.
    void translateToGlyphs(SVGPort* port, TLSpanList* list, TLSpan* span,
                           unsigned short* characters, int characterCount, bool verticalMetrics,
                           bool verticalIds, float emWidth, float emHeight,
                           SVGContext* context) override;
    bool getGlyphInfo(bool vertical, const XPString& name, float emWidth, float emHeight,
                      TLGlyph* glyph) override;
    float kern(const TLGlyph& first, const TLGlyph& second, bool vertical) const override;

protected:
    ~SVGSVGFont() override = default;

private:
    SVGElementImpl* m_fontElement;
};

#endif // SVG_SVG_FONT_H
