// The colour matrix and the component transfer: their pixels over floods
// of known bytes, read back by the probe in sRGB.
#include <gtest/gtest.h>

#include <string>

#include "FilterTestSupport.h"

namespace {

using filtertest::FilterDrawingTest;
using filtertest::Pixel;
using filtertest::ProbeElement;

// A filter over the whole view in sRGB unless `space` says otherwise; the
// probe reads the last primitive in sRGB.
std::string filterOf(const std::string& primitives, const char* space = "sRGB")
{
    // The filter region is 100 x 100 in user space, so the flood reaches the probed points
    // although the rectangle covers just 10 x 10. The closing feOffset names no input and so takes
    // the result of the last primitive under test, converting it to sRGB when `space` is another.
    return std::string("<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' "
                       "height='100' color-interpolation-filters='")
           + space + "'>" + primitives
           + "<feOffset color-interpolation-filters='sRGB'/></filter>"
             "<rect width='10' height='10' fill='blue' filter='url(#f)'/>";
}

class FilterColourTest : public FilterDrawingTest {
protected:
    // Draws first, then reads what the probe saw at (50, 50), a point inside the filter region but
    // outside the rectangle.
    Pixel probed(const std::string& primitives, const char* space = "sRGB")
    {
        drawDocument(filterOf(primitives, space));
        return ProbeElement::seenAt(50, 50);
    }
};

// The expected pixel is alpha, red, green, blue, with the colours not multiplied by alpha.
struct Case {
    std::string primitives;
    Pixel expected;
};

TEST_F(FilterColourTest, ColourMatrixTypes)
{
    // Saturating by 0 leaves each channel the red weight, 0.213 x 255 = 54. luminanceToAlpha
    // clears the colours, so white and black differ in alpha alone. The row ending in 1 adds a
    // full offset, which makes a transparent flood opaque. A matrix without values or with an
    // unknown type passes its input on, and half opacity keeps 10, 200, 30 beside alpha 127. With
    // the huge weights, red is 3e38 x (10 - 200) / 255, negative and so 0, while green is a large
    // positive sum held at 255.
    const Case cases[] = {
        // No saturation at all without values.
        {"<feFlood flood-color='red'/><feColorMatrix type='saturate'/>", {255, 54, 54, 54}},
        {"<feFlood flood-color='white'/><feColorMatrix type='luminanceToAlpha'/>", {255, 0, 0, 0}},
        {"<feFlood flood-color='black'/><feColorMatrix type='luminanceToAlpha'/>", {0, 0, 0, 0}},
        // Five values replace the red row; the others stay identity rows.
        {"<feFlood flood-color='rgb(10,200,30)'/><feColorMatrix type='matrix' values='0 1 0 0 0'/>",
         {255, 200, 200, 30}},
        {"<feFlood flood-opacity='0'/><feColorMatrix type='matrix' "
         "values='1 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 0 1'/>",
         {255, 0, 0, 0}},
        {"<feFlood flood-color='rgb(10,200,30)' flood-opacity='0.5'/><feColorMatrix/>",
         {127, 10, 200, 30}},
        {"<feFlood flood-color='rgb(10,200,30)' flood-opacity='0.5'/>"
         "<feColorMatrix type='unknown' values='0 0 0 0 0'/>",
         {127, 10, 200, 30}},
        {"<feFlood flood-color='rgb(10,200,30)'/><feColorMatrix type='hueRotate' values='0'/>",
         {255, 10, 200, 30}},
        // Weights far past the float range cancel or saturate, never wrap.
        {"<feFlood flood-color='rgb(10,200,30)'/>"
         "<feColorMatrix type='matrix' values='3e38 -3e38 0 0 0 3e38 3e38 0 0 0'/>",
         {255, 0, 255, 30}},
        {"<feFlood flood-color='rgb(10,200,30)'/>"
         "<feColorMatrix type='matrix' values='0 0 0 0 3e38 0 0 0 0 -3e38 3e38 -3e38 0 0 0'/>",
         {255, 255, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, probed(c.primitives)) << c.primitives;
}

// The grey is 0.213 in linear light, which encodes to about 0.499 in sRGB, or 127; the same matrix
// worked in sRGB gives 54.
TEST_F(FilterColourTest, ColourMatrixWorksInItsColourSpace)
{
    // Red saturated away in linearRGB is a lighter grey once back in sRGB.
    EXPECT_EQ((Pixel{255, 127, 127, 127}),
              probed("<feFlood flood-color='red'/><feColorMatrix type='saturate'/>", "linearRGB"));
}

TEST_F(FilterColourTest, ColourMatrixComputesOnlyItsSubregion)
{
    // The offset of 1 in the red row turns black into red, so a computed pixel can be told from a
    // copied one. The subregion spans x from 20 up to 40.
    drawDocument(filterOf("<feFlood flood-color='black'/>"
                          "<feColorMatrix type='matrix' x='20' width='20' "
                          "values='1 0 0 0 1 0 1 0 0 0 0 0 1 0 0 0 0 0 1 0'/>"));
    EXPECT_EQ((Pixel{255, 255, 0, 0}), ProbeElement::seenAt(30, 50));
    // The black flood covers these two points as well, so a transparent result shows that the
    // input does not come through outside the subregion.
    EXPECT_EQ((Pixel{0, 0, 0, 0}), ProbeElement::seenAt(10, 50));
    EXPECT_EQ((Pixel{0, 0, 0, 0}), ProbeElement::seenAt(45, 50));
}

TEST_F(FilterColourTest, TransferFunctions)
{
    // flood-opacity 0.2 gives alpha 51, 0.5 gives 127 and 0.502 gives 128.
    const std::string faint = "<feFlood flood-color='rgb(255,0,128)' flood-opacity='0.2'/>";
    // Alpha 51 is 0.2, which the table '1 0' turns into 0.8, or 204. A discrete table of two
    // values switches at one half: 127 / 255 is just below it and gives 0, 128 / 255 just above
    // and gives 255. Of two feFuncR the later one counts, so red is 0 and not 128. The linear
    // function gives 0.75 for 255 and 0.25 for 0, stored as 191 and 64. An alpha of 1 lands on the
    // last table value, 1e30, which is held at 255. A function left out, or a table without
    // values, keeps its channel.
    const Case cases[] = {
        {"<feFlood/><feComponentTransfer><feFuncA type='table' tableValues='1 0'/>"
         "</feComponentTransfer>",
         {0, 0, 0, 0}},
        {"<feFlood flood-opacity='0.2'/><feComponentTransfer><feFuncA type='table' "
         "tableValues='1 0'/></feComponentTransfer>",
         {204, 0, 0, 0}},
        {"<feFlood flood-opacity='0.2'/><feComponentTransfer><feFuncA type='table' "
         "tableValues='0 1'/></feComponentTransfer>",
         {51, 0, 0, 0}},
        {"<feFlood flood-opacity='0.2'/><feComponentTransfer><feFuncA type='table'/>"
         "</feComponentTransfer>",
         {51, 0, 0, 0}},
        {"<feFlood flood-opacity='0.5'/><feComponentTransfer><feFuncA type='discrete' "
         "tableValues='0 1'/></feComponentTransfer>",
         {0, 0, 0, 0}},
        {"<feFlood flood-opacity='0.502'/><feComponentTransfer><feFuncA type='discrete' "
         "tableValues='0 1'/></feComponentTransfer>",
         {255, 0, 0, 0}},
        {"<feFlood flood-color='rgb(255,0,128)'/><feComponentTransfer>"
         "<feFuncR type='table' tableValues='0.5 0.5'/><feFuncR type='table' tableValues='0 0'/>"
         "</feComponentTransfer>",
         {255, 0, 0, 128}},
        {"<feFlood flood-color='rgb(255,0,128)'/><feComponentTransfer>"
         "<feFuncR type='linear' slope='0.5' intercept='0.25'/>"
         "<feFuncG type='linear' slope='0.5' intercept='0.25'/></feComponentTransfer>",
         {255, 191, 64, 128}},
        // 0 to the power -1 is infinite and 0 x infinity a NaN, stored as 255.
        {"<feFlood flood-color='rgb(0,1,128)'/><feComponentTransfer>"
         "<feFuncR type='gamma' amplitude='0' exponent='-1'/>"
         "<feFuncG type='gamma' amplitude='0' exponent='-1'/>"
         "<feFuncB type='gamma' amplitude='0' exponent='-1'/></feComponentTransfer>",
         {255, 255, 0, 0}},
        {"<feFlood flood-color='rgb(0,64,255)'/><feComponentTransfer>"
         "<feFuncB type='gamma' amplitude='0.5' exponent='1' offset='0.25'/>"
         "<feFuncG type='identity'/><feFuncA type='table' tableValues='1e30 -1e30 1e30'/>"
         "</feComponentTransfer>",
         {255, 0, 64, 191}},
        {faint + "<feComponentTransfer/>", {51, 255, 0, 128}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, probed(c.primitives)) << c.primitives;
}

TEST_F(FilterColourTest, APrimitiveWithoutItsInputDrawsNothing)
{
    // The name matches no result in the filter. A red flood comes before each primitive, so
    // falling back to the previous result would paint red.
    for (const char* primitive : {"<feColorMatrix in='nothing' type='saturate'/>",
                                  "<feComponentTransfer in='nothing'/>"}) {
        // Built without filterOf, whose closing feOffset would be the last primitive in place of
        // the one under test.
        drawDocument(std::string("<filter id='f'><feFlood flood-color='red' result='r'/>")
                     + primitive + "</filter><rect width='10' height='10' filter='url(#f)'/>");
        // The rectangle has no fill of its own and would be black if drawn unfiltered, so white
        // rules that out too.
        EXPECT_TRUE(isWhite(5, 5)) << primitive;
        // A missing input must not be reported as a failed allocation.
        EXPECT_FALSE(sawOutOfMemory()) << primitive;
    }
}

} // namespace
