// What the text layout tests share: a font whose every glyph is one em
// wide and high (glyph identifier = character code), with a small kerning
// table and settable metrics, and a layout span over it.
#ifndef LAYOUT_TEST_SUPPORT_H
#define LAYOUT_TEST_SUPPORT_H

#include <map>
#include <utility>
#include <vector>

#include "FontaneInterfaces.h"
#include "SVGAbstractFont.h"
#include "TLSpan.h"
#include "TLSpanList.h"

namespace layouttest {

class FakeFont : public SVGAbstractFont {
public:
    explicit FakeFont(const SVGFontProperties& properties = kSVGDefaultFontProperties,
                      const char* name = "Fake")
        : SVGAbstractFont(XPString(name), properties, false)
    {
    }

    float getAscent() const override { return ascent; }
    float getDescent() const override { return 0.2f; }
    float getLineSpacing() const override { return 1.2f; }
    float getXHeight() const override { return xHeight; }
    float getMWidth() const override { return 1; }
    float getUnderlinePos() const override { return -0.1f; }
    float getUnderlineWidth() const override { return 0.05f; }
    void getBBox(SVGRectangle2*) const override {}
    bool isEmbedded() const override { return false; }
    float getBaselineOffset(bool, SVGGlyphOrientation, SVGBaselineIdentifier id) const override
    {
        auto found = baselines.find(id);
        return found == baselines.end() ? 0 : found->second;
    }

    // One glyph per character, one em wide and high, its box 0.8 em wide
    // from the ascent to 0.2 em below the baseline (y down, as user space
    // runs). The second unit of a surrogate pair gets no glyph, as the font
    // engine answers.
    void translateToGlyphs(SVGPort*, TLSpanList*, TLSpan* span, unsigned short* characters, int,
                           bool verticalMetrics, bool verticalIds, float emWidth, float emHeight,
                           SVGContext*) override
    {
        ++translations;
        lastVerticalMetrics = verticalMetrics;
        lastVerticalIds = verticalIds;
        const int count = span->getCharacterCount();
        if (count <= 0 || !span->allocateGlyphs(count))
            return;
        for (int i = 0; i < count; ++i) {
            TLGlyph& glyph = span->getGlyphs()[i];
            const unsigned short c = characters[span->m_start + i];
            translated.push_back(c);
            if (c >= 0xDC00 && c <= 0xDFFF) {
                glyph.glyphID = kWynNoGlyph;
                continue;
            }
            glyph.glyphID = c;
            glyph.advanceX = emWidth;
            glyph.advanceY = emHeight;
            glyph.xMin = 0;
            glyph.xMax = 0.8f * emWidth;
            glyph.yMin = -ascent * emHeight;
            glyph.yMax = 0.2f * emHeight;
        }
    }

    bool getGlyphInfo(bool, const XPString& name, float emWidth, float emHeight, TLGlyph* glyph) override
    {
        if (name != XPString("alt"))
            return false;
        if (glyph) {
            glyph->glyphID = kAlternateGlyph;
            glyph->advanceX = 2 * emWidth;
            glyph->advanceY = emHeight;
        }
        return true;
    }

    float kern(const TLGlyph& first, const TLGlyph& second, bool) const override
    {
        auto found = pairs.find({first.glyphID, second.glyphID});
        return found == pairs.end() ? 0 : found->second;
    }

    float hintedKern(const TLGlyph& first, const TLGlyph& second, bool vertical, float size) const override
    {
        lastHintedSize = size;
        return kern(first, second, vertical) * size + hintedExtra;
    }

    static constexpr int32_t kAlternateGlyph = 999;

    float ascent = 0.8f;
    float xHeight = 0.5f;
    float hintedExtra = 0;
    mutable float lastHintedSize = -1;
    std::map<SVGBaselineIdentifier, float> baselines;
    std::map<std::pair<int32_t, int32_t>, float> pairs;
    int translations = 0;
    bool lastVerticalMetrics = false;
    bool lastVerticalIds = false;
    std::vector<unsigned short> translated;

protected:
    ~FakeFont() override = default;
};

// A span that takes its glyphs from a font at one em size and kerns with
// spans of the same font.
class FontSpan : public TLSpan {
public:
    FontSpan(FakeFont* font, int start, int end, float em = 10, int type = kTextSpan)
        : TLSpan(type), m_font(font), m_em(em)
    {
        m_start = start;
        m_end = end;
    }
    TLSpan* newTLSpan() const override { return new FontSpan(*this); }
    void translateToGlyphs(SVGPort* port, TLSpanList* list, unsigned short* characters, int count,
                           bool verticalMetrics, bool verticalIds, SVGContext* context) override
    {
        if (getCharacterCount() > 0)
            m_font->translateToGlyphs(port, list, this, characters, count, verticalMetrics, verticalIds,
                                      m_em, m_em, context);
    }
    float kern(int index, TLSpan* other, int otherIndex, bool vertical) override
    {
        auto* span = dynamic_cast<FontSpan*>(other);
        if (!span || span->m_font != m_font || index < 0 || index >= getGlyphCount() || otherIndex < 0 ||
            otherIndex >= other->getGlyphCount())
            return 0;
        return m_font->kern(getGlyphs()[index], other->getGlyphs()[otherIndex], vertical) * m_em;
    }

private:
    FontSpan(const FontSpan& other) = default;

    FakeFont* m_font;
    float m_em;
};

// Deletes the spans of a list.
inline void deleteSpans(TLSpanList& list)
{
    while (TLSpan* span = list.getHead()) {
        list.remove(span);
        delete span;
    }
}

inline std::vector<TLSpan*> spansOf(const TLSpanList& list)
{
    std::vector<TLSpan*> spans;
    for (TLSpan* span = list.getHead(); span; span = span->getNext())
        spans.push_back(span);
    return spans;
}

} // namespace layouttest

#endif // LAYOUT_TEST_SUPPORT_H
