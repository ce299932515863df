// feGaussianBlur in documents: what leaves the input as it is, one
// direction only, opaque centres, alpha-only inputs and unread channels,
// a view that cuts the region, deviations far beyond the view, and lines
// shared among workers.
#include <gtest/gtest.h>

#include "FilterTestSupport.h"
#include "SVGDrawfeGaussianBlurElement.h"

namespace {

using filtertest::FilterDrawingTest;
using filtertest::Pixel;
using filtertest::ProbeElement;

// The probe (feOffset here) reads the blur's result in sRGB.
std::string blurThenProbe(const std::string& blur, const std::string& shape)
{
    return "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' height='100'>"
           "<feGaussianBlur color-interpolation-filters='sRGB' "
           + blur + "/><feOffset color-interpolation-filters='sRGB'/></filter>" + shape;
}

const char kSquare[] = "<rect x='20' y='20' width='60' height='60' fill='red' filter='url(#f)'/>";

TEST_F(FilterDrawingTest, NoPositiveDeviationLeavesTheInputEvenOutsideTheSubregion)
{
    for (const char* deviation : {"stdDeviation='0'", "stdDeviation='-1'", "stdDeviation='0 -2'",
                                  ""}) {
        drawDocument(blurThenProbe(std::string(deviation) + " width='50'", kSquare));
        EXPECT_EQ((Pixel{255, 255, 0, 0}), ProbeElement::seenAt(70, 50)) << deviation;
        EXPECT_EQ((Pixel{255, 255, 0, 0}), ProbeElement::seenAt(20, 20)) << deviation;
    }
    // A blur clears outside its subregion.
    drawDocument(blurThenProbe("stdDeviation='3' width='50'", kSquare));
    EXPECT_EQ((Pixel{0, 0, 0, 0}), ProbeElement::seenAt(70, 50));
}

TEST_F(FilterDrawingTest, ADirectionWithoutDeviationIsLeftAsItIs)
{
    struct Case {
        const char* deviation;
        bool acrossRows, acrossColumns;
    };
    for (const Case& c : {Case{"stdDeviation='0 5'", false, true},
                          Case{"stdDeviation='5 0'", true, false},
                          Case{"stdDeviation='-3 1.5'", false, true},
                          Case{"stdDeviation='5'", true, true}}) {
        drawDocument(blurThenProbe(c.deviation, kSquare));
        // Along the middle row: sharp unless rows are blurred.
        const Pixel outsideLeft = ProbeElement::seenAt(19, 50);
        const Pixel insideLeft = ProbeElement::seenAt(20, 50);
        EXPECT_EQ(c.acrossRows, outsideLeft[0] > 0) << c.deviation;
        EXPECT_EQ(c.acrossRows, insideLeft[0] < 255) << c.deviation;
        // Down the middle column: sharp unless columns are blurred.
        EXPECT_EQ(c.acrossColumns, ProbeElement::seenAt(50, 19)[0] > 0) << c.deviation;
        EXPECT_EQ(c.acrossColumns, ProbeElement::seenAt(50, 20)[0] < 255) << c.deviation;
    }
}

TEST_F(FilterDrawingTest, AnOpaqueWhiteSquareKeepsAnOpaqueWhiteCentre)
{
    for (const char* deviation : {"stdDeviation='1.5'", "stdDeviation='5'"}) {
        drawDocument(blurThenProbe(deviation, "<rect x='20' y='20' width='60' height='60' "
                                              "fill='white' filter='url(#f)'/>"));
        EXPECT_EQ((Pixel{255, 255, 255, 255}), ProbeElement::seenAt(50, 50)) << deviation;
        // The edge is blurred.
        const Pixel edge = ProbeElement::seenAt(20, 50);
        EXPECT_GT(edge[0], 0) << deviation;
        EXPECT_LT(edge[0], 255) << deviation;
    }
}

TEST_F(FilterDrawingTest, ABlurredSourceAlphaKeepsItsColoursAtZero)
{
    drawDocument(blurThenProbe("in='SourceAlpha' stdDeviation='4'", kSquare));
    bool sawPartialAlpha = false;
    for (int y = 0; y < 100; y += 3) {
        for (int x = 0; x < 100; x += 3) {
            const Pixel p = ProbeElement::seenAt(x, y);
            ASSERT_EQ(0, p[1] | p[2] | p[3]) << x << ", " << y;
            sawPartialAlpha |= p[0] > 0 && p[0] < 255;
        }
    }
    EXPECT_TRUE(sawPartialAlpha);
}

// A probe whose consumers read only alpha, so that it asks its input for
// alpha alone.
class AlphaReadingProbe : public ProbeElement {
public:
    using ProbeElement::ProbeElement;
    XPNode* cloneNodeShallow() const override { return new AlphaReadingProbe(*this); }
    void setChannelReferences(int) override
    {
        SVGDrawfeNodeOneInputElement::setChannelReferences(kAlpha);
    }
};

TEST_F(FilterDrawingTest, ChannelsNoConsumerReadsAreNotBlurred)
{
    SVGRegisterElementMaker(SVGElementClassId::SVGDrawfeOffsetElement,
                            [](const SVGElementArguments& a) -> SVGElementImpl* {
                                return new AlphaReadingProbe(a);
                            });
    drawDocument(blurThenProbe("stdDeviation='3'", kSquare));
    // Alpha spreads beyond the square; red, premultiplied 0 there, stays 0.
    const Pixel outside = ProbeElement::seenAt(18, 50);
    EXPECT_GT(outside[0], 0);
    EXPECT_EQ(0, outside[1]);
    // Inside, red stays full while alpha falls.
    const Pixel inside = ProbeElement::seenAt(20, 50);
    EXPECT_LT(inside[0], 255);
    EXPECT_EQ(255, inside[1]);
}

TEST_F(FilterDrawingTest, ABlurHalfOutOfViewMatchesTheSameBlurInView)
{
    // The same square once at 60 (half out of the view) and once at 10;
    // the view cuts the first region, whose blur must still read what lies
    // beyond the view.
    for (const char* deviation : {"1.5", "10"}) {
        std::vector<std::array<int, 4>> cut, whole;
        for (int at : {60, 10}) {
            const std::string position = std::to_string(at);
            drawDocument("<filter id='f' x='-0.5' y='-0.5' width='2' height='2'>"
                         "<feGaussianBlur stdDeviation='" + std::string(deviation)
                         + "'/></filter><rect x='" + position + "' y='" + position
                         + "' width='60' height='60' fill='red' filter='url(#f)'/>");
            auto& seen = at == 60 ? cut : whole;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    seen.push_back(this->at(at + x, at + y));
        }
        EXPECT_EQ(whole, cut) << deviation;
        // The blur reaches into the compared area.
        EXPECT_NE(whole.front(), whole.back());
    }
}

// However many workers share the lines (unevenly too), every line comes out
// as one worker blurs it: kernels and boxes, one direction or both.
TEST_F(FilterDrawingTest, WorkersSharingTheLinesBlurAsOneDoes)
{
    const std::string shapes = "<g filter='url(#f)'><rect x='20' y='30' width='50' height='20' fill='red'/>"
                               "<circle cx='60' cy='60' r='25' fill='blue' fill-opacity='0.6'/></g>";
    for (const char* deviation : {"1.5", "6", "40", "0 9", "3 25"}) {
        std::vector<unsigned char> alone;
        for (int workers : {1, 3, 4, 7}) {
            SVGDrawfeGaussianBlurElement::setWorkersForTesting(workers);
            drawDocument(blurThenProbe(std::string("stdDeviation='") + deviation + "'", shapes));
            if (workers == 1)
                alone = ProbeElement::s_seen;
            else
                EXPECT_TRUE(ProbeElement::s_seen == alone) << deviation << " with " << workers << " workers";
        }
        EXPECT_FALSE(alone.empty());
        // Every case blurs the columns: the rect's red reaches above its top.
        EXPECT_GT(ProbeElement::seenAt(40, 28)[0], 0) << deviation;
    }
    SVGDrawfeGaussianBlurElement::setWorkersForTesting(0);
}

TEST_F(FilterDrawingTest, HugeDeviationsStayWithinTheLinesAndBuffersOfTheView)
{
    // Room for a few 100 x 100 buffers and lines, far less than a kernel
    // of five deviations.
    CFilterMemory::setPoolLimitForTesting(300000);
    for (const char* deviation : {"1e6", "1e20 1e20", "1e20 0", "3e38"}) {
        drawDocument(blurThenProbe(std::string("stdDeviation='") + deviation + "'", kSquare));
        EXPECT_FALSE(sawOutOfMemory()) << deviation;
        EXPECT_EQ((Pixel{0, 0, 0, 0}), ProbeElement::seenAt(50, 50)) << deviation;
        EXPECT_TRUE(isWhite(50, 50)) << deviation;
    }
}

} // namespace
