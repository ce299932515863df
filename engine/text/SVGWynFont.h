// A font of the font engine: a system font, a locally named font or a
// downloaded one. It measures through two instances of the engine font
// made at one construction size s, one for vertical and one for
// horizontal metrics, and scales what they answer by 1 / s to ems.
#ifndef SVG_WYN_FONT_H
#define SVG_WYN_FONT_H

#include "SVGAbstractFont.h"

class SVGWynFont : public SVGAbstractFont {
public:
    // The face name is the engine font's full name, which may carry the
    // numbers of its design axes.
    SVGWynFont(const XPString& family, const SVGFontProperties& properties, bool isDefault,
               WynFontDict* font, bool downloaded, const XPString& faceName);

    float getAscent() const override { return m_ascent; }
    float getDescent() const override { return m_descent; }
    float getLineSpacing() const override { return m_lineSpacing; }
    // The height of the box of "x"; half an em without one.
    float getXHeight() const override;
    // The width of the box of "M"; an em without one.
    float getMWidth() const override;
    float getUnderlinePos() const override { return m_underlinePos; }
    float getUnderlineWidth() const override { return m_underlineWidth; }
    void getBBox(SVGRectangle2* box) const override;
    bool isEmbedded() const override { return m_downloaded; }
    float getBaselineOffset(bool vertical, SVGGlyphOrientation orientation,
                            SVGBaselineIdentifier baseline) const override;
    // One glyph per character of the span; the span is never split.
    void translateToGlyphs(SVGPort* port, TLSpanList* list, TLSpan* span,
                           unsigned short* characters, int characterCount, bool verticalMetrics,
                           bool verticalIds, float emWidth, float emHeight,
                           SVGContext* context) override;
    // A glyph is named "$$" and its number, or, in fonts of outline
    // technologies that keep names, by its name.
    bool getGlyphInfo(bool vertical, const XPString& name, float emWidth, float emHeight,
                      TLGlyph* glyph) override;
    float kern(const TLGlyph& first, const TLGlyph& second, bool vertical) const override;
    float hintedKern(const TLGlyph& first, const TLGlyph& second, bool vertical,
                     float size) const override;
    WynFontDict* getWynFont(int32_t* axisCount, const int32_t** fixedDesign,
                            const float** floatDesign) const override;

    // The glyph's advances and box in user units at the em size. The
    // instance of the line direction gives the box.
    void getGlyphMetrics(bool vertical, TLGlyph& glyph, float emWidth, float emHeight) const;

    const XPString& getFaceName() const { return m_faceName; }

protected:
    ~SVGWynFont() override;

private:
    void readDesignAxes();
    // The box of the character's glyph in ems; false without a glyph.
    bool characterBox(char16_t character, float box[4]) const;
    // The glyph numbered by a "$$" name; -1 when the number is no glyph.
    int32_t numberedGlyph(const char* number) const;
    // The glyph of that name, -1 for none; reads the names once.
    int32_t namedGlyph(const char* name);
    // The engine's offset in ems from the alphabetic baseline to the
    // baseline of the code, across or along the line; 0 when the engine
    // cannot say.
    float engineBaseline(WynBaseline code, bool across) const;
    WynFontInst* instanceFor(bool vertical) const
    {
        return vertical ? m_verticalInstance : m_horizontalInstance;
    }

    XPString m_faceName;
    WynFontDict* m_font;
    bool m_downloaded;
    WynFontInst* m_verticalInstance = nullptr;
    WynFontInst* m_horizontalInstance = nullptr;
    bool m_verticalKerns = false;
    bool m_horizontalKerns = false;
    // Fonts of technology 3 are measured at size 10, the others at 1000.
    int32_t m_technology = -1;
    float m_unitScale = 1.0f / 1000;
    int32_t m_matrix[4] = {};
    float m_ascent = 1;
    float m_descent = 0;
    float m_lineSpacing = 1;
    float m_underlinePos = -0.1f;
    float m_underlineWidth = 0.05f;
    int32_t m_axisCount = 0;
    int32_t* m_fixedDesign = nullptr;
    float* m_floatDesign = nullptr;
    int32_t m_glyphCount = 0;
    int32_t m_notdefGlyph = -1;
    // The engine's names, numglyphs + 1 of them; the strings stay the
    // engine font's.
    const char** m_glyphNames = nullptr;
    bool m_glyphNamesRead = false;
};

#endif // SVG_WYN_FONT_H
