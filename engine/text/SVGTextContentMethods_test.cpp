// The text-content methods, the character at a point and reading a
// selection out, over text laid out in the fake font (every glyph 10 wide
// at font-size 10, its ink 8 wide from 8 above the baseline to 2 below).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "LaidOutTextTestSupport.h"
#include "SOMMethodBindings.h"
#include "SOMPackage.h"
#include "SOMPackageTables.h"
#include "SVGScriptablePoint.h"
#include "SVGScriptableRect.h"
#include "SVGTextSelectionData.h"
#include "SystemClipboard.h"
#include "TextBindings.h"

namespace {

using layouttest::fakeText;

// give() runs before the text-content methods are called, as the record it hands over is the one
// they read. Points and rectangles they return belong to the caller, so xy() and box() copy the
// values out and delete the object.
class TextContentMethods : public layouttest::LaidOutTextTest {
protected:
    // Lays the body out and hands the record to the text element, as its
    // own layout would.
    void give(const std::string& body)
    {
        // A failed ASSERT returns from give(), not from the test that called it.
        ASSERT_TRUE(layOut(body)) << body;
        text->setDrawRecord(record.release());
    }
    SVGDrawTextContainerElement* element(const char* id) const
    {
        return dynamic_cast<SVGDrawTextContainerElement*>(byId(id));
    }
    static std::pair<float, float> xy(SVGScriptablePoint* made)
    {
        const std::unique_ptr<SVGScriptablePoint> point(made);
        return {point->getX(), point->getY()};
    }
    static std::array<float, 4> box(SVGScriptableRect* made)
    {
        const std::unique_ptr<SVGScriptableRect> rect(made);
        return {rect->getX(), rect->getY(), rect->getWidth(), rect->getHeight()};
    }
};

TEST_F(TextContentMethods, CountsLengthsAndPositionsOfCharacters)
{
    // With 10 wide glyphs and letter spacing 1 the characters start at 0, 11, 22, 33 and 44; abc
    // are 0 to 2 and the tspan's de are 3 and 4.
    give(fakeText("x='0' y='20' letter-spacing='1'", "abc<tspan id='s'>de</tspan><tspan id='e'/>"));
    EXPECT_EQ(text->getNumberOfChars(), 5);
    EXPECT_EQ(element("s")->getNumberOfChars(), 2);
    EXPECT_EQ(element("e")->getNumberOfChars(), 0);
    // Every character takes its advance and the letter spacing.
    EXPECT_FLOAT_EQ(text->getComputedTextLength(), 55);
    EXPECT_FLOAT_EQ(element("s")->getComputedTextLength(), 22);
    EXPECT_FLOAT_EQ(text->getSubStringLength(1, 2), 22);
    EXPECT_FLOAT_EQ(text->getSubStringLength(2, 0), 0);
    EXPECT_FLOAT_EQ(element("e")->getComputedTextLength(), 0);

    // Numbers count from the element's own first character.
    EXPECT_EQ(xy(element("s")->getStartPositionOfChar(1)), std::make_pair(44.0f, 20.0f));
    // 44 plus the advance of 10: the end position leaves the letter spacing out, though the length
    // of 22 above counts it.
    EXPECT_EQ(xy(element("s")->getEndPositionOfChar(1)), std::make_pair(54.0f, 20.0f));
    // The baseline at 20 less 8 puts the top at 12; 8 above and 2 below make the height 10.
    EXPECT_EQ(box(text->getExtentOfChar(0)), (std::array<float, 4>{0, 12, 8, 10}));
    EXPECT_EQ(text->getRotationOfChar(4), 0);
}

TEST_F(TextContentMethods, TheComputedLengthOfThreeLettersSpacedByOneIs33)
{
    give(fakeText("letter-spacing='1'", "abc"));
    EXPECT_EQ(text->getNumberOfChars(), 3);
    EXPECT_FLOAT_EQ(text->getComputedTextLength(), 33);
}

TEST_F(TextContentMethods, ARotatedCharacterEndsAlongItsRotation)
{
    give(fakeText("x='10' y='20' rotate='90'", "ab"));
    const auto start = xy(text->getStartPositionOfChar(0));
    const auto end = xy(text->getEndPositionOfChar(0));
    // The cosine of 90 degrees comes out as a tiny number rather than 0, hence the tolerance.
    EXPECT_NEAR(end.first, start.first, 1e-4);
    EXPECT_NEAR(end.second, start.second + 10, 1e-4);
    EXPECT_FLOAT_EQ(text->getRotationOfChar(0), 90);
    // The extent turns with the glyph: 10 high, 8 across.
    const auto extent = box(text->getExtentOfChar(0));
    EXPECT_NEAR(extent[2], 10, 1e-4);
    EXPECT_NEAR(extent[3], 8, 1e-4);
}

TEST_F(TextContentMethods, TheCharacterAtAPointBelongsToTheElementAsked)
{
    give(fakeText("x='0' y='20'", "<tspan id='a'>ab</tspan><tspan id='b'>cd</tspan>"));
    // The glyphs of a, b, c and d start at 0, 10, 20 and 30, and y 16 lies within their ink from
    // 12 to 22.
    SVGScriptablePoint overB(15, 16);
    SVGScriptablePoint overD(35, 16);
    EXPECT_EQ(text->getCharNumAtPosition(&overB), 1);
    EXPECT_EQ(element("a")->getCharNumAtPosition(&overB), 1);
    // The character of the tspan before is none of this one's.
    EXPECT_EQ(element("b")->getCharNumAtPosition(&overB), -1);
    EXPECT_EQ(element("b")->getCharNumAtPosition(&overD), 1);
    EXPECT_EQ(text->getCharNumAtPosition(nullptr), -1);
    SVGScriptablePoint away(500, 500);
    EXPECT_EQ(text->getCharNumAtPosition(&away), -1);
}

TEST_F(TextContentMethods, HostileIndicesAnswerNothingAndThrowNothing)
{
    give(fakeText("x='0' y='20'", "ab<tspan id='s'>cd</tspan>"));
    struct Case {
        int32_t charnum;
        int32_t nchars;
    };
    // Indices before and past the characters, negative counts that stand for the rest of the text,
    // and pairs such as 2147483647 twice whose sum does not fit 32 bits.
    const Case cases[] = {{-1, 1}, {2147483647, 1}, {0, -1}, {0, 2147483000}, {-1, -1},
                          {2147483647, 2147483647}, {1, 2147483000}, {2147483000, -1}};
    for (SVGDrawTextContainerElement* target : {text, element("s")}) {
        const int32_t count = target->getNumberOfChars();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.charnum) + " " + std::to_string(c.nchars));
            const float length = target->getSubStringLength(c.charnum, c.nchars);
            EXPECT_TRUE(std::isfinite(length));
            EXPECT_GE(length, 0);
            // With an inside index a count past the end is cut: {1, 2147483000} measures 10 * (4 -
            // 1) = 30 on the text and 10 on the tspan.
            const bool inside = c.charnum >= 0 && c.charnum < count;
            if (!inside) {
                EXPECT_EQ(length, 0);
                EXPECT_EQ(xy(target->getStartPositionOfChar(c.charnum)), std::make_pair(0.0f, 0.0f));
                EXPECT_EQ(xy(target->getEndPositionOfChar(c.charnum)), std::make_pair(0.0f, 0.0f));
                EXPECT_EQ(box(target->getExtentOfChar(c.charnum)), (std::array<float, 4>{}));
                EXPECT_EQ(target->getRotationOfChar(c.charnum), 0);
            } else {
                // Counts past the end stop at it.
                EXPECT_FLOAT_EQ(length, 10 * (count - c.charnum));
            }
            // Selecting is tried with outside indices too. Each case must leave a text selection
            // on the text element, also when the tspan was asked, and reading it must yield no
            // more than the 4 characters of abcd.
            target->selectSubString(c.charnum, c.nchars);
            const auto* selection =
                dynamic_cast<const SVGTextSelectionData*>(document->getSelectionData());
            ASSERT_NE(selection, nullptr);
            EXPECT_EQ(document->getSelection(), text);
            XPUString selected;
            const bool read = text->getSelectedText(selected, document->getSelectionData());
            EXPECT_EQ(read, true);
            EXPECT_LE(selected.unicodeLength(), 4u);
        }
    }
    // A child span's selection stays within its characters.
    element("s")->selectSubString(1, 2147483000);
    const auto* selection =
        dynamic_cast<const SVGTextSelectionData*>(document->getSelectionData());
    ASSERT_NE(selection, nullptr);
    // The tspan starts at 2, so 1 becomes 3, and the end far past the text is cut to 4.
    EXPECT_EQ(selection->getStart(), 3);
    EXPECT_EQ(selection->getEnd(), 4);
}

// Goes through the script tables instead of calling the element, so a method listed for the class
// without a binding shows up here. The bindings are installed first, then looked up.
TEST(TextBindings, EveryTextContentMethodReachesTheElement)
{
    const int kTextContentElementClass = 72;
    EXPECT_EQ(TextInstallBindings(), 0u);
    const int count = s_SOMClassTable[kTextContentElementClass].methodCount;
    EXPECT_EQ(count, 9);
    for (int i = 0; i < count; ++i) {
        const int method = SOMGetClassMethod(kTextContentElementClass, i);
        EXPECT_NE(SOMGetMethodBinding(method), nullptr) << SOMGetMethodName(method);
    }
}

// Reads the selection out as the copy command does.
class RecordingClipboard : public SystemClipboard {
public:
    void setText(const char* text, uint32_t length) override
    {
        // The text is copied by the length given. One entry per call lets a test tell an empty
        // text from no call.
        copied.push_back(std::string(text, length));
    }
    std::vector<std::string> copied;
};

TEST_F(TextContentMethods, ASelectionCopiesItsCharactersAsUTF8)
{
    give(fakeText("x='0' y='20'", "h\xC3\xA9llo"));
    RecordingClipboard clipboard;
    struct Case {
        int32_t start, end;
        const char* copied;
        bool selected;
    };
    // Indices count characters, not bytes: 1 to 3 is two characters but three bytes of UTF-8.
    // Reversed ends copy the same text. An end of -1 copies what lies before the start and equal
    // ends copy an empty string, yet neither counts as selected. A null copied means that the
    // clipboard is not called.
    const Case cases[] = {
        {1, 3, "\xC3\xA9l", true},
        {3, 1, "\xC3\xA9l", true},
        {0, SVGTextSelectionData::kEndOfText, "h\xC3\xA9llo", true},
        {2, -1, "h\xC3\xA9", false},
        {2, 2, "", false},
        {1, SVGTextSelectionData::kNoSelection, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end));
        clipboard.copied.clear();
        SVGTextSelectionData selection(nullptr, nullptr, c.start, c.end);
        text->copyToClipboard(&clipboard, &selection);
        if (c.copied) {
            ASSERT_EQ(clipboard.copied.size(), 1u);
            EXPECT_EQ(clipboard.copied[0], c.copied);
        } else {
            EXPECT_TRUE(clipboard.copied.empty());
        }
        EXPECT_EQ(text->isTextSelected(&selection), c.selected);
    }
    // Another kind of selection copies nothing.
    SVGSelectionData other;
    clipboard.copied.clear();
    text->copyToClipboard(&clipboard, &other);
    EXPECT_TRUE(clipboard.copied.empty());
    EXPECT_FALSE(text->isTextSelected(&other));
}

// Hits over a record made by hand: spans of one glyph per character, a
// ligature and a glyph without width.
class CharacterHits : public TextContentMethods {
protected:
    // A loaded document supplies the element, while hits are read from made, whose span records
    // start empty and are filled by addSpan().
    void SetUp() override
    {
        TextContentMethods::SetUp();
        load(fakeText("", "abcdefgh"));
        text = element("t");
        // Room for the eight glyphs a test may add in all through addSpan().
        ASSERT_TRUE(made.allocateGlyphs(8));
        ASSERT_TRUE(made.elementRecords.append({0, 0, 0, text, 0}));
        // Ties the element to elementRecords[0], whose span range addSpan() widens.
        text->setElementIndex(0);
        made.spanRecords.clear();
    }
    // A span of characters [first, end) with glyphs at the x positions
    // given (y 20), its ink 10 high above the baseline, reaching `right`.
    void addSpan(int32_t first, int32_t end, std::vector<float> xs, float right, int32_t level = 0)
    {
        SVGTextSpanRecord span;
        span.firstChar = first;
        span.endChar = end;
        // Glyphs are numbered on from the spans added before, so the records do not overlap.
        span.firstGlyph = glyphs;
        span.endGlyph = glyphs + int32_t(xs.size());
        span.originX = xs.empty() ? 0 : xs[0];
        span.originY = 20;
        for (float x : xs) {
            made.strikes[glyphs].x = x;
            made.strikes[glyphs].y = 20;
            ++glyphs;
        }
        // Right to left the first position given is the rightmost, but the origin is the left
        // edge: {20, 10, 0} gives 0.
        if (level & 1)
            span.originX = *std::min_element(xs.begin(), xs.end());
        span.inkMinX = 0;
        span.inkMaxX = right - span.originX;
        span.inkMinY = -10;
        span.inkMaxY = 0;
        span.span = text;
        span.bidiLevel = level;
        ASSERT_TRUE(made.spanRecords.append(span));
        made.elementRecords[0].stopSpan = made.spanRecords.count();
    }
    // nearest asks for a caret position, from 0 to the character count; otherwise the answer is
    // the character under the point or -1. The default y lies within the ink, which runs from 10
    // to 20.
    int32_t at(bool nearest, float x, float y = 15) const
    {
        return text->getCharIndexAt(&made, nearest, x, y);
    }

    SVGTextDrawRecord made;
    int32_t glyphs = 0;
};

TEST_F(CharacterHits, NearestCountsAPointPastTheMiddleAsTheNextCharacter)
{
    // The glyph of character 1 covers 10 to 20 with its middle at 15, so 12 falls before it and 17
    // after.
    addSpan(0, 3, {0, 10, 20}, 30);
    EXPECT_EQ(at(true, 12), 1);
    EXPECT_EQ(at(true, 17), 2);
    EXPECT_EQ(at(false, 17), 1);
    EXPECT_EQ(at(false, 29), 2);
    EXPECT_EQ(at(true, 29), 3);
    // Outside the line: nearest still finds a caret, exact nothing.
    EXPECT_EQ(at(true, 45, 40), 3);
    EXPECT_EQ(at(false, 45, 40), -1);
    EXPECT_EQ(at(true, -5), 0);
}

TEST_F(CharacterHits, RightToLeftInvertsTheChoice)
{
    // Logical order runs leftwards: the first character stands right.
    addSpan(0, 3, {20, 10, 0}, 30, 1);
    // Character 0 covers 20 to 30, character 1 covers 10 to 20 and character 2 covers 0 to 10.
    EXPECT_EQ(at(false, 25), 0);
    EXPECT_EQ(at(false, 5), 2);
    // Left of the first character's middle is after it.
    EXPECT_EQ(at(true, 22), 1);
    EXPECT_EQ(at(true, 28), 0);
    EXPECT_EQ(at(true, 1), 3);
}

TEST_F(CharacterHits, ALigatureSpreadsItsCharactersAlongItsGlyph)
{
    // Three characters share the 30 wide glyph in steps of 10. The middle of character 1 is 15,
    // and a point exactly on a middle already counts as past it.
    addSpan(0, 3, {0}, 30);
    EXPECT_EQ(at(true, 15), 2);
    EXPECT_EQ(at(false, 15), 1);
    EXPECT_EQ(at(false, 29.9f), 2);
    EXPECT_EQ(at(true, 29.9f), 3);
}

TEST_F(CharacterHits, AGlyphWithoutWidthIsHitWithoutDividingByZero)
{
    // The glyph starts and ends at 10, so there is no width to divide a position by: points right
    // of 10 give the caret after it, points left of it the one before.
    addSpan(0, 1, {10}, 10);
    EXPECT_EQ(at(false, 10), 0);
    EXPECT_EQ(at(true, 10.5f), 1);
    EXPECT_EQ(at(true, 3), 0);
    EXPECT_EQ(at(true, 30), 1);
}

} // namespace
