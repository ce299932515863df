/*
 * Lays out small SVG texts through doTextLineLayout, with no port and no parent link, and compares
 * the runs, glyph positions and element records left in the draw record with numbers worked out by
 * hand. A fake font keeps the sums simple: a plain letter at size 10 advances by 10, and its glyph
 * identifier is its UTF-16 unit, by which a test finds it again. The fixture loads the document,
 * seeds the record with fonts and runs the layout. A test that lays out more than once puts in a
 * new record each time, so that nothing carries over from the layout before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "LoadedDocumentTestSupport.h"
#include "SVGDrawTextContainerElement.h"
#include "SVGShapeElementMakers.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextElementMakers.h"
#include "SVGTextFontRecords.h"
#include "SVGTextRecord.h"

using namespace layouttest;

namespace {

// Texts in the family "Fake" at size 10 (or 20) are set in the fake font:
// the record starts with font records for those requests, so layout never
// asks a font manager.
class LineLayoutTest : public svgtest::LoadedDocumentTest {
protected:
    static void SetUpTestSuite()
    {
        // Registered before any document is loaded, so that its tags become shape and text
        // elements.
        SVGRegisterShapeElementMakers();
        SVGRegisterTextElementMakers();
    }
    static void TearDownTestSuite()
    {
        SVGUnregisterTextElementMakers();
        SVGUnregisterShapeElementMakers();
    }

    void SetUp() override
    {
        // The test keeps a reference of its own, so the font can still be changed and read after a
        // record that used it has been replaced.
        font = new FakeFont();
        record = std::make_unique<SVGTextDrawRecord>();
    }
    void TearDown() override
    {
        // The record goes first, while the font its font records point to is still held.
        record.reset();
        font->release();
    }

    // The request has to equal the one layout makes for the text, or the record is not found and a
    // font manager is needed.
    void addFontRecord(float size)
    {
        SVGTextFontRequest request;
        request.family = XPString("Fake");
        request.size = size;
        // The record gets a reference of its own, apart from the one that TearDown releases.
        font->addRef();
        ASSERT_GE(SVGTextFontRecords::append(*record, request, font), 0);
    }

    // Lays out the text element of the body (id "t").
    bool layout(const std::string& body)
    {
        load(body);
        text = dynamic_cast<SVGDrawTextContainerElement*>(byId("t"));
        EXPECT_NE(text, nullptr);
        if (!text)
            return false;
        // Default fonts are added only to a record without any, so a test can put in its own
        // first, as the italic one does. A new record gets them again at its next layout.
        if (record->fontRecords.count() == 0) {
            addFontRecord(10);
            addFontRecord(20);
        }
        return text->doTextLineLayout(nullptr, record.get(), nullptr, tree);
    }

    // A null unit pointer gives an empty string rather than a range built from null.
    std::u16string laidOutText() const
    {
        const XPUString& laidOut = text->getLayoutText();
        const unsigned short* units = laidOut.unicode_str();
        return units ? std::u16string(units, units + laidOut.unicodeLength()) : std::u16string();
    }
    // The characters of each run.
    std::vector<std::u16string> runs() const
    {
        const std::u16string all = laidOutText();
        std::vector<std::u16string> result;
        for (int32_t i = 0; i < record->spanRecords.count(); ++i) {
            const SVGTextSpanRecord& run = record->spanRecords[i];
            // endChar is exclusive, so the difference is the length of the run.
            result.push_back(all.substr(run.firstChar, run.endChar - run.firstChar));
        }
        return result;
    }
    // The placement of the glyph of a character (by glyph identifier).
    SVGExtraGlyphInfo glyphOf(char16_t c) const
    {
        // The first match in record order wins, so a character has to occur once in the text to be
        // looked up without doubt. A mirrored character is found by the glyph shown, not by the
        // one in the text.
        for (int32_t i = 0; i < record->glyphCount; ++i)
            if (record->strikes[i].glyphID == c)
                return record->extraGlyphInfo(i);
        // The test is marked as failed but goes on, with a default placement for the caller to
        // compare.
        ADD_FAILURE() << "no glyph " << int(c);
        return SVGExtraGlyphInfo();
    }

    FakeFont* font = nullptr;
    std::unique_ptr<SVGTextDrawRecord> record;
    CTextParentTree tree;
    SVGDrawTextContainerElement* text = nullptr;
};

const char kFake[] = "font-family=\"Fake\" font-size=\"10\"";

// The given attributes follow the family and the size and must not name those again, since XML
// does not allow an attribute twice on one element.
std::string textElement(const std::string& attributes, const std::string& content)
{
    return std::string("<text id=\"t\" ") + kFake + " " + attributes + ">" + content + "</text>";
}

TEST_F(LineLayoutTest, WhiteSpaceCollapsesOrIsPreserved)
{
    ASSERT_TRUE(layout(textElement("", "  a \n b  ")));
    EXPECT_EQ(laidOutText(), u"a b");
    // b is the third character of the collapsed text, two advances of 10 along.
    EXPECT_FLOAT_EQ(glyphOf('b').x, 20);

    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout(textElement("xml:space=\"preserve\"", "a\tb\n")));
    // Under preserve the tab and the line feed each become a space, and the final one stays.
    EXPECT_EQ(laidOutText(), u"a b ");

    // Blanks only: nothing to lay out, and the record keeps what it had.
    record = std::make_unique<SVGTextDrawRecord>();
    EXPECT_FALSE(layout(textElement("", " \n\t <tspan>  </tspan> ")));
    EXPECT_EQ(laidOutText(), u"");
    EXPECT_EQ(record->glyphCount, 0);
    EXPECT_EQ(record->spanRecords.count(), 0);

    // Spaces collapse across spans; only the final one goes.
    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout(textElement("", "a <tspan> b </tspan> c ")));
    EXPECT_EQ(laidOutText(), u"a b c");
}

TEST_F(LineLayoutTest, PositionListsCutRunsAndPlaceChunks)
{
    // Each x value starts a chunk. The list ends at c, so d stays in its run one advance further
    // on, at 40, and the single y of 5 holds for the whole line.
    ASSERT_TRUE(layout(textElement("x=\"10 20 30\" y=\"5\"", "abcd")));
    EXPECT_EQ(runs(), (std::vector<std::u16string>{u"a", u"b", u"cd"}));
    EXPECT_FLOAT_EQ(glyphOf('a').x, 10);
    EXPECT_FLOAT_EQ(glyphOf('b').x, 20);
    EXPECT_FLOAT_EQ(glyphOf('c').x, 30);
    EXPECT_FLOAT_EQ(glyphOf('d').x, 40);
    EXPECT_FLOAT_EQ(glyphOf('d').y, 5);
    EXPECT_TRUE(record->spanRecords[1].chunkStart);
    EXPECT_FLOAT_EQ(record->spanRecords[2].lineY, 5);

    // dx and dy move the pen and stay with their glyph.
    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout(textElement("", "a<tspan dx=\"3\" dy=\"4\">b</tspan>")));
    // The advance of a is 10, and dx adds 3.
    EXPECT_FLOAT_EQ(glyphOf('b').x, 13);
    EXPECT_FLOAT_EQ(glyphOf('b').y, 4);
    EXPECT_FLOAT_EQ(glyphOf('b').dx, 3);
}

TEST_F(LineLayoutTest, RotationsAreNormalisedAndShortListsStop)
{
    // Angles are brought into one turn: -90 + 360 = 270 and 450 - 360 = 90. The list has nothing
    // for c, which gets 0 rather than the last value again.
    ASSERT_TRUE(layout(textElement("rotate=\"-90 450\"", "abc")));
    ASSERT_EQ(runs(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    EXPECT_FLOAT_EQ(record->spanRecords[0].rotation, 270);
    EXPECT_FLOAT_EQ(record->spanRecords[1].rotation, 90);
    EXPECT_FLOAT_EQ(record->spanRecords[2].rotation, 0);
}

TEST_F(LineLayoutTest, TextAfterATextPathStartsAgainAtTheOrigin)
{
    // The x and y belong to the first character, which is on the path. So c starts at 0 on both
    // axes, neither at 50 and 7 nor behind b.
    ASSERT_TRUE(layout("<path id=\"p\" d=\"M0 0 L300 0\"/>" +
                       textElement("x=\"50\" y=\"7\"", "<textPath xlink:href=\"#p\">ab</textPath>cd")));
    EXPECT_FLOAT_EQ(glyphOf('c').x, 0);
    EXPECT_FLOAT_EQ(glyphOf('c').y, 0);
    EXPECT_FLOAT_EQ(glyphOf('d').x, 10);

    // With its own position it goes there.
    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout("<path id=\"p\" d=\"M0 0 L300 0\"/>" +
                       textElement("", "<textPath xlink:href=\"#p\">ab</textPath><tspan x=\"70\">c</tspan>")));
    EXPECT_FLOAT_EQ(glyphOf('c').x, 70);
}

TEST_F(LineLayoutTest, TextPathStartOffsetIsAlongThePath)
{
    // Half of a path 300 long is 150, and b follows by one advance.
    ASSERT_TRUE(layout("<path id=\"p\" d=\"M0 0 L300 0\"/>" +
                       textElement("", "<textPath xlink:href=\"#p\" startOffset=\"50%\">ab</textPath>")));
    EXPECT_FLOAT_EQ(glyphOf('a').x, 150);
    EXPECT_FLOAT_EQ(glyphOf('b').x, 160);

    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout("<path id=\"p\" d=\"M0 0 L300 0\"/>" +
                       textElement("text-anchor=\"middle\"", "<textPath xlink:href=\"#p\" startOffset=\"100\">ab</textPath>")));
    // The offset of 100 less half of the chunk's advance, 20 / 2, is 90.
    EXPECT_FLOAT_EQ(glyphOf('a').x, 90);
}

TEST_F(LineLayoutTest, CharacterBeyondTheBasicPlaneKeepsItsNeighbours)
{
    // The emoji is a surrogate pair, found by its first half, 0xD83D. With b at 20 the pair has
    // taken a single advance of 10. The literal is split so that b is not read as part of the hex
    // escape.
    ASSERT_TRUE(layout(textElement("", "a\xF0\x9F\x98\x80" "b")));
    EXPECT_EQ(laidOutText(), u"a\U0001F600b");
    EXPECT_FLOAT_EQ(glyphOf('a').x, 0);
    EXPECT_FLOAT_EQ(glyphOf(0xD83D).x, 10);
    EXPECT_FLOAT_EQ(glyphOf('b').x, 20);
}

TEST_F(LineLayoutTest, AnchorsMoveTheChunk)
{
    ASSERT_TRUE(layout(textElement("x=\"100\" text-anchor=\"middle\"", "abcd")));
    // Four letters advance by 40, and half of that taken from 100 leaves 80.
    EXPECT_FLOAT_EQ(glyphOf('a').x, 80);

    record = std::make_unique<SVGTextDrawRecord>();
    // The tspan has no x, so its letters belong to the same chunk: a starts at 100 - 40 = 60 and d
    // is three advances on, at 90.
    ASSERT_TRUE(layout(textElement("x=\"100\" text-anchor=\"end\"", "ab<tspan>cd</tspan>")));
    EXPECT_FLOAT_EQ(glyphOf('a').x, 60);
    EXPECT_FLOAT_EQ(glyphOf('d').x, 90);

    // Right to left, start is the right end.
    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout(textElement("x=\"100\" writing-mode=\"rl-tb\"", "abcd")));
    EXPECT_FLOAT_EQ(glyphOf('a').x, 60);

    // A y alone neither ends the chunk along the line nor anchors.
    record = std::make_unique<SVGTextDrawRecord>();
    // All four letters count towards the anchored advance, so a starts at 0 - 40 = -40. The y
    // moves c down to 9 but leaves it two advances after a, at -20.
    ASSERT_TRUE(layout(textElement("text-anchor=\"end\"", "ab<tspan y=\"9\">cd</tspan>")));
    EXPECT_FLOAT_EQ(glyphOf('a').x, -40);
    EXPECT_FLOAT_EQ(glyphOf('c').x, -20);
    EXPECT_FLOAT_EQ(glyphOf('c').y, 9);
}

TEST_F(LineLayoutTest, KerningAndSpacing)
{
    // Pair values are in ems and shorten the advance: 0.5 at size 10 takes off 5.
    font->pairs[{'a', 'b'}] = 0.5f;
    font->pairs[{'b', 'a'}] = 0.5f;
    // An explicit kerning is spacing and turns the pair kerning off.
    ASSERT_TRUE(layout(textElement("kerning=\"2\" letter-spacing=\"1\"", "ab")));
    // The kerning of 2 and the letter spacing of 1 add up to 3, which puts b at 10 + 3 = 13 with
    // no pair value taken off.
    EXPECT_FLOAT_EQ(record->spanRecords[0].letterSpacing, 3);
    EXPECT_FLOAT_EQ(glyphOf('b').x, 13);

    // Automatic kerning across runs of one font record, not of two.
    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout(textElement("", "a<tspan>b</tspan><tspan font-size=\"20\">a</tspan>")));
    EXPECT_FLOAT_EQ(glyphOf('b').x, 5);
    std::vector<float> xs;
    for (int32_t i = 0; i < record->glyphCount; ++i)
        xs.push_back(record->extraGlyphInfo(i).x);
    // b is kerned to 10 - 5 = 5. The last a has size 20 and so another font record; the pair b, a
    // is not applied and it lands at 5 + 10 = 15.
    EXPECT_EQ(xs, (std::vector<float>{0, 5, 15}));
}

TEST_F(LineLayoutTest, LegibleTextKernsHintedAtTheDeviceScale)
{
    font->pairs[{'a', 'b'}] = 0.5f;
    font->hintedExtra = 1;
    // The scale is set before layout, which reads it from the record. The extra hinted pixel tells
    // the hinted result, 11 / 2 = 5.5, from the designed kerning of 5.
    record->deviceScaleX = 2;
    ASSERT_TRUE(layout(textElement("text-rendering=\"optimizeLegibility\"", "ab")));
    // Hinted at 2 x 10 pixels: (0.5 x 20 + 1) / 2 user units.
    EXPECT_FLOAT_EQ(font->lastHintedSize, 20);
    EXPECT_FLOAT_EQ(glyphOf('b').x, 10 - 5.5f);
    EXPECT_TRUE(record->hinted);

    // A port that rotates gives no device scale: the kerning stays as
    // designed and the record does not depend on the device.
    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout(textElement("text-rendering=\"optimizeLegibility\"", "ab")));
    EXPECT_FLOAT_EQ(glyphOf('b').x, 5);
    EXPECT_FALSE(record->hinted);
}

TEST_F(LineLayoutTest, UprightFontForItalicTextIsSlanted)
{
    SVGTextFontRequest request;
    request.family = XPString("Fake");
    request.size = 10;
    request.properties.style = kSVGFontStyleItalic;
    font->addRef();
    // This is the record's first font, so the fixture adds no defaults and layout has to find this
    // italic request.
    ASSERT_EQ(SVGTextFontRecords::append(*record, request, font), 0);
    ASSERT_TRUE(layout(textElement("font-style=\"italic\"", "a")));
    // The box from 8 above to 2 below the baseline leans by 0.2078.
    const SVGGlyphInkBox& ink = record->glyphInkBoxes[0];
    // The upright box spans 0 to 8 across. Its top edge moves right by about 1.66 and its bottom
    // edge moves left by about 0.42, so the slant widens the box on both sides.
    EXPECT_FLOAT_EQ(ink.maxX, 8 + 0.2078f * 8);
    EXPECT_FLOAT_EQ(ink.minX, -0.2078f * 2);
    EXPECT_FLOAT_EQ(ink.minY, -8);
}

TEST_F(LineLayoutTest, AltGlyphShowsTheNamedGlyphOrItsCharacters)
{
    // The named glyph stands for both x and y, so three characters give two glyphs, and z follows
    // at 20.
    ASSERT_TRUE(layout(textElement("", "<altGlyph glyphRef=\"alt\">xy</altGlyph>z")));
    ASSERT_EQ(record->glyphCount, 2);
    EXPECT_EQ(record->strikes[0].glyphID, FakeFont::kAlternateGlyph);
    EXPECT_FLOAT_EQ(glyphOf('z').x, 20);
    // The element's glyph has a font record of its own.
    EXPECT_EQ(record->spanRecords[0].fontRecordIndex, record->elementRecords[1].fontRecordIndex);
    EXPECT_NE(record->spanRecords[0].fontRecordIndex, record->spanRecords[1].fontRecordIndex);

    record = std::make_unique<SVGTextDrawRecord>();
    // With no glyph of that name the characters themselves are set: x, y and z, each an advance of
    // 10 apart.
    ASSERT_TRUE(layout(textElement("", "<altGlyph glyphRef=\"missing\">xy</altGlyph>z")));
    EXPECT_EQ(record->glyphCount, 3);
    EXPECT_FLOAT_EQ(glyphOf('y').x, 10);
}

TEST_F(LineLayoutTest, BidiOrderAndMirroring)
{
    // The text holds two Hebrew letters, a space and 123. On the line the digits come first and
    // still rise from left to right, with the Hebrew letters to their right.
    ASSERT_TRUE(layout(textElement("", "\xD7\x90\xD7\x91 123")));
    for (char16_t digit : {u'1', u'2'})
        EXPECT_LT(glyphOf(digit).x, glyphOf(digit + 1).x);
    for (char16_t hebrew : {u'\u05D0', u'\u05D1'})
        EXPECT_LT(glyphOf(u'3').x, glyphOf(hebrew).x);

    // A bracket at a right-to-left level shows its mirror; the text keeps it.
    record = std::make_unique<SVGTextDrawRecord>();
    // The bracket stands between two right-to-left letters and takes their direction. The last
    // letter comes first on the line, so the bracket is the second glyph, at 10, shown as its
    // mirror.
    ASSERT_TRUE(layout(textElement("", "\xD7\x90(\xD7\x91")));
    EXPECT_EQ(laidOutText(), u"\u05D0(\u05D1");
    EXPECT_FLOAT_EQ(glyphOf(u')').x, 10);
    for (int32_t i = 0; i < record->glyphCount; ++i)
        EXPECT_NE(record->strikes[i].glyphID, '(');

    // An override reverses Latin letters; the runs stay in logical order.
    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout(textElement("", "<tspan unicode-bidi=\"bidi-override\" direction=\"rtl\">abc</tspan>")));
    // Reversed, the line reads c, b, a, so c is at 0 and a is two advances on. An odd bidi level
    // means right to left.
    EXPECT_FLOAT_EQ(glyphOf('c').x, 0);
    EXPECT_FLOAT_EQ(glyphOf('a').x, 20);
    EXPECT_EQ(record->spanRecords[0].bidiLevel, 1);
}

TEST_F(LineLayoutTest, VerticalTextTurnsLatinOnly)
{
    // Baselines are in ems, so 0.3 at size 10 moves a glyph by 3.
    font->baselines[kSVGBaselineCentral] = 0.3f;
    // The ideograph stays upright and the Latin letter is turned by 90 degrees, which cuts the
    // text into two runs. The line runs down, so the advance shows in y. The literal is split
    // because a is also a hex digit.
    ASSERT_TRUE(layout(textElement("writing-mode=\"tb\"", "\xE4\xB8\x80" "a")));
    EXPECT_TRUE(record->vertical);
    ASSERT_EQ(record->spanRecords.count(), 2);
    EXPECT_EQ(record->spanRecords[0].glyphOrientation, kSVGGlyphOrientation0);
    EXPECT_EQ(record->spanRecords[1].glyphOrientation, kSVGGlyphOrientation90);
    EXPECT_FLOAT_EQ(glyphOf('a').y, 10);
    // Auto dominant baseline is central in vertical text: glyphs move across.
    EXPECT_FLOAT_EQ(glyphOf(u'\u4E00').x, 3);
}

TEST_F(LineLayoutTest, BaselineShiftsAndDominantBaselines)
{
    ASSERT_TRUE(layout(textElement("y=\"0\"", "a<tspan baseline-shift=\"super\">b</tspan>"
                                              "<tspan baseline-shift=\"sub\">c</tspan>"
                                              "<tspan baseline-shift=\"3\">d</tspan>")));
    // Up is negative: super raises by 6, sub lowers by 2 and a length of 3 raises by 3. The spans
    // are siblings, so no shift adds to the one before it.
    EXPECT_FLOAT_EQ(glyphOf('a').y, 0);
    EXPECT_FLOAT_EQ(glyphOf('b').y, -6);
    EXPECT_FLOAT_EQ(glyphOf('c').y, 2);
    EXPECT_FLOAT_EQ(glyphOf('d').y, -3);
    EXPECT_FLOAT_EQ(record->elementRecords[1].baselineOffset, -6);

    // lower picks the alphabetic baseline, in vertical text too.
    font->baselines[kSVGBaselineCentral] = 0.3f;
    // At size 10 this baseline gives -1. The central one is set as well, so that picking it by
    // mistake would show as 3.
    font->baselines[kSVGBaselineAlphabetic] = -0.1f;
    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout(textElement("writing-mode=\"tb\" dominant-baseline=\"lower\"", "\xE4\xB8\x80")));
    EXPECT_FLOAT_EQ(glyphOf(u'\u4E00').x, -1);
}

TEST_F(LineLayoutTest, SpansThatAreNotDisplayedTakeNoRoom)
{
    // Neither the characters nor the positions and direction of a span
    // that is not displayed take part, nor anything within it: the
    // characters after it move up. Its element records stay, empty.
    struct Case {
        const char* span;
        int32_t elementRecords;
    };
    // The counts include the text element itself, hence 2 for one tspan and 3 for two. The second
    // case asks for display again inside a hidden span, which must not bring it back; the last is
    // left out through requiredFeatures instead of display.
    const Case cases[] = {
        {"<tspan display=\"none\" x=\"50\" dy=\"7\">bc</tspan>", 2},
        {"<tspan display=\"none\">b<tspan x=\"50\" display=\"inline\">c</tspan></tspan>", 3},
        {"<tspan display=\"none\" unicode-bidi=\"bidi-override\" direction=\"rtl\">bc</tspan>", 2},
        {"<tspan requiredFeatures=\"http://example.com/nothing\">bc</tspan>", 2},
    };
    for (const Case& c : cases) {
        record = std::make_unique<SVGTextDrawRecord>();
        ASSERT_TRUE(layout(textElement("", std::string("a") + c.span + "d"))) << c.span;
        EXPECT_EQ(laidOutText(), u"ad") << c.span;
        // One advance after a, so the hidden letters took no width and the x of 50 had no effect;
        // the y of 0 below shows the same for dy.
        EXPECT_FLOAT_EQ(glyphOf('d').x, 10) << c.span;
        EXPECT_FLOAT_EQ(glyphOf('d').y, 0) << c.span;
        ASSERT_EQ(record->elementRecords.count(), c.elementRecords) << c.span;
        // Equal ends are an empty range of runs. The loop starts at 1 because record 0 is the text
        // element, which does have runs.
        for (int32_t i = 1; i < c.elementRecords; ++i)
            EXPECT_EQ(record->elementRecords[i].firstSpan, record->elementRecords[i].stopSpan) << c.span;
    }
}

TEST_F(LineLayoutTest, ElementRecordsNameTheirRuns)
{
    // The four letters become runs 0 to 3; the x on the inner tspan starts a chunk at c. The stop
    // index is exclusive, so the outer tspan, with b and c, is 1 to 3 and the whole text is 0 to
    // 4.
    ASSERT_TRUE(layout(textElement("", "a<tspan id=\"s\">b<tspan x=\"5\">c</tspan></tspan>d")));
    ASSERT_EQ(record->elementRecords.count(), 3);
    auto range = [&](int32_t i) {
        return std::make_pair(record->elementRecords[i].firstSpan, record->elementRecords[i].stopSpan);
    };
    ASSERT_EQ(runs(), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
    EXPECT_EQ(range(0), std::make_pair(0, 4));
    EXPECT_EQ(range(1), std::make_pair(1, 3));
    EXPECT_EQ(range(2), std::make_pair(2, 3));
    EXPECT_EQ(tree.count(), 3);
}

TEST_F(LineLayoutTest, FontRecordsFollowStretchAndSizeAdjust)
{
    SVGTextFontRequest request;
    request.family = XPString("Fake");
    request.size = 12;
    request.properties.stretch = kSVGFontStretchCondensed;
    font->addRef();
    const int32_t condensed = SVGTextFontRecords::append(*record, request, font);
    // Only the width is scaled for the narrower request: 12 / 1.2 = 10, while the height stays at
    // 12.
    EXPECT_FLOAT_EQ(record->fontRecords[condensed].emWidth, 10);
    EXPECT_FLOAT_EQ(record->fontRecords[condensed].emHeight, 12);
    // The record is found by what was asked for, so the scaled width does not hide it from a later
    // request.
    EXPECT_EQ(SVGTextFontRecords::find(*record, request), condensed);

    struct Case {
        int requested, offered;
        float factor;
    };
    // A request wider than the offered face stretches it and a narrower one shrinks it, and the
    // steps multiply: 1.728 is 1.2 x 1.2 x 1.2. The equal pair gives 1, and so does the pair 2 and
    // 7.
    for (const Case& c : {Case{6, 6, 1}, Case{8, 6, 1.2f}, Case{10, 6, 1.728f}, Case{2, 7, 1}, Case{5, 6, 1 / 1.1f}})
        EXPECT_FLOAT_EQ(SVGTextFontRecords::stretchFactor(c.requested, c.offered), c.factor);

    // font-size-adjust scales to the x-height, unless the font has none.
    EXPECT_FLOAT_EQ(SVGTextFontRecords::emHeightFor(10, 0.6f, font), 12);
    // The 12 above is 10 x 0.6 / 0.5, the wanted ratio over the font's own. An x-height of zero or
    // infinity gives no usable ratio, so the size stays as asked.
    font->xHeight = 0;
    EXPECT_FLOAT_EQ(SVGTextFontRecords::emHeightFor(10, 0.6f, font), 10);
    font->xHeight = std::numeric_limits<float>::infinity();
    EXPECT_FLOAT_EQ(SVGTextFontRecords::emHeightFor(10, 0.6f, font), 10);

    // An italic request answered by an upright font is slanted.
    request.properties = kSVGDefaultFontProperties;
    // The properties were reset just above, so the condensed stretch is gone and the slant is the
    // only thing asked for.
    request.properties.style = kSVGFontStyleItalic;
    font->addRef();
    EXPECT_TRUE(record->fontRecords[SVGTextFontRecords::append(*record, request, font)].syntheticOblique);
}

TEST_F(LineLayoutTest, LongTextsAndManySpans)
{
    ASSERT_TRUE(layout(textElement("", std::string(100000, 'a'))));
    EXPECT_EQ(record->glyphCount, 100000);
    // The last glyph lies 99999 advances of 10 along. Whole numbers of this size are exact in a
    // float, so adding up the advances loses nothing.
    EXPECT_FLOAT_EQ(record->extraGlyphInfo(99999).x, 999990);

    std::string spans;
    for (int i = 0; i < 10000; ++i)
        spans += "<tspan>b</tspan>";
    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout(textElement("", spans)));
    EXPECT_EQ(record->glyphCount, 10000);
    // One record for each tspan and one for the text element.
    EXPECT_EQ(record->elementRecords.count(), 10001);
    EXPECT_FLOAT_EQ(record->extraGlyphInfo(9999).x, 99990);

    // A position for every character: one chunk each.
    std::string xs;
    for (int i = 0; i < 10000; ++i)
        xs += std::to_string(i * 7) + " ";
    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout(textElement("x=\"" + xs + "\" text-anchor=\"middle\"", std::string(10000, 'e'))));
    EXPECT_EQ(record->spanRecords.count(), 10000);
    // Each letter is anchored by itself: 9999 x 7 = 69993, less half an advance, is 69988. Every
    // chunk's advance sum stops at the very next span, so many chunks do not make the walk long.
    EXPECT_FLOAT_EQ(record->extraGlyphInfo(9999).x, 9999 * 7 - 5);

    // Spans nested deeper than any line needs: the walks stop at their
    // limit and what they reached is laid out.
    std::string nested;
    // Each of the 400 levels adds a letter and raises the baseline by 1 from the level around it.
    for (int i = 0; i < 400; ++i)
        nested += "<tspan baseline-shift=\"1\">c";
    for (int i = 0; i < 400; ++i)
        nested += "</tspan>";
    record = std::make_unique<SVGTextDrawRecord>();
    ASSERT_TRUE(layout(textElement("", nested)));
    // The bounds only say that the walk stops somewhere between 200 and 400 levels, without fixing
    // the limit itself.
    EXPECT_GT(record->glyphCount, 200);
    EXPECT_LT(record->glyphCount, 400);
    // Glyph 100 is inside 101 nested spans, and their shifts of 1 add up to 101 upwards.
    EXPECT_FLOAT_EQ(record->extraGlyphInfo(100).y, -101);
}

} // namespace
