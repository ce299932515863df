// Layout spans over a font of our own font engine and the test fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontaneTestSupport.h"
#include "SVGTLSpan.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextFontRecords.h"
#include "SVGWynFont.h"
#include "TLEngine.h"
#include "TLPositionAdjustment.h"
#include "TLSpanList.h"

namespace {

class FontaneSpanTest : public graphicstest::StartedFontaneTest {
protected:
    void SetUp() override
    {
        StartedFontaneTest::SetUp();
        WynFontDict* dejaVu = font("DejaVuSans");
        ASSERT_NE(dejaVu, nullptr);
        SVGTextFontRequest request;
        request.family = XPString("DejaVu Sans");
        request.size = 20;
        ASSERT_EQ(SVGTextFontRecords::append(
                      record, request,
                      new SVGWynFont("DejaVu Sans", kSVGDefaultFontProperties, false, dejaVu, false, "DejaVu Sans")),
                  0);
    }

    // The glyphs of the text laid out as one span of the font record.
    std::vector<TLGlyph> layout(const std::u16string& text)
    {
        std::vector<unsigned short> characters(text.begin(), text.end());
        std::vector<TLPositionAdjustment> adjustments(characters.size());
        adjustments[0].flags = TLPositionAdjustment::kPositionGiven;
        TLSpanList list;
        auto* span = new SVGTLSpan(TLSpan::kTextSpan, &record, nullptr);
        span->m_start = 0;
        span->m_end = static_cast<int>(characters.size());
        span->m_letterSpacing = 1;
        list.insertBefore(nullptr, span);
        TLEngine::layout(nullptr, false, &list, characters.data(), adjustments.data(), nullptr, nullptr);
        std::vector<TLGlyph> glyphs;
        while (TLSpan* head = list.getHead()) {
            glyphs.insert(glyphs.end(), head->getGlyphs(), head->getGlyphs() + head->getGlyphCount());
            list.remove(head);
            delete head;
        }
        return glyphs;
    }

    SVGTextDrawRecord record;
};

TEST_F(FontaneSpanTest, CharacterBeyondTheBasicPlaneIsOneMissingGlyph)
{
    const std::vector<TLGlyph> plain = layout(u"ab");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_NE(plain[0].glyphID, 0);
    // The font has the face U+1F600 but nothing in plane 15: the pair shows
    // its glyph or the missing glyph once, and its second unit takes no
    // room; the letters around it keep their glyphs.
    for (const std::u16string& text : {std::u16string(u"a\U0001F600b"), std::u16string(u"a\U000F0000b")}) {
        const std::vector<TLGlyph> mixed = layout(text);
        ASSERT_EQ(mixed.size(), 4u);
        EXPECT_EQ(mixed[0].glyphID, plain[0].glyphID);
        EXPECT_EQ(mixed[3].glyphID, plain[1].glyphID);
        EXPECT_EQ(mixed[2].glyphID, kWynNoGlyph);
        EXPECT_GT(mixed[1].advanceX, 0);
        EXPECT_FLOAT_EQ(mixed[3].x, plain[1].x + mixed[1].advanceX + 1);
    }
    EXPECT_NE(layout(u"\U0001F600")[0].glyphID, 0);
    EXPECT_EQ(layout(u"\U000F0000")[0].glyphID, 0);
}

TEST_F(FontaneSpanTest, BracketsAtARightToLeftLevelShowTheirMirror)
{
    const std::vector<TLGlyph> closing = layout(u")");
    const std::vector<TLGlyph> rtl = layout(u"\u05D0(\u05D1");
    ASSERT_EQ(rtl.size(), 3u);
    EXPECT_EQ(rtl[1].glyphID, closing[0].glyphID);
}

} // namespace
