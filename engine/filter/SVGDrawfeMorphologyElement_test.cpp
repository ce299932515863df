// feMorphology on an opaque 20 x 20 square in a 100 x 100 filter region.
#include <gtest/gtest.h>

#include "FilterPrimitiveTestSupport.h"

namespace {

using filtertest::Box;
using filtertest::FilterPrimitiveTest;

// The attributes of one drawing and the box of opaque pixels it should leave: first column, first
// row, width and height.
struct MorphologyCase {
    const char* attributes;
    int x1, y1, width, height;
};

class Morphology : public FilterPrimitiveTest {};

TEST_F(Morphology, ThinsThickensOrLeavesTheSquare)
{
    // The square fills pixels 40 to 59. Radii "3 2" add 3 on the left and right and 2 above and
    // below: first pixel (37, 38), size 26 x 24. A radius of 0.5 is under one pixel and changes
    // nothing, and the huge ones fill the region and stop at its edge.
    const MorphologyCase cases[] = {
        {"operator='erode' radius='1'", 41, 41, 18, 18},
        {"operator='dilate' radius='1'", 39, 39, 22, 22},
        {"operator='dilate' radius='3 2'", 37, 38, 26, 24},
        {"operator='erode' radius='0.5'", 40, 40, 20, 20},
        {"operator='dilate' radius='-1'", 40, 40, 20, 20},
        {"operator='unknown' radius='3'", 40, 40, 20, 20},
        {"operator='dilate'", 40, 40, 20, 20},
        {"operator='dilate' radius='0 1'", 40, 39, 20, 22},
        {"operator='dilate' radius='1e20'", 0, 0, 100, 100},
        {"operator='dilate' radius='1000'", 0, 0, 100, 100},
    };
    for (const MorphologyCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        drawFiltered(std::string("<feMorphology ") + c.attributes + "/>");
        ASSERT_EQ(100, seenWidth());
        const Box box = boxOfAlpha(255);
        EXPECT_EQ(c.x1, box.x1);
        EXPECT_EQ(c.y1, box.y1);
        EXPECT_EQ(c.width, box.width());
        EXPECT_EQ(c.height, box.height());
        // The box's sides alone would not show a hole inside it.
        EXPECT_TRUE(box.solid());
        // Nothing else is left, and the square stays red.
        EXPECT_EQ(100 * 100 - box.count, boxOfAlpha(0).count);
        EXPECT_EQ((filtertest::Pixel{255, 255, 0, 0}), seen(50, 50));
    }
}

TEST_F(Morphology, AHugeErosionClearsEverything)
{
    // Radius 11 makes a window of 23 pixels and radius 10 one of 21. Neither fits into the
    // square's 20, so one such radius is enough to clear everything.
    for (const char* radius : {"1e20", "11", "10 1e20"}) {
        SCOPED_TRACE(radius);
        drawFiltered(std::string("<feMorphology operator='erode' radius='") + radius + "'/>");
        ASSERT_EQ(100, seenWidth());
        EXPECT_EQ(100 * 100, boxOfAlpha(0).count);
    }
    // Radius 9 leaves the 2 x 2 centre.
    drawFiltered("<feMorphology operator='erode' radius='9'/>");
    // The window is 2 * 9 + 1 = 19 pixels wide and fits at 20 - 18 = 2 places each way.
    EXPECT_EQ(4, boxOfAlpha(255).count);
}

TEST_F(Morphology, ShapesThatMeetKeepTheirEdgesWithinTheSubregion)
{
    // Dilation inside a subregion stops at its edge.
    drawFiltered("<feMorphology operator='dilate' radius='30' x='30' y='30' width='40' "
                 "height='40'/>");
    const Box box = boxOfAlpha(255);
    // Without the subregion the square would grow to pixels 10 to 89. It is cut to 30 to 69.
    EXPECT_EQ(30, box.x1);
    EXPECT_EQ(40, box.width());
    EXPECT_TRUE(box.solid());
}

TEST_F(Morphology, AnAlphaInputIsThickenedInAlphaOnly)
{
    drawFiltered("<feMorphology in='SourceAlpha' operator='dilate' radius='2'/>");
    const Box box = boxOfAlpha(255);
    EXPECT_EQ(24, box.width());
    EXPECT_EQ((filtertest::Pixel{255, 0, 0, 0}), seen(50, 50));
    // Pixel (38, 38) was added by the dilation, so new pixels are black like the rest.
    EXPECT_EQ((filtertest::Pixel{255, 0, 0, 0}), seen(38, 38));
}

TEST_F(Morphology, ErosionOfGreysTakesTheLeastOfTheWindow)
{
    // Two squares of different grey side by side; erosion across their
    // border keeps the darker one's value.
    drawFiltered("<feMorphology operator='erode' radius='2 0'/>",
                 "<g><rect x='20' y='20' width='30' height='30' fill='rgb(200,200,200)'/>"
                 "<rect x='50' y='20' width='30' height='30' fill='rgb(100,100,100)'/></g>");
    // The window of column 48 is 46 to 50 and touches the dark square, which starts at 50. That of
    // column 47 ends at 49 and sees the light one alone.
    EXPECT_EQ((filtertest::Pixel{255, 100, 100, 100}), seen(48, 30));
    EXPECT_EQ((filtertest::Pixel{255, 200, 200, 200}), seen(47, 30));
    // Column 21 looks back to column 19, which is clear, while column 22 looks back just to 20,
    // the square's first.
    EXPECT_EQ(0, seen(21, 30)[0]);
    EXPECT_EQ(255, seen(22, 30)[0]);
}

} // namespace
