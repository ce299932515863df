// Printing a filtered page in tiles: each filter's result is computed once
// for the print, in the first tile it reaches into, and replayed in the
// others, which come out as a print in one tile draws them. It needs the
// filter and the image layer (the print context), which sit beside each
// other, so it lives above them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "PrintTestSupport.h"

namespace {

using filtertest::ProbeElement;
using printtest::RecordingPrintContext;
using printtest::Tile;
using printtest::unzoomed;

const int kSide = 200;

class PrintedFilterTest : public printtest::PrintTest {
protected:
    PrintedFilterTest()
    {
        SVGRegisterFilterElementMakers();
        SVGRegisterElementMaker(SVGElementClassId::SVGDrawfeOffsetElement,
                                [](const SVGElementArguments& a) -> SVGElementImpl* {
                                    return new ProbeElement(a);
                                });
    }
    ~PrintedFilterTest() override { SVGUnregisterFilterElementMakers(); }

    // Prints the page in tiles of at most `maxTileArea` pixels (0: the
    // default, one tile here); the page's pixels as the tiles left them,
    // and the tiles in `count`.
    std::vector<uint8_t> print(unsigned maxTileArea, size_t& count)
    {
        RecordingPrintContext context(document.get(), kSide, kSide, 96, 96, unzoomed(), 96);
        context.maxTileArea = maxTileArea;
        context.keepColumn = true;
        context.transparent = true;
        context.print(false);
        count = context.tiles.size();
        std::vector<uint8_t> page(size_t(kSide) * kSide * 4, 0);
        for (const Tile& tile : context.tiles) {
            const size_t row = size_t(tile.width) * 4;
            for (int y = 0; y < tile.height; ++y) {
                std::copy(tile.bytes.begin() + std::ptrdiff_t(row * size_t(y)),
                          tile.bytes.begin() + std::ptrdiff_t(row * size_t(y + 1)),
                          page.begin()
                              + std::ptrdiff_t((size_t(tile.y + y) * kSide + size_t(tile.x)) * 4));
            }
        }
        return page;
    }
};

TEST_F(PrintedFilterTest, EachFilterIsComputedOncePerPrintWhateverTheTiles)
{
    // Two elements through one filter, each reaching over many tiles.
    ASSERT_TRUE(load("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200'>"
                     "<filter id='f'><feGaussianBlur stdDeviation='3'/><feOffset dx='4'/>"
                     "</filter>"
                     "<rect x='20' y='20' width='70' height='160' fill='red' filter='url(#f)'/>"
                     "<rect x='110' y='20' width='70' height='160' fill='blue' "
                     "filter='url(#f)'/></svg>"));
    size_t oneTile = 0;
    ProbeElement::s_runs = 0;
    const std::vector<uint8_t> whole = print(0, oneTile);
    EXPECT_EQ(1u, oneTile);
    EXPECT_EQ(2, ProbeElement::s_runs);

    size_t tiles = 0;
    ProbeElement::s_runs = 0;
    const std::vector<uint8_t> tiled = print(kSide * 16, tiles);
    EXPECT_GT(tiles, 10u);
    EXPECT_EQ(2, ProbeElement::s_runs);
    EXPECT_TRUE(whole == tiled);
    // Drawn: red in the first element, blue in the second.
    EXPECT_GT(whole[(size_t(100) * kSide + 55) * 4 + 1], 200);
    EXPECT_GT(whole[(size_t(100) * kSide + 145) * 4 + 3], 200);

    // The next print computes them again: nothing is kept past a print.
    ProbeElement::s_runs = 0;
    print(kSide * 16, tiles);
    EXPECT_EQ(2, ProbeElement::s_runs);
}

} // namespace
