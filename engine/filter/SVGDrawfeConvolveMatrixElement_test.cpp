// feConvolveMatrix over opaque and translucent inputs in a 100 x 100
// filter region, its edge modes, its kernel unit and bad values.
#include <gtest/gtest.h>

#include <vector>

#include "FilterPrimitiveTestSupport.h"

namespace {

using filtertest::FilterPrimitiveTest;
using filtertest::Pixel;
using filtertest::ProbeElement;

// An opaque backdrop with a square of another colour whose left edge is at
// x = 30.
const char* const kOpaque = "<g><rect width='100' height='100' fill='rgb(10,120,230)'/>"
                            "<rect x='30' y='20' width='40' height='50' fill='rgb(250,20,90)'/></g>";
// Overlapping shapes of different opacity on an empty ground give several levels of alpha, so
// averaging it would show.
const char* const kTranslucent =
    "<g><rect x='10' y='10' width='60' height='60' fill='rgb(10,120,230)' fill-opacity='0.4'/>"
    "<circle cx='60' cy='60' r='25' fill='rgb(250,20,90)' fill-opacity='0.7'/></g>";
// No order is given, so the default of 3 x 3 applies; the values add up to 9.
const char* const kOnes = "kernelMatrix='1 1 1 1 1 1 1 1 1'";

class ConvolveMatrix : public FilterPrimitiveTest {
protected:
    // The probe's pixels are static and outlive a drawing, so they are cleared first: a pass that
    // records nothing yields an empty vector, not the previous picture. Tests may ignore the
    // result and read single pixels through seen.
    std::vector<unsigned char> capture(const std::string& primitives, const char* shape = kOpaque)
    {
        ProbeElement::s_seen.clear();
        drawFiltered(primitives, shape);
        return ProbeElement::s_seen;
    }
};

TEST_F(ConvolveMatrix, KernelsThatKeepTheInputReproduceItBitForBit)
{
    const std::vector<unsigned char> input = capture("");
    // Guards the comparisons below, as two empty captures would also be equal.
    ASSERT_EQ(100u * 100u * 4u, input.size());
    // The first kernel has a single 1 at its centre, and its divisor of 0 is replaced by the sum,
    // 1. For the orders of 65536, the product is 4294967296, which would be 0 in 32 bits and so
    // match an empty list.
    for (const char* convolve :
         {"<feConvolveMatrix kernelMatrix='0 0 0 0 1 0 0 0 0' divisor='0'/>",
          // 8 values for 3 x 3, orders of 0 and orders whose product
          // overflows 32 bits leave the input as it is.
          "<feConvolveMatrix kernelMatrix='1 1 1 1 1 1 1 1'/>",
          "<feConvolveMatrix order='0 3' kernelMatrix='1 1 1 1 1 1 1 1 1'/>",
          "<feConvolveMatrix order='65536 65536'/>",
          "<feConvolveMatrix order='65536 65536' kernelMatrix='1'/>"}) {
        SCOPED_TRACE(convolve);
        EXPECT_EQ(input, capture(convolve));
    }
}

TEST_F(ConvolveMatrix, NineOnesAverageWithTheDivisorFromTheirSum)
{
    // The first round leaves the divisor to the sum of the values, the second states the same 9,
    // so both must give equal pixels.
    for (const char* divisor : {"", "divisor='9'"}) {
        capture(std::string("<feConvolveMatrix ") + kOnes + " " + divisor + "/>");
        // Two backdrop columns and one of the square.
        EXPECT_EQ((Pixel{255, 90, 87, 183}), seen(29, 40));
        // One backdrop column and two of the square: red is (10 + 250 + 250) / 3 = 170, green 160
        // / 3 = 53.3 and blue 410 / 3 = 136.7, rounded to 137.
        EXPECT_EQ((Pixel{255, 170, 53, 137}), seen(30, 40));
        // All nine samples lie within the square, so its colour comes back unchanged.
        EXPECT_EQ((Pixel{255, 250, 20, 90}), seen(50, 40));
    }
    // A target in the corner moves the kernel: (29, 40) now reads 29 to
    // 31.
    capture(std::string("<feConvolveMatrix ") + kOnes + " targetX='0'/>");
    // The same three columns as for (30, 40) with the centred target, hence the same colour.
    EXPECT_EQ((Pixel{255, 170, 53, 137}), seen(29, 40));
}

TEST_F(ConvolveMatrix, PreserveAlphaKeepsAlphaBitForBit)
{
    const std::vector<unsigned char> input = capture("", kTranslucent);
    const std::vector<unsigned char> output =
        capture(std::string("<feConvolveMatrix preserveAlpha='true' ") + kOnes + "/>",
                kTranslucent);
    ASSERT_EQ(input.size(), output.size());
    bool colourChanged = false;
    for (size_t i = 0; i < input.size(); i += 4) {
        // Byte 0 of each pixel is alpha; the number reported on failure is the pixel's index.
        ASSERT_EQ(input[i], output[i]) << i / 4;
        colourChanged |= input[i + 1] != output[i + 1];
    }
    // Without this, a kernel that was rejected and returned the input as it is would pass too.
    EXPECT_TRUE(colourChanged);
}

TEST_F(ConvolveMatrix, EdgeModesDecideTheSamplesOutsideTheBuffer)
{
    struct EdgeCase {
        const char* mode;
        int edge, corner;
    };
    // With none, an edge pixel keeps 6 of 9 samples, 6 * 255 / 9 = 170, and a corner keeps 4,
    // 113.3 rounded to 113. The other two modes find white for each missing sample.
    for (const EdgeCase& c : {EdgeCase{"none", 170, 113}, EdgeCase{"duplicate", 255, 255},
                              EdgeCase{"wrap", 255, 255}}) {
        SCOPED_TRACE(c.mode);
        capture(std::string("<feFlood flood-color='white'/><feConvolveMatrix ") + kOnes
                + " edgeMode='" + c.mode + "'/>");
        EXPECT_EQ(c.edge, seen(50, 0)[0]);
        EXPECT_EQ(c.edge, seen(0, 50)[0]);
        EXPECT_EQ(c.edge, seen(99, 50)[0]);
        EXPECT_EQ(c.corner, seen(0, 0)[0]);
        EXPECT_EQ(c.corner, seen(99, 99)[0]);
        EXPECT_EQ(255, seen(50, 50)[0]);
        // The first pixel whose 3 x 3 neighbourhood is wholly inside, so the mode must not matter.
        EXPECT_EQ((Pixel{255, 255, 255, 255}), seen(1, 1));
    }
}

// A unit of 2 turns 100 pixels into 50 cells a side, and both pixels of a pair fall into one cell:
// 30.5 / 2 and 31.5 / 2 both round down to 15.
TEST_F(ConvolveMatrix, AKernelUnitOfTwoPixelsWorksInTwoByTwoBlocks)
{
    capture(std::string("<feConvolveMatrix kernelUnitLength='2' ") + kOnes + "/>");
    ASSERT_EQ(100, seenWidth());
    int blocksOfTheEdge = 0;
    for (int y = 0; y < 100; y += 2) {
        for (int x = 0; x < 100; x += 2) {
            const Pixel p = seen(x, y);
            ASSERT_EQ(p, seen(x + 1, y));
            ASSERT_EQ(p, seen(x, y + 1));
            ASSERT_EQ(p, seen(x + 1, y + 1));
            // Counts blocks that are neither plain backdrop nor plain square, which shows that the
            // kernel ran on the grid and did not merely enlarge samples.
            blocksOfTheEdge += p != seen(0, 0) && p != seen(50, 40);
        }
    }
    // The square's left edge mixes in the blocks around it.
    EXPECT_GT(blocksOfTheEdge, 0);
}

// A unit of 0.001 would need about 100000 cells a side. The pass gives up before allocating, the
// probe after it does not run and the page stays white.
TEST_F(ConvolveMatrix, AKernelUnitBeyondOneImageFailsAsOutOfMemory)
{
    capture(std::string("<feConvolveMatrix kernelUnitLength='0.001' ") + kOnes + "/>");
    EXPECT_TRUE(sawOutOfMemory());
    EXPECT_EQ(0, ProbeElement::s_runs);
    EXPECT_TRUE(isWhite(50, 50));
}

TEST_F(ConvolveMatrix, HugeKernelAndBiasValuesStayBytes)
{
    struct HugeCase {
        const char* attributes;
        int value;
    };
    // In the last case five positive and four negative weights leave 3e38, which times 255 and
    // divided by 1e-30 is about 7.65e70: beyond a float, yet finite as a double and held to 255.
    for (const HugeCase& c :
         {HugeCase{"bias='3e38'", 255}, HugeCase{"bias='-3e38'", 0},
          HugeCase{"kernelMatrix='3e38 3e38 3e38 3e38 3e38 3e38 3e38 3e38 3e38' divisor='1'", 255},
          HugeCase{"kernelMatrix='-3e38 -3e38 -3e38 -3e38 -3e38 -3e38 -3e38 -3e38 -3e38' "
                   "divisor='1'",
                   0},
          HugeCase{"kernelMatrix='3e38 -3e38 3e38 -3e38 3e38 -3e38 3e38 -3e38 3e38' "
                   "divisor='1e-30'",
                   255}}) {
        SCOPED_TRACE(c.attributes);
        // The bias cases bring no kernel of their own and get the nine ones; the others must not
        // carry the attribute twice.
        const std::string kernel =
            std::string(c.attributes).find("kernelMatrix") == std::string::npos ? kOnes : "";
        capture(std::string("<feFlood flood-color='white'/><feConvolveMatrix ") + kernel + " "
                + c.attributes + "/>");
        // Makes sure an image arrived before a pixel is read from it.
        ASSERT_EQ(100, seenWidth());
        EXPECT_EQ(c.value, seen(50, 50)[0]);
    }
}

} // namespace
