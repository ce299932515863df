// feTile: whole-pixel tiles repeated with the input subregion's phase,
// fractional edges merged into one seam pixel, what an empty tile leaves,
// and tiles at the buffer's edges read nothing beyond it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "FilterTestSupport.h"

namespace {

using filtertest::FilterDrawingTest;
using filtertest::Pixel;
using filtertest::ProbeElement;

// One-pixel columns of different colours and alphas over the view, each
// row band a little different, so that every pixel of a tile is told
// apart.
std::string stripes()
{
    std::string body = "<g filter='url(#f)'>";
    for (int x = 0; x < 100; ++x) {
        body += "<rect x='" + std::to_string(x) + "' y='0' width='1' height='100' fill='rgb("
                + std::to_string((x * 37) % 256) + "," + std::to_string((x * 91) % 256) + ","
                + std::to_string((x * 13) % 256) + ")' fill-opacity='0.4'/>";
    }
    for (int y = 0; y < 100; y += 3)
        body += "<rect x='0' y='" + std::to_string(y) + "' width='100' height='1' fill='white'/>";
    return body + "</g>";
}

// The stripes through a probe (feOffset here) that sets the tile (the
// input subregion), then the tile, then the probe that reads the result.
std::string tiled(const std::string& tile, bool withTile = true)
{
    return "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' height='100'>"
           "<feOffset color-interpolation-filters='sRGB' result='t' "
           + tile + "/>"
           + (withTile ? "<feTile in='t' color-interpolation-filters='sRGB'/>" : "")
           + "<feOffset color-interpolation-filters='sRGB'/></filter>" + stripes();
}

int wrap(int value, int start, int period)
{
    return start + (((value - start) % period) + period) % period;
}

TEST_F(FilterDrawingTest, AWholePixelTileRepeatsWithThePhaseOfTheInputSubregion)
{
    drawDocument(tiled("x='13' y='27' width='10' height='10'"));
    const std::vector<unsigned char> seen = ProbeElement::s_seen;
    drawDocument(tiled("", false));
    const std::vector<unsigned char> original = ProbeElement::s_seen;
    ASSERT_EQ(seen.size(), original.size());
    ProbeElement::s_seen = seen;
    int differences = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const size_t from = (size_t(wrap(y, 27, 10)) * 100 + size_t(wrap(x, 13, 10))) * 4;
            const Pixel expected = {original[from], original[from + 1], original[from + 2],
                                    original[from + 3]};
            differences += ProbeElement::seenAt(x, y) != expected;
        }
    }
    EXPECT_EQ(0, differences);
}

TEST_F(FilterDrawingTest, AnEmptyTileLeavesTheInputAsItIs)
{
    drawDocument(tiled("", false));
    const std::vector<unsigned char> original = ProbeElement::s_seen;
    for (const char* tile : {"width='0'", "height='0'", "x='200'", "width='-5'"}) {
        drawDocument(tiled(tile));
        EXPECT_EQ(original, ProbeElement::s_seen) << tile;
    }
}

TEST_F(FilterDrawingTest, HalfCoveredEdgeColumnsMergeAndRepeatEveryFivePixels)
{
    drawDocument(tiled("", false));
    const Pixel ten = ProbeElement::seenAt(10, 11);
    const Pixel fifteen = ProbeElement::seenAt(15, 11);
    drawDocument(tiled("x='10.5' y='10' width='5' height='10'"));
    Pixel merged = {ten[0] + fifteen[0], 0, 0, 0};
    for (int c = 1; c < 4; ++c)
        merged[size_t(c)] = int(0.5 * ten[size_t(c)] + 0.5 * fifteen[size_t(c)] + 0.5);
    EXPECT_EQ(merged, ProbeElement::seenAt(10, 11));
    EXPECT_EQ(merged, ProbeElement::seenAt(15, 11));
    for (int x = 0; x + 5 < 100; ++x)
        EXPECT_EQ(ProbeElement::seenAt(x, 11), ProbeElement::seenAt(x + 5, 11)) << x;
}

TEST_F(FilterDrawingTest, AHalfCoveredLastColumnMixesTheFirstTwoIntoTheNext)
{
    drawDocument(tiled("", false));
    const Pixel ten = ProbeElement::seenAt(10, 11);
    const Pixel eleven = ProbeElement::seenAt(11, 11);
    drawDocument(tiled("x='10' y='10' width='4.5' height='10'"));
    EXPECT_EQ(ten, ProbeElement::seenAt(10, 11));
    Pixel mean;
    for (size_t c = 0; c < 4; ++c)
        mean[c] = int(0.5 * ten[c] + 0.5 * eleven[c] + 0.5);
    EXPECT_EQ(mean, ProbeElement::seenAt(15, 11));
}

TEST_F(FilterDrawingTest, NarrowTilesAtTheBuffersEdgesStayInsideIt)
{
    // Run under the address sanitizer: every seam and repetition reads
    // inside the buffer.
    for (const char* size : {"0.5", "1", "1.5", "2.5"}) {
        const double side = std::stod(size);
        for (double at : {0.0, 100 - side, 50.0}) {
            const std::string x = std::to_string(at);
            drawDocument(tiled("x='" + x + "' y='" + x + "' width='" + size + "' height='" + size
                               + "'"));
            EXPECT_FALSE(sawOutOfMemory()) << size << " at " << at;
            EXPECT_EQ(100, ProbeElement::s_width);
        }
    }
    drawDocument(tiled("", false));
    const std::vector<unsigned char> original = ProbeElement::s_seen;
    drawDocument(tiled("x='0' y='0' width='100' height='100'"));
    EXPECT_EQ(original, ProbeElement::s_seen);
}

TEST_F(FilterDrawingTest, HugeAndUnboundedInputSubregionsAreClippedToThePass)
{
    // Run under the undefined-behaviour sanitizer: subregions near the
    // float range, scaled past it into infinities whose sum is NaN, are
    // clipped to the pass or skipped, never turned into integers or bytes.
    const char* tiles[] = {
        "x='-1e19' y='-1e19' width='2e19' height='2e19'",
        "x='1e19' y='1e19' width='1e19' height='1e19'",
        "x='-1e19' y='-1e19' width='1e19' height='1e19'",
        "x='-3e38' y='-3e38' width='3e38' height='3e38'",
        "x='3e38' y='-3e38' width='3e38' height='3e38'",
    };
    // Ten pixels of region either way; the second scale makes the
    // subregions' pixels overflow the float range.
    const std::pair<const char*, const char*> scales[] = {{"1", "10"}, {"1e19", "1e-18"}};
    for (const auto& [scale, side] : scales) {
        for (const char* tile : tiles) {
            // The subregion on the tile's input, then on the tile itself.
            for (const bool onInput : {true, false}) {
                const std::string input = onInput ? tile : "";
                const std::string own = onInput ? "" : tile;
                drawDocument("<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='"
                             + std::string(side) + "' height='" + side
                             + "'><feOffset result='t' " + input + "/><feTile in='t' " + own
                             + "/><feOffset/></filter><g transform='scale(" + scale
                             + ")'><rect width='" + side + "' height='" + side
                             + "' fill='red' filter='url(#f)'/></g>");
                EXPECT_FALSE(sawOutOfMemory()) << tile << " at scale " << scale;
                EXPECT_EQ(2, ProbeElement::s_runs) << tile << " at scale " << scale;
                ProbeElement::s_runs = 0;
            }
        }
    }
}

} // namespace
