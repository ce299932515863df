// feOffset: whole device pixels through the scale, truncated toward zero,
// a clear result once the shift reaches the buffer's side, and what it
// asks of its input when the view cuts the region.
#include <gtest/gtest.h>

#include "FilterTestSupport.h"
#include "SVGDrawfeOffsetElement.h"

namespace {

// The real feOffset in place of the probe the shared fixture puts there.
class OffsetTest : public filtertest::FilterDrawingTest {
protected:
    void SetUp() override
    {
        FilterDrawingTest::SetUp();
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawfeOffsetElement,
                                [](const SVGElementArguments& a) -> SVGElementImpl* {
                                    return new SVGDrawfeOffsetElement(a);
                                });
    }

    // A red 20 x 20 square at (x, y) of the element's user space, through
    // an offset over a region from -200 to 200 (from 0 to 100 when the
    // square is wrapped).
    void drawOffsetSquare(const std::string& offset, const std::string& wrapper = "",
                          int x = 30, int y = 30)
    {
        const std::string region = wrapper.empty() ? "x='-200' y='-200' width='400' height='400'"
                                                   : "x='0' y='0' width='100' height='100'";
        drawDocument("<filter id='f' filterUnits='userSpaceOnUse' " + region + "><feOffset "
                     + offset + "/></filter>"
                     + (wrapper.empty() ? "" : "<g transform='" + wrapper + "'>")
                     + "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y)
                     + "' width='20' height='20' fill='red' filter='url(#f)'/>"
                     + (wrapper.empty() ? "" : "</g>"));
    }
    // The red square's left and top device edges, found along the row and
    // column through (x, y); -1 when none is seen.
    int leftEdgeOnRow(int y)
    {
        for (int x = 0; x < 100; ++x)
            if (isRed(x, y))
                return x;
        return -1;
    }
    int topEdgeOnColumn(int x)
    {
        for (int y = 0; y < 100; ++y)
            if (isRed(x, y))
                return y;
        return -1;
    }
};

TEST_F(OffsetTest, MovesByWholeDevicePixelsTruncatedTowardZero)
{
    struct Case {
        const char* offset;
        const char* wrapper;
        int left, top;
    };
    const Case cases[] = {
        {"dx='10'", "", 40, 30},
        {"dx='10' dy='-7'", "", 40, 23},
        // Scale 2: the square sits at 20 device pixels, dx 10 moves 20.
        {"dx='10'", "scale(2)", 80, 60},
        {"dx='0.4' dy='0.4'", "", 30, 30},
        {"dx='-0.9' dy='-0.9'", "", 30, 30},
        {"dx='-1.9' dy='2.9'", "", 29, 32},
        // The number is used as written, whatever its unit.
        {"dx='5mm'", "", 35, 30},
    };
    for (const Case& c : cases) {
        drawOffsetSquare(c.offset, c.wrapper, 30, 30);
        const int row = c.wrapper[0] ? 70 : 40;
        const int column = c.wrapper[0] ? 90 : 40;
        EXPECT_EQ(c.left, leftEdgeOnRow(row)) << c.offset << " " << c.wrapper;
        EXPECT_EQ(c.top, topEdgeOnColumn(column)) << c.offset << " " << c.wrapper;
        EXPECT_FALSE(sawOutOfMemory());
    }
}

TEST_F(OffsetTest, AShiftOfTheBuffersSideOrMoreGivesAClearResult)
{
    // The region is 400 pixels wide; the view asks for 100 of them plus
    // what the shift brings in.
    for (const char* offset : {"dx='400'", "dy='-400'", "dx='1e20'", "dy='-1e20'",
                               "dx='1e20' dy='1e20'", "dx='-3e38'"}) {
        drawOffsetSquare(offset);
        for (int x = 0; x < 100; x += 3)
            for (int y = 0; y < 100; y += 3)
                ASSERT_TRUE(isWhite(x, y)) << offset << " at " << x << ", " << y;
        EXPECT_FALSE(sawOutOfMemory()) << offset;
    }
}

TEST_F(OffsetTest, ContentOutsideTheViewIsBroughtIn)
{
    // The square lies left of and above the view; only the offset brings
    // it in, so the pass must read the region where it lies.
    drawOffsetSquare("dx='60' dy='50'", "", -40, -30);
    EXPECT_EQ(20, leftEdgeOnRow(30));
    EXPECT_EQ(20, topEdgeOnColumn(30));
    EXPECT_TRUE(isRed(39, 39));
    EXPECT_TRUE(isWhite(40, 30));
}

TEST_F(OffsetTest, ClearsOutsideItsSubregionAndMovesNothingWithoutAShift)
{
    drawOffsetSquare("x='0' y='0' width='40' height='100'");
    EXPECT_TRUE(isRed(39, 40));
    EXPECT_TRUE(isWhite(40, 40));
    drawOffsetSquare("dx='5' x='0' y='0' width='40' height='100'");
    EXPECT_TRUE(isRed(39, 40));
    EXPECT_TRUE(isWhite(34, 40));
    EXPECT_TRUE(isWhite(40, 40));
}

TEST_F(OffsetTest, WithoutItsInputItDrawsNothing)
{
    drawOffsetSquare("in='nothing' dx='3'");
    EXPECT_TRUE(isWhite(40, 40));
}

} // namespace
