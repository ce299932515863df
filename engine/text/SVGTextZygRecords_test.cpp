// The graphics records of laid-out text: which span records run together,
// the single-offset flag, the glyph matrix, and the place of each record
// in the text's parent tree.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LaidOutTextTestSupport.h"
#include "XPMemory.h"

using namespace layouttest;

namespace {

using TextZygRecords = LaidOutTextTest;

constexpr double kPi = 3.14159265358979323846;

std::u16string charactersOf(const _SVGFloatTextRecord& record)
{
    return std::u16string(record.characters, record.characters + record.characterCount);
}

TEST_F(TextZygRecords, ARunIsTheSpanRecordsOfOneElementRotationAndOrientation)
{
    ASSERT_TRUE(layOut(fakeText("", "a<tspan id=\"s\" x=\"30 50\" rotate=\"10 10 20\">bcde</tspan>")));
    // a | b | c (own chunk) | d (another rotation) | e
    ASSERT_EQ(record->spanRecords.count(), 5);
    const int32_t tspan = span(1).span->getElementIndex();
    EXPECT_EQ(tspan, 1);

    const _SVGFloatTextRecord* first = span(1).graphicsRecord;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->glyphCount, 2);
    EXPECT_EQ(first->strikes, &record->strikes[1]);
    EXPECT_EQ(charactersOf(*first), u"bc");
    EXPECT_EQ(first->treeIndex, tspan);
    EXPECT_EQ(first->span, span(1).span);
    EXPECT_EQ(span(2).graphicsRecord, nullptr);
    // Each new rotation starts a record of its own.
    ASSERT_NE(span(3).graphicsRecord, nullptr);
    ASSERT_NE(span(4).graphicsRecord, nullptr);
    EXPECT_EQ(span(3).graphicsRecord->glyphCount, 1);
    EXPECT_FLOAT_EQ(span(3).graphicsRecord->b, float(10 * std::sin(20 * kPi / 180)));

    const _SVGFloatTextRecord* text = span(0).graphicsRecord;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->treeIndex, 0);
    EXPECT_EQ(text->font, static_cast<SVGAbstractFont*>(font));
    EXPECT_FLOAT_EQ(text->size, 10);
    EXPECT_EQ(charactersOf(*text), u"a");
}

TEST_F(TextZygRecords, OnlyALoneRunOfAtMostOneDxAndDyHasASingleOffset)
{
    struct Case {
        const char* tspan;
        bool single;
    };
    const Case cases[] = {
        {"dx=\"1 2\"", false},
        {"dx=\"3\"", true},
        {"dy=\"4\" dx=\"3\"", true},
        {"", true},
        {"dy=\"1 2\"", false},
        // Merged with the records of its other chunk.
        {"dx=\"3\" x=\"0 20\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tspan);
        ASSERT_TRUE(layOut(fakeText("", std::string("<tspan ") + c.tspan + ">ab</tspan>")));
        ASSERT_NE(span(0).graphicsRecord, nullptr);
        EXPECT_EQ(span(0).graphicsRecord->glyphCount, 2);
        EXPECT_EQ(span(0).graphicsRecord->singleOffset != 0, c.single);
    }
}

TEST_F(TextZygRecords, TheGlyphMatrixScalesSlantsAndTurns)
{
    ASSERT_TRUE(layOut(fakeText("", "a")));
    const _SVGFloatTextRecord* upright = span(0).graphicsRecord;
    ASSERT_NE(upright, nullptr);
    EXPECT_FLOAT_EQ(upright->a, 10);
    EXPECT_FLOAT_EQ(upright->b, 0);
    EXPECT_FLOAT_EQ(upright->c, 0);
    EXPECT_FLOAT_EQ(upright->d, 10);
    EXPECT_FALSE(upright->rotated);

    // An upright font set for italic text leans by 0.2078 of the em width.
    ASSERT_TRUE(layOut(fakeText("font-style=\"italic\"", "a"), true));
    ASSERT_TRUE(record->fontRecords[span(0).fontRecordIndex].syntheticOblique);
    const _SVGFloatTextRecord* oblique = span(0).graphicsRecord;
    ASSERT_NE(oblique, nullptr);
    EXPECT_FLOAT_EQ(oblique->a, 10);
    EXPECT_FLOAT_EQ(oblique->c, -2.078f);
    EXPECT_FLOAT_EQ(oblique->d, 10);

    // In vertical text Latin letters lie turned by 90 degrees; ideographs
    // stand upright, which for the graphics manager is a turned glyph.
    ASSERT_TRUE(layOut(fakeText("writing-mode=\"tb\"", "\xE4\xB8\x80" "a")));
    ASSERT_EQ(record->spanRecords.count(), 2);
    ASSERT_EQ(span(1).glyphOrientation, kSVGGlyphOrientation90);
    const _SVGFloatTextRecord* turned = span(1).graphicsRecord;
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(turned->a, 0, 1e-5);
    EXPECT_FLOAT_EQ(turned->b, 10);
    EXPECT_FLOAT_EQ(turned->c, -10);
    EXPECT_NEAR(turned->d, 0, 1e-5);
    EXPECT_FALSE(turned->rotated);
    ASSERT_NE(span(0).graphicsRecord, nullptr);
    EXPECT_TRUE(span(0).graphicsRecord->rotated);
    EXPECT_FLOAT_EQ(span(0).graphicsRecord->a, 10);
}

TEST_F(TextZygRecords, ARecordThatCannotBeMadeIsReportedNotDrawn)
{
    ASSERT_TRUE(layOut(fakeText("", "a<tspan>b</tspan>")));
    ASSERT_NE(span(0).graphicsRecord, nullptr);
    EXPECT_FALSE(port.drawingFailed());
    // The first record's characters cannot be had.
    svgFailNthAllocation(2);
    text->makeZygTextRecords(&port, record.get(), tree);
    svgFailNthAllocation(0);
    EXPECT_EQ(span(0).graphicsRecord, nullptr);
    EXPECT_NE(span(1).graphicsRecord, nullptr);
    EXPECT_TRUE(port.drawingFailed());
}

} // namespace
