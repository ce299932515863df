// font: a font the document defines, its glyphs its glyph children. The
// glyph table is built when first needed and dropped when the font or its
// glyphs change; glyph identifiers carry a base that moves on with every
// table, so an identifier of an old table never names a glyph of a newer
// one.
#ifndef SVG_FONT_ELEMENT_IMPL_H
#define SVG_FONT_ELEMENT_IMPL_H

#include <memory>
#include <vector>

#include "SVGFontElementBase.h"

class SVGFontFaceElementImpl;
class SVGGenericGlyphElementImpl;
class SVGGlyphTable;
class SVGSVGFont;
class TLSpan;
class TLSpanList;
struct TLGlyph;

class SVGFontElementImpl : public SVGFontElementBase {
public:
    explicit SVGFontElementImpl(const SVGElementArguments& arguments);
    // The copy starts without a table or font of its own.
    SVGFontElementImpl(const SVGFontElementImpl& other);
    ~SVGFontElementImpl() override;
    XPNode* cloneNodeShallow() const override { return new SVGFontElementImpl(*this); }

    const SVGGlyphTable& makeGlyphTable();
    // Drops the table (moving the identifier base on) and the element's
    // own font.
    void resetGlyphTable();
    // The first font-face child: the font's metrics.
    SVGFontFaceElementImpl* getFontFace() const;
    // The element's own font, made from its font-face, with one more
    // reference; null without a font-face.
    SVGSVGFont* getSVGFont();

    // Gives the span its glyphs, splitting it around ligatures.
    void translateToGlyphs(TLSpanList* list, TLSpan* span, const unsigned short* characters,
                           int characterCount, bool verticalMetrics, float emWidth,
                           float emHeight);
    // The identifier of the first glyph with the name, else -1.
    int32_t getGlyphByName(const XPString& name);
    // The glyph of an identifier of the current table, else null.
    SVGGenericGlyphElementImpl* getGlyphElement(int32_t identifier);
    // Fills the glyph's identifier, advances and box for the em size.
    void getGlyphInfo(bool vertical, int32_t index, float emWidth, float emHeight, TLGlyph* glyph);
    void getGlyphInfo(bool vertical, SVGGenericGlyphElementImpl* element, float emWidth,
                      float emHeight, TLGlyph* glyph);
    // The pair's kerning in font units.
    float kern(int32_t first, int32_t second, bool vertical);
    float unitsPerEm() const;

    // The fonts made of the element, which forget it when it goes first.
    void addFont(SVGSVGFont* font);
    void removeFont(SVGSVGFont* font);

    void OnInsertionInDocument() override;
    void OnRemovalFromDocument() override;
    void setElementChanged(bool changed, bool notifyParent) override;
    void childElementChanged(const SVGInt16Rect& area) override;

private:
    // The fonts made of the element are stale: the text that used them is
    // laid out again with fonts looked up afresh.
    void fontChanged(bool lookUpAgain);
    int32_t indexOf(int32_t identifier) const;

    std::unique_ptr<SVGGlyphTable> m_table;
    uint32_t m_base = 0;
    uint32_t m_nextBase = 0;
    SVGSVGFont* m_font = nullptr;
    std::vector<SVGSVGFont*> m_fonts;
    bool m_changing = false;
};

#endif // SVG_FONT_ELEMENT_IMPL_H
