// Final glyph locations: text on a path placed and turned along it,
// glyphs beyond its ends hidden with their spans, and each span's origin,
// ink box and pen end.
#include <gtest/gtest.h>

#include <cmath>

#include "LaidOutTextTestSupport.h"

using namespace layouttest;

namespace {

class TextLocations : public LaidOutTextTest {
protected:
    bool layOutOnPath(const char* d, const std::string& textPath, const std::string& content)
    {
        return layOut(std::string("<path id=\"p\" d=\"") + d + "\"/><rect id=\"r\" width=\"300\" height=\"9\"/>" +
                      fakeText("", "<textPath " + textPath + ">" + content + "</textPath>"));
    }
};

TEST_F(TextLocations, GlyphsOnAPathSitOnItAndTurnWithIt)
{
    struct Case {
        const char* d;
        const char* textPath;
        const char* content;
        float x, y, rotation;
    };
    const Case cases[] = {
        {"M0 0 L300 0", "xlink:href=\"#p\"", "a", 0, 0, 0},
        // The start offset is along the path, a percentage of its length.
        {"M0 0 L300 0", "xlink:href=\"#p\" startOffset=\"50%\"", "a", 150, 0, 0},
        // Downwards, an offset below the line lands to the path's left.
        {"M0 0 L0 300", "xlink:href=\"#p\"", "<tspan dy=\"3\">a</tspan>", -3, 0, 90},
        {"M0 0 L0 300", "xlink:href=\"#p\" startOffset=\"20\"", "a", 0, 20, 90},
        // Only a path element counts: a rect leaves the text on no path.
        {"M0 0 L0 300", "xlink:href=\"#r\"", "a", 0, 0, 0},
        {"M0 0 L0 300", "xlink:href=\"#nothing\"", "a", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.d) + " " + c.textPath);
        ASSERT_TRUE(layOutOnPath(c.d, c.textPath, c.content));
        EXPECT_FALSE(span(0).hidden);
        EXPECT_NEAR(strike(0).x, c.x, 1e-4);
        EXPECT_NEAR(strike(0).y, c.y, 1e-4);
        EXPECT_NEAR(record->extraGlyphInfo(0).x, c.x, 1e-4);
        EXPECT_NEAR(span(0).originX, c.x, 1e-4);
        EXPECT_NEAR(span(0).originY, c.y, 1e-4);
        EXPECT_NEAR(span(0).rotation, c.rotation, 1e-4);
        ASSERT_NE(span(0).graphicsRecord, nullptr);
    }
}

TEST_F(TextLocations, AGlyphWhoseMiddleIsAtThePathsEndIsPlacedAndTheNextHidden)
{
    ASSERT_TRUE(layOutOnPath("M0 0 L300 0", "xlink:href=\"#p\" startOffset=\"285\"", "abc"));
    ASSERT_EQ(record->spanRecords.count(), 3);
    // b's middle lies at 295 + 5 = 300, the path's length.
    EXPECT_FALSE(span(1).hidden);
    EXPECT_FLOAT_EQ(strike(1).x, 295);
    EXPECT_FALSE(span(0).hidden);
    EXPECT_TRUE(span(2).hidden);
    // The visible glyphs run together; the hidden one is never shown.
    ASSERT_NE(span(0).graphicsRecord, nullptr);
    EXPECT_EQ(span(0).graphicsRecord->glyphCount, 2);
    EXPECT_EQ(span(2).graphicsRecord, nullptr);

    // Before the start too.
    ASSERT_TRUE(layOutOnPath("M0 0 L300 0", "xlink:href=\"#p\" startOffset=\"-6\"", "ab"));
    EXPECT_TRUE(span(0).hidden);
    EXPECT_FALSE(span(1).hidden);
    EXPECT_EQ(span(0).graphicsRecord, nullptr);
    ASSERT_NE(span(1).graphicsRecord, nullptr);
    EXPECT_FLOAT_EQ(span(1).originX, 4);
}

TEST_F(TextLocations, APathWithoutLengthHidesItsText)
{
    // One glyph's middle lies off the path, the other exactly at its only
    // point, where the path has no direction.
    for (const char* content : {"ab", "<tspan dx=\"-5\">a</tspan>"}) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(layOutOnPath("M0 0 L0 0", "xlink:href=\"#p\"", content));
        for (int32_t i = 0; i < record->spanRecords.count(); ++i) {
            EXPECT_TRUE(span(i).hidden);
            EXPECT_EQ(span(i).graphicsRecord, nullptr);
            EXPECT_TRUE(std::isfinite(span(i).rotation));
            EXPECT_TRUE(std::isfinite(strike(span(i).firstGlyph).x));
            EXPECT_TRUE(std::isfinite(strike(span(i).firstGlyph).y));
        }
    }
}

TEST_F(TextLocations, SpansKnowTheirOriginInkBoxAndPenEndAroundIt)
{
    // Glyph boxes run from 0 to 8 across and from 8 above to 2 below the
    // baseline; a stroke adds half its width on every side.
    ASSERT_TRUE(layOut(fakeText("x=\"20\" y=\"30\"",
                                "ab<tspan stroke=\"black\" stroke-width=\"4\">c</tspan>"
                                "<tspan stroke=\"black\" stroke-width=\"0\">d</tspan>")));
    ASSERT_EQ(record->spanRecords.count(), 3);
    struct Expected {
        float originX, minX, maxX, minY, maxY, penEndX;
    };
    const Expected expected[] = {{20, 0, 18, -8, 2, 20}, {40, -2, 10, -10, 4, 10}, {50, 0, 8, -8, 2, 10}};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(span(i).originX, expected[i].originX);
        EXPECT_FLOAT_EQ(span(i).originY, 30);
        EXPECT_FLOAT_EQ(span(i).inkMinX, expected[i].minX);
        EXPECT_FLOAT_EQ(span(i).inkMaxX, expected[i].maxX);
        EXPECT_FLOAT_EQ(span(i).inkMinY, expected[i].minY);
        EXPECT_FLOAT_EQ(span(i).inkMaxY, expected[i].maxY);
        EXPECT_FLOAT_EQ(span(i).penEndX, expected[i].penEndX);
        EXPECT_FLOAT_EQ(span(i).penEndY, 0);
    }
}

} // namespace
