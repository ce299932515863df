// feDisplacementMap moving a red square (40 to 60) by flood maps in a
// 100 x 100 filter region.
#include <gtest/gtest.h>

#include <vector>

#include "FilterPrimitiveTestSupport.h"

namespace {

using filtertest::Box;
using filtertest::FilterPrimitiveTest;
using filtertest::Pixel;
using filtertest::ProbeElement;

class DisplacementMap : public FilterPrimitiveTest {
protected:
    // Draws the shape through the primitives and returns the bytes the probe saw. Clearing s_seen
    // first means that a drawing in which the probe never runs cannot pass off the previous
    // drawing's pixels as its own.
    std::vector<unsigned char> capture(const std::string& primitives,
                                       const std::string& shape =
                                           "<rect x='40' y='40' width='20' height='20' fill='red'/>")
    {
        ProbeElement::s_seen.clear();
        drawFiltered(primitives, shape);
        return ProbeElement::s_seen;
    }
    // The map: a flood of the colour and opacity.
    static std::string map(const std::string& flood)
    {
        return "<feFlood result='map' " + flood + "/>";
    }
    static std::string displace(const std::string& attributes)
    {
        return "<feDisplacementMap in='SourceGraphic' in2='map' " + attributes + "/>";
    }
};

TEST_F(DisplacementMap, NoScaleOrAMapOfMiddleValuesLeavesTheInput)
{
    const std::vector<unsigned char> input = capture("");
    // Two empty captures would compare equal, so the baseline must hold pixels before it is used.
    ASSERT_FALSE(input.empty());
    EXPECT_EQ(input, capture(map("flood-color='rgb(0,255,0)'") + displace("scale='0'")));
    // Byte 128 lies 128/255 - 0.5 = 1/510 above the middle. At 509 the move is 509/510 of a pixel,
    // which is cut to 0; 510 would be the first whole scale to move anything.
    for (const char* scale : {"1", "300", "509", "-509"}) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(input, capture(map("flood-color='rgb(128,128,128)'")
                                 + displace(std::string("scale='") + scale
                                            + "' xChannelSelector='R' yChannelSelector='G'")));
    }
}

// Without selectors both directions read the map's alpha. Alpha 255 with scale 20 copies from x +
// 10, so the square at 40 appears at 30; alpha 0 copies from x - 10, so it appears at 50. Scale 21
// gives 10.5, which is cut towards zero to 10 in either direction.
TEST_F(DisplacementMap, AnOpaqueMapReadsHalfTheScaleAheadAClearOneHalfTheScaleBehind)
{
    struct MoveCase {
        const char* map;
        const char* scale;
        int x1, y1;
    };
    for (const MoveCase& c : {MoveCase{"flood-opacity='1'", "20", 30, 30},
                              MoveCase{"flood-opacity='1'", "21 ", 30, 30},
                              MoveCase{"flood-opacity='0'", "20", 50, 50},
                              MoveCase{"flood-opacity='0'", "21", 50, 50},
                              // A negative scale moves the other way.
                              MoveCase{"flood-opacity='1'", "-20", 50, 50}}) {
        SCOPED_TRACE(std::string(c.map) + " " + c.scale);
        capture(map(c.map) + displace(std::string("scale='") + c.scale + "'"));
        const Box box = boxOfAlpha(255);
        EXPECT_EQ(c.x1, box.x1);
        EXPECT_EQ(c.y1, box.y1);
        EXPECT_EQ(20, box.width());
        EXPECT_EQ(20, box.height());
        EXPECT_EQ((Pixel{255, 255, 0, 0}), seen(box.x1, box.y1));
    }
}

TEST_F(DisplacementMap, SourcesOutsideTheBufferGiveClearPixels)
{
    // Every pixel reads 10 further right and down, so columns and rows 90 to 99 would read at 100
    // or beyond and turn clear.
    capture(map("") + displace("scale='20'"), "<rect width='100' height='100' fill='red'/>");
    const Box box = boxOfAlpha(255);
    EXPECT_EQ(0, box.x1);
    EXPECT_EQ(90, box.width());
    EXPECT_EQ(90, box.height());
    EXPECT_EQ(100 * 100 - 90 * 90, boxOfAlpha(0).count);

    // The offsets saturate at the 32-bit limit, far outside the buffer, so no pixel finds a
    // source.
    capture(map("") + displace("scale='1e20'"), "<rect width='100' height='100' fill='red'/>");
    EXPECT_EQ(100 * 100, boxOfAlpha(0).count);
}

TEST_F(DisplacementMap, AnSRGBMapIsConvertedWhileTheImageKeepsItsColours)
{
    // sRGB 188 is linear 128: no move in linearRGB; read unconverted it
    // would move the square by 23 pixels.
    capture("<feFlood result='map' flood-color='rgb(188,188,188)' "
            "color-interpolation-filters='sRGB'/>"
            "<feDisplacementMap in='SourceGraphic' in2='map' scale='100' xChannelSelector='R' "
            "yChannelSelector='G' color-interpolation-filters='linearRGB'/>");
    // Linear 128 moves by 100/510, about 0.2 of a pixel, which is cut to 0, so the square has to
    // stay at 40.
    const Box box = boxOfAlpha(255);
    EXPECT_EQ(40, box.x1);
    EXPECT_EQ(40, box.y1);
    EXPECT_EQ(20, box.width());
    EXPECT_EQ((Pixel{255, 255, 0, 0}), seen(50, 50));
}

} // namespace
