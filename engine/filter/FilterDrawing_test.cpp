// Elements drawn through filters of floods: the region and its pixels,
// what draws nothing, opacity applied once, filterRes and the size limits,
// regions far larger than the view, and the layout a filter reports.
#include <gtest/gtest.h>

#include "FilterTestSupport.h"
#include "SVGDrawFilterElement.h"

namespace {

using filtertest::FilterDrawingTest;
using filtertest::ProbeElement;
using rendertest::near;
using rendertest::Rgba;

// Without x, y, width or height the region is the element's box grown by a tenth of its size on
// each side, and a flood without a subregion fills it all.
const char kRedFlood[] = "<filter id='f'><feFlood flood-color='red'/></filter>";

TEST_F(FilterDrawingTest, AFloodFillsTheDefaultRegionAroundTheBox)
{
    drawDocument(std::string(kRedFlood)
                 + "<rect id='r' width='10' height='10' fill='blue' filter='url(#f)'/>");
    EXPECT_TRUE(isRed(5, 5));
    // The box 0 to 10 grows to -1 to 11, so pixel 10, outside the rect, is red and pixel 11 is the
    // first white one.
    EXPECT_TRUE(isRed(10, 5));
    EXPECT_TRUE(isRed(0, 0));
    EXPECT_TRUE(isWhite(11, 5));
    EXPECT_TRUE(isWhite(5, 11));
    const SVGLayout layout = byId("r")->getLayout();
    // The layout is not cut at the view: it starts at -1, not at 0.
    rendertest::expectRect(layout.rect, -1, -1, 11, 11);
    EXPECT_EQ(3, layout.status);
    EXPECT_FALSE(sawOutOfMemory());
}

TEST_F(FilterDrawingTest, NoPrimitivesOrNoRegionDrawNothing)
{
    for (const char* filter : {"<filter id='f'/>",
                               "<filter id='f' width='0'><feFlood flood-color='red'/></filter>",
                               "<filter id='f' height='-1'><feFlood flood-color='red'/></filter>"}) {
        drawDocument(std::string(filter)
                     + "<rect width='10' height='10' fill='blue' filter='url(#f)'/>");
        // White, not blue: an element whose filter has no primitives or an empty region is not
        // drawn unfiltered instead.
        EXPECT_TRUE(isWhite(5, 5)) << filter;
        EXPECT_FALSE(sawOutOfMemory()) << filter;
    }
}

TEST_F(FilterDrawingTest, TheElementsOpacityIsAppliedOnceToTheResult)
{
    drawDocument(std::string(kRedFlood)
                 + "<rect width='10' height='10' opacity='0.5' filter='url(#f)'/>");
    // Half red over white leaves 127.5 in green and blue, hence the tolerance of 1. Applying the
    // opacity twice would leave a quarter of red and about 191.
    EXPECT_TRUE(near(at(5, 5), Rgba{255, 128, 128, 255}, 1));
}

TEST_F(FilterDrawingTest, FloodOpacityGivesTheAlphaByte)
{
    drawDocument("<filter id='f'><feFlood flood-color='red' flood-opacity='0.5'/>"
                 "<feOffset color-interpolation-filters='sRGB'/></filter>"
                 "<rect width='10' height='10' filter='url(#f)'/>");
    // 0.5 x 255 = 127.5 is cut to 127. Red's bytes of 255 and 0 are the same in linearRGB, so
    // setting sRGB on the feOffset alone is enough.
    EXPECT_EQ((filtertest::Pixel{127, 255, 0, 0}), ProbeElement::seenAt(3, 3));
}

TEST_F(FilterDrawingTest, FilterResolutionSetsThePixelsOfTheRegion)
{
    const std::string region =
        "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' height='100'";
    const std::string flood = "><feFlood flood-color='red' width='35'/></filter>"
                              "<rect width='10' height='10' filter='url(#f)'/>";
    drawDocument(region + " filterRes='10 10'" + flood);
    // With 10 pixels for 100 units, the flood's edge at 35 falls inside the filter pixel from 30
    // to 40. Point 25 is fully covered; at 35 the test asks only that it is not pure red. Without
    // filterRes the edge is sharp.
    EXPECT_TRUE(isRed(25, 50));
    EXPECT_FALSE(isRed(35, 50));
    drawDocument(region + flood);
    EXPECT_TRUE(isRed(34, 50));
    EXPECT_TRUE(isWhite(35, 50));
}

TEST_F(FilterDrawingTest, ResolutionsBeyondTheLimitsShowOutOfMemoryAndDrawNothing)
{
    const std::string region =
        "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' height='100' ";
    const std::string flood = "><feFlood flood-color='red'/></filter>"
                              "<rect width='10' height='10' filter='url(#f)'/>";
    drawDocument(region + "filterRes='3000 3000'" + flood);
    EXPECT_TRUE(isRed(50, 50));
    EXPECT_FALSE(sawOutOfMemory());
    // 3000 x 3000 = 9,000,000 pixels is accepted above, while one more row is refused. 20001 x 1
    // has few pixels but too long a side, so the sides are limited too; 1e20 is beyond a 64-bit
    // integer.
    for (const char* res : {"filterRes='3000 3001'", "filterRes='20001 1'", "filterRes='1e20 1e20'"}) {
        // A status left from the round before would make sawOutOfMemory true whatever this round
        // did.
        m_shapes.context.statuses.clear();
        drawDocument(region + res + flood);
        EXPECT_TRUE(isWhite(50, 50)) << res;
        EXPECT_TRUE(sawOutOfMemory()) << res;
    }
}

TEST_F(FilterDrawingTest, AHugeRegionIsComputedOnlyWhereItIsSeen)
{
    drawDocument("<filter id='f' filterUnits='userSpaceOnUse' x='-5000000' y='0' width='10000000' "
                 "height='100'><feFlood flood-color='red'/></filter>"
                 "<rect width='10' height='10' filter='url(#f)'/>");
    EXPECT_TRUE(isRed(1, 50));
    EXPECT_TRUE(isRed(98, 50));
    EXPECT_FALSE(sawOutOfMemory());
    // The intermediate image is about the view's size.
    EXPECT_LT(m_port->imageBudget().peakBytes(), uint64_t(4 * 110 * 110));
}

TEST_F(FilterDrawingTest, AnElementHalfOffScreenComputesOnlyTheVisiblePart)
{
    // The region is 76 to 124 both ways, so (70, 70) lies outside it while (99, 99) must still be
    // filled.
    drawDocument(std::string(kRedFlood)
                 + "<rect x='80' y='80' width='40' height='40' filter='url(#f)'/>");
    EXPECT_TRUE(isRed(90, 90));
    EXPECT_TRUE(isRed(99, 99));
    EXPECT_TRUE(isWhite(70, 70));
}

TEST_F(FilterDrawingTest, PrimitiveSubregionsAreInUserSpaceOrPercentagesOfTheRegion)
{
    // The region starts at 20 and is 200 wide: x = 10% starts at 40.
    drawDocument("<filter id='f' filterUnits='userSpaceOnUse' x='20' y='0' width='200' "
                 "height='100'><feFlood flood-color='red' x='10%'/></filter>"
                 "<rect width='10' height='10' filter='url(#f)'/>");
    // 20 + 10% of 200 = 40, so 39 is inside the region but left of the flood. Leaving out the
    // region's start would put the edge at 20.
    EXPECT_TRUE(isWhite(39, 50));
    EXPECT_TRUE(isRed(40, 50));
}

TEST_F(FilterDrawingTest, ABoundingBoxEquivalentFilterBlendsInsteadOfFiltering)
{
    drawDocument("<filter id='m' xmlns:k='http://www.kelvo.com/svg10-extensions' "
                 "k:equivalentFilter='multiply'><feFlood flood-color='red'/></filter>"
                 "<rect id='r' width='10' height='10' fill='blue' filter='url(#m)'/>");
    SVGElementImpl* rect = byId("r");
    // The element reports a blending mode in place of a filter, so no flood is drawn and no
    // intermediate image is charged to the budget.
    EXPECT_EQ(nullptr, rect->getFilterElement(nullptr));
    EXPECT_EQ(1, int(rect->getBlendingMode(nullptr)));
    EXPECT_EQ(0u, m_port->imageBudget().peakBytes());
    EXPECT_FALSE(isRed(5, 5));
}

// A region reaching past the view's left and top edges is cut there; the
// result must land where the uncut region would have put it, whatever the
// scale between user units and device pixels and with a filterRes of its
// own.
TEST_F(FilterDrawingTest, ARegionCutAtTheViewsEdgesKeepsItsResultInPlace)
{
    struct Case {
        int scale;
        int regionOrigin;
        const char* resolution;
    };
    // Origin 0 cuts nothing at the left and top and serves as the comparison; -20 at scale 2 loses
    // 40 device pixels there. A filterRes of 100 gives one filter pixel per user unit, two device
    // pixels wide at scale 2.
    const Case cases[] = {{1, 0, ""},    {1, -10, ""},   {1, -20, ""},
                          {2, 0, ""},    {2, -10, ""},   {2, -20, ""},
                          {2, 0, "100"}, {2, -10, "100"}, {2, -20, "100"}};
    for (const Case& c : cases) {
        const std::string origin = std::to_string(c.regionOrigin);
        const std::string resolution =
            *c.resolution ? std::string(" filterRes='") + c.resolution + "'" : std::string();
        drawDocument("<filter id='f' filterUnits='userSpaceOnUse' x='" + origin + "' y='"
                     + origin + "' width='100' height='100'" + resolution
                     + "><feOffset/></filter><g transform='scale(" + std::to_string(c.scale)
                     + ")'><rect x='10' y='10' width='30' height='30' fill='red' "
                       "filter='url(#f)'/></g>");
        SCOPED_TRACE("scale " + std::to_string(c.scale) + ", region at " + origin
                     + ", filterRes '" + c.resolution + "'");
        const int first = 10 * c.scale;
        const int last = 40 * c.scale - 1;
        const int across = 30;
        // A pixel is checked on either side of all four edges, so a shift of one device pixel in
        // any direction fails.
        EXPECT_TRUE(isWhite(first - 1, across));
        EXPECT_TRUE(isRed(first, across));
        EXPECT_TRUE(isRed(last, across));
        EXPECT_TRUE(isWhite(last + 1, across));
        EXPECT_TRUE(isWhite(across, first - 1));
        EXPECT_TRUE(isRed(across, first));
        EXPECT_TRUE(isRed(across, last));
        EXPECT_TRUE(isWhite(across, last + 1));
    }
}

} // namespace
