#include "TLEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "TLPositionAdjustment.h"

using namespace layouttest;

namespace {

// One line of text over the fake font at em 10: the characters, their
// adjustments (the first starts a chunk at the origin) and the spans.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { font = new FakeFont(); }
    void TearDown() override
    {
        deleteSpans(list);
        font->release();
    }

    void setText(const std::u16string& text)
    {
        characters.assign(text.begin(), text.end());
        adjustments.assign(characters.size(), TLPositionAdjustment());
        if (!adjustments.empty())
            adjustments[0].flags = TLPositionAdjustment::kPositionGiven;
    }
    FontSpan* add(int start, int end, int type = TLSpan::kTextSpan)
    {
        auto* span = new FontSpan(font, start, end, 10, type);
        list.insertBefore(nullptr, span);
        return span;
    }
    void layout(bool vertical = false)
    {
        TLEngine::layout(nullptr, vertical, &list, characters.data(), adjustments.data(), nullptr, nullptr);
    }
    // Every glyph's character and x (or y), in logical order.
    std::vector<std::pair<unsigned short, float>> placements(bool vertical = false) const
    {
        std::vector<std::pair<unsigned short, float>> result;
        for (TLSpan* span : spansOf(list))
            for (int i = 0; i < span->getGlyphCount(); ++i)
                result.push_back({characters[span->m_start + i],
                                  vertical ? span->getGlyphs()[i].y : span->getGlyphs()[i].x});
        return result;
    }
    float xOf(unsigned short c) const
    {
        for (auto& placement : placements())
            if (placement.first == c)
                return placement.second;
        ADD_FAILURE() << "no glyph for " << c;
        return -1;
    }

    FakeFont* font = nullptr;
    std::vector<unsigned short> characters;
    std::vector<TLPositionAdjustment> adjustments;
    TLSpanList list;
};

TEST_F(EngineTest, PlacesGlyphsWithSpacingKerningAndShifts)
{
    setText(u"ab c");
    FontSpan* span = add(0, 4);
    span->m_letterSpacing = 1;
    span->m_wordSpacing = 2;
    font->pairs[{'a', 'b'}] = 0.3f;
    adjustments[3].dx = 5;
    adjustments[3].dy = -4;
    layout();

    // a at 0; b kerned by 3; the space gets letter and word spacing; c
    // moves by its dx and dy.
    const auto placed = placements();
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_FLOAT_EQ(placed[0].second, 0);
    EXPECT_FLOAT_EQ(placed[1].second, 11 - 3);
    EXPECT_FLOAT_EQ(placed[2].second, 11 - 3 + 11);
    EXPECT_FLOAT_EQ(placed[3].second, 19 + 13 + 5);
    EXPECT_FLOAT_EQ(span->getGlyphs()[3].y, -4);
    EXPECT_FLOAT_EQ(span->m_endX, 37 + 11);
    EXPECT_FLOAT_EQ(span->m_endY, -4);
    EXPECT_FLOAT_EQ(span->m_advance, 48);
    EXPECT_FALSE(font->lastVerticalMetrics);
}

TEST_F(EngineTest, WordSpacingOnlyWhenCharactersAndGlyphsCorrespond)
{
    // A span whose font gave a single glyph for two characters adds the
    // second character's dx after the glyph and no word spacing.
    struct OneGlyphSpan : FontSpan {
        using FontSpan::FontSpan;
        void translateToGlyphs(SVGPort*, TLSpanList*, unsigned short*, int, bool, bool, SVGContext*) override
        {
            allocateGlyphs(1);
            getGlyphs()[0].advanceX = 10;
        }
    };
    setText(u" \tx");
    auto* span = new OneGlyphSpan(font, 0, 2);
    span->m_wordSpacing = 100;
    list.insertBefore(nullptr, span);
    add(2, 3);
    adjustments[1].dx = 7;
    layout();
    EXPECT_FLOAT_EQ(span->m_endX, 17);
    EXPECT_FLOAT_EQ(xOf('x'), 17);
}

TEST_F(EngineTest, KerningNeedsTheSameSpanOrRotation)
{
    setText(u"abab");
    add(0, 2);
    FontSpan* turned = add(2, 4);
    turned->m_rotationCode = 2;
    font->pairs[{'a', 'b'}] = 0.5f;
    font->pairs[{'b', 'a'}] = 0.5f;
    layout();
    const auto placed = placements();
    // Within the first span b moves back by 5; the half-turned span does not
    // kern with it, but kerns within itself with the pair reversed.
    EXPECT_FLOAT_EQ(placed[1].second, 5);
    EXPECT_FLOAT_EQ(placed[2].second, 15 + 10);
    EXPECT_FLOAT_EQ(placed[3].second, 25 - 5 + 10);
}

TEST_F(EngineTest, ChunksStartAtTheOriginAndSpansStayInLogicalOrder)
{
    setText(u"abcd");
    add(0, 2);
    add(2, 4);
    adjustments[2].flags = TLPositionAdjustment::kXGiven;
    adjustments[2].x = 50;
    layout();
    // An empty span at the base level starts each chunk; c starts again at 0
    // (the caller moves the chunk to x 50).
    const auto spans = spansOf(list);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0]->getCharacterCount(), 0);
    EXPECT_EQ(spans[2]->getCharacterCount(), 0);
    EXPECT_EQ(spans[2]->m_start, 2);
    EXPECT_FLOAT_EQ(xOf('b'), 10);
    EXPECT_FLOAT_EQ(xOf('c'), 0);
    EXPECT_FLOAT_EQ(xOf('d'), 10);
}

TEST_F(EngineTest, RightToLeftTextIsReorderedAndNumbersReadLeftToRight)
{
    // Hebrew alef, bet, gimel, then a space and European digits.
    setText(u"\u05D0\u05D1\u05D2 123");
    add(0, 7);
    layout();
    for (unsigned short digit : {u'1', u'2'})
        EXPECT_LT(xOf(digit), xOf(digit + 1));
    for (unsigned short hebrew : {u'\u05D0', u'\u05D1', u'\u05D2'})
        EXPECT_LT(xOf(u'3'), xOf(hebrew));
    EXPECT_LT(xOf(u'\u05D2'), xOf(u'\u05D1'));
    EXPECT_LT(xOf(u'\u05D1'), xOf(u'\u05D0'));
    // The span was split where the level changes: Hebrew and space at 1,
    // the digits at 2.
    std::vector<int> levels;
    for (TLSpan* span : spansOf(list))
        if (span->getCharacterCount() > 0)
            levels.push_back(span->m_bidiLevel);
    EXPECT_EQ(levels, (std::vector<int>{1, 2}));
}

TEST_F(EngineTest, OverrideMarkersReverseLatinText)
{
    setText(u"abc");
    add(0, 0, TLSpan::kRightToLeftOverride);
    add(0, 3);
    add(3, 3, TLSpan::kPopDirection);
    layout();
    EXPECT_FLOAT_EQ(xOf('c'), 0);
    EXPECT_FLOAT_EQ(xOf('b'), 10);
    EXPECT_FLOAT_EQ(xOf('a'), 20);

    // An embedding alone keeps Latin text in its order.
    deleteSpans(list);
    add(0, 0, TLSpan::kRightToLeftEmbedding);
    add(0, 3);
    add(3, 3, TLSpan::kPopDirection);
    layout();
    EXPECT_FLOAT_EQ(xOf('a'), 0);
    EXPECT_FLOAT_EQ(xOf('c'), 20);
}

TEST_F(EngineTest, VerticalTextKeepsIdeographsUprightAndTurnsLatin)
{
    setText(u"\u4E00ab\u4E01");
    add(0, 4);
    layout(true);
    std::vector<int> codes;
    std::vector<int> counts;
    for (TLSpan* span : spansOf(list)) {
        if (span->getCharacterCount() == 0)
            continue;
        codes.push_back(span->m_rotationCode);
        counts.push_back(span->getCharacterCount());
    }
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
    // Down the line: each glyph one em below the one before; the turned
    // glyphs lie across it with their box turned a quarter.
    const auto placed = placements(true);
    ASSERT_EQ(placed.size(), 4u);
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_FLOAT_EQ(placed[i].second, 10.0f * i) << i;
    const TLGlyph& a = spansOf(list)[2]->getGlyphs()[0];
    EXPECT_FLOAT_EQ(a.xMin, -2);
    EXPECT_FLOAT_EQ(a.xMax, 8);
    EXPECT_FLOAT_EQ(a.yMin, 0);
    EXPECT_FLOAT_EQ(a.yMax, 8);
}

TEST_F(EngineTest, FixedRotationsTurnBoxesAndMoveGlyphs)
{
    struct Case {
        int code;
        float xMin, xMax, yMin, yMax, x;
    };
    // The box (0, 8, -8, 2) turned by each quarter; the half turn and the
    // quarter turn in horizontal text move the glyph to its far side.
    const Case cases[] = {{0, 0, 8, -8, 2, 0}, {1, -2, 8, 0, 8, 10}, {2, -8, 0, -2, 8, 10}, {3, -8, 2, -8, 0, 0}};
    for (const Case& c : cases) {
        deleteSpans(list);
        setText(u"a");
        add(0, 1)->m_rotationCode = c.code;
        layout();
        const TLGlyph& glyph = list.getTail()->getGlyphs()[0];
        EXPECT_FLOAT_EQ(glyph.xMin, c.xMin) << c.code;
        EXPECT_FLOAT_EQ(glyph.xMax, c.xMax) << c.code;
        EXPECT_FLOAT_EQ(glyph.yMin, c.yMin) << c.code;
        EXPECT_FLOAT_EQ(glyph.yMax, c.yMax) << c.code;
        EXPECT_FLOAT_EQ(glyph.x, c.x) << c.code;
        // Turned a quarter, the glyph is measured with vertical metrics.
        EXPECT_EQ(font->lastVerticalMetrics, c.code % 2 == 1) << c.code;
    }
}

TEST_F(EngineTest, CharacterBeyondTheBasicPlaneIsOneCharacter)
{
    setText(u"a\U0001F600b");
    FontSpan* span = add(0, 4);
    span->m_letterSpacing = 1;
    layout();
    ASSERT_EQ(span->getGlyphCount(), 4);
    EXPECT_EQ(span->getGlyphs()[0].glyphID, 'a');
    EXPECT_EQ(span->getGlyphs()[3].glyphID, 'b');
    // The pair is spaced once.
    EXPECT_FLOAT_EQ(span->getGlyphs()[3].x, 22);
}

TEST_F(EngineTest, WithoutCharactersNothingIsLaidOut)
{
    setText(u"ab");
    add(0, 2);
    add(-1, -1);
    TLEngine::layout(nullptr, false, &list, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(spansOf(list).size(), 2u);
    EXPECT_FALSE(list.getHead()->hasGlyphs());
    EXPECT_EQ(font->translations, 0);
}

TEST_F(EngineTest, DeepEmbeddingsAndManySpans)
{
    // 200 nested right-to-left overrides (the levels stop at 61) around
    // 10,000 one-character spans.
    const int spans = 10000;
    setText(std::u16string(spans, u'a'));
    for (int i = 0; i < 200; ++i)
        add(0, 0, TLSpan::kRightToLeftOverride);
    for (int i = 0; i < spans; ++i)
        add(i, i + 1);
    for (int i = 0; i < 200; ++i)
        add(spans, spans, TLSpan::kPopDirection);
    layout();
    TLSpan* last = nullptr;
    for (TLSpan* span : spansOf(list))
        if (span->getCharacterCount() > 0)
            last = span;
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->getGlyphs()[0].x, 0);
    for (TLSpan* span : spansOf(list))
        if (span->getCharacterCount() > 0) {
            EXPECT_FLOAT_EQ(span->getGlyphs()[0].x, 10.0f * (spans - 1));
            break;
        }
}

} // namespace
