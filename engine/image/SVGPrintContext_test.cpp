/*
 * Checks how a page is printed as overlapping tiles: first the arithmetic of tile sizes and of the
 * coarse pass, then whole prints. A print test loads a small SVG page into the fixture's document,
 * runs a recording print context over it and compares what the context kept: starts, tiles,
 * progress values and end calls. Options have to be set on the context before print, because the
 * records are filled during that call. The sizes expected from whole prints follow from the same
 * arithmetic the first tests pin down, so a changed limit or overlap shows up in both.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PrintTestSupport.h"
#include "SVGPrintTiling.h"
#include "URLConnection.h"

using printtest::PrintTest;
using printtest::RecordingPrintContext;
using printtest::Tile;
using printtest::unzoomed;

namespace {

// The body goes in unescaped, so it has to be well-formed SVG markup with its own quotes.
std::string page(int width, int height, const std::string& body = "")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width)
           + "\" height=\"" + std::to_string(height) + "\">" + body + "</svg>";
}

::testing::AssertionResult neverFalls(const std::vector<int>& progress)
{
    // Compares neighbours only: equal values pass, and so does a list of fewer than two. The tests
    // check the last value separately.
    for (size_t i = 1; i < progress.size(); ++i)
        if (progress[i] < progress[i - 1] || progress[i] > 100)
            return ::testing::AssertionFailure() << "progress " << progress[i - 1] << " then "
                                                 << progress[i];
    return ::testing::AssertionSuccess();
}

// A context of its own answers, standing for the view a print came from.
class ParentContext : public SVGContextAdapter {
public:
    // These answers differ from those the print context gives alone (ArialMT, 12 and true), so a
    // test can tell which of the two replied.
    XPString getDefaultFontFamily() const override { return XPString("Parent Sans"); }
    float getDefaultFontSize() const override { return 20; }
    bool getDefaultTextAntiAlias() const override { return false; }
    XPString getAbsoluteURL(const XPString& url) const override
    {
        return XPString((std::string("http://parent.example/") + url.c_str()).c_str());
    }
    URLConnection* getData(const XPString& url, URLReceiver*) override
    {
        // Notes the request and opens no connection; the list is how a test sees that the call was
        // passed on.
        asked.push_back(url.c_str());
        return nullptr;
    }
    SVGDocument* getDocument() override { return nullptr; }
    std::vector<std::string> asked;
};

} // namespace

TEST(PrintTiling, TileSizesFollowTheLimitsAndAlwaysMoveOn)
{
    // The first case in numbers: 3000 needs (3000 + 1198) / 1199 = 3 columns, 3000 / 3 + 2 = 1002
    // rounds up to 1004, and the default limit of 720000 pixels leaves 720000 / 1004 = 717 rows.
    struct Case {
        int areaWidth;
        int areaHeight;
        // Initialised in the order split, overlap, width multiplier, height multiplier, area
        // limit. Empty braces keep the defaults: split, 2, 1, 1, and 0 for the built-in limit.
        SVGPrintTileRules rules;
        int width;
        int height;
    } cases[] = {
        // Three columns of 1000 plus the overlap, rounded up to 4.
        {3000, 2000, {}, 1004, 717},
        {1000, 500, {}, 1000, 500},
        {1001, 10, {}, 1004, 10},
        // A multiplier of 3 counts as 12.
        {3000, 10, {true, 2, 3, 1, 0}, 1008, 10},
        // The area limit, rounded down to the height multiplier.
        {100, 100, {true, 2, 1, 8, 1000}, 100, 8},
        // No vertical split: the whole width.
        {3001, 10, {false, 0, 1, 1, 0}, 3001, 10},
        // Limits that would leave no tile still leave overlap + 1.
        {20, 20, {true, 2, 1, 1, 10}, 20, 3},
        {2, 2, {true, 5, 1, 1, 1}, 6, 6},
        {3000, 10, {true, 2, 0, -4, 1}, 1004, 3},
    };
    for (const Case& c : cases) {
        // In the case with limit 1000 and multiplier 8, 1000 / 100 gives 10 rows, cut to 8. With
        // limit 10 and width 20 the division gives 0 rows, and the floor of overlap + 1 makes it
        // 3.
        const SVGTileSize size = SVGComputeTileSize(c.areaWidth, c.areaHeight, c.rules);
        EXPECT_EQ(size.width, c.width) << c.areaWidth << " x " << c.areaHeight;
        EXPECT_EQ(size.height, c.height) << c.areaWidth << " x " << c.areaHeight;
    }
}

TEST(PrintTiling, ThePrePassIsCoarserAtHigherResolutions)
{
    // The factor starts as resolution / 200 + 1, cut to a whole number: 360 gives 2.8, so 2. The
    // area allows up to 4000000 / 1440000 rounded up, which is 3, so 2 stands.
    EXPECT_EQ(SVGComputePrePassFactor(360, 2000, 2000, 0), 2);
    EXPECT_EQ(SVGComputePrePassFactor(150, 2000, 2000, 0), 1);
    // Here the area decides: the resolution alone would give 7, but 3 is enough to fit the pass
    // into its limit.
    EXPECT_EQ(SVGComputePrePassFactor(1200, 2000, 2000, 0), 3);
    // A small area needs no pass however fine the resolution.
    EXPECT_EQ(SVGComputePrePassFactor(1200, 100, 100, 0), 1);
    // A limit of 1000 makes the same small area ask for 10, so the 7 from the resolution is the
    // smaller. The pass is then 16 x 15 = 240 pixels, within the limit.
    EXPECT_EQ(SVGComputePrePassFactor(1200, 100, 100, 1000), 7);
    // A negative resolution gives a value below 1, which ends the calculation at once with no
    // pass.
    EXPECT_EQ(SVGComputePrePassFactor(-5, 2000, 2000, 0), 1);
    // A pass larger than its limit is left out.
    EXPECT_EQ(SVGComputePrePassFactor(360, 20000, 20000, 0), 1);
}

TEST_F(PrintTest, ALargePageIsPrintedInOverlappingTiles)
{
    // The rectangle covers the whole page, and at 96 with no zoom one user unit is one device
    // pixel, so the page's numbers are also the tile numbers.
    ASSERT_TRUE(load(page(3000, 2000, "<rect width=\"3000\" height=\"2000\" fill=\"red\"/>")));
    RecordingPrintContext context(document.get(), 3000, 2000, 96, 96, unzoomed(), 96);
    context.print(false);

    ASSERT_EQ(context.started.size(), 1u);
    // The start is told the tile size first and then the size of the whole area.
    EXPECT_EQ(context.started[0], (std::vector<int>{1004, 717, 3000, 2000}));
    ASSERT_EQ(context.tiles.size(), 9u);
    // The first row of tiles gives the columns and the first column gives the rows, so the grid is
    // checked without relying on the order in which tiles arrive.
    std::vector<int> xs;
    std::vector<int> widths;
    std::vector<int> ys;
    std::vector<int> heights;
    for (const Tile& tile : context.tiles) {
        if (tile.y == 0) {
            xs.push_back(tile.x);
            widths.push_back(tile.width);
        }
        if (tile.x == 0) {
            ys.push_back(tile.y);
            heights.push_back(tile.height);
        }
    }
    // Each step is the tile size less the overlap of 2: 1004 - 2 = 1002 across and 717 - 2 = 715
    // down. The last tiles are cut at the page edge: 3000 - 2004 = 996 and 2000 - 1430 = 570.
    EXPECT_EQ(xs, (std::vector<int>{0, 1002, 2004}));
    EXPECT_EQ(widths, (std::vector<int>{1004, 1004, 996}));
    EXPECT_EQ(ys, (std::vector<int>{0, 715, 1430}));
    EXPECT_EQ(heights, (std::vector<int>{717, 717, 570}));
    EXPECT_EQ(context.endCount, 1);
    EXPECT_TRUE(neverFalls(context.progress));
    EXPECT_EQ(context.progress.back(), 100);
    // One value for each of the nine tiles and the closing 100.
    EXPECT_EQ(context.progress.size(), 10u);
}

TEST_F(PrintTest, TheLoopEndsWhateverTheAreaAndLimits)
{
    // No wider than the overlap: no tile, but the end and 100.
    ASSERT_TRUE(load(page(2, 50)));
    RecordingPrintContext narrow(document.get(), 2, 50, 96, 96, unzoomed(), 96);
    narrow.print(false);
    EXPECT_EQ(narrow.started.size(), 1u);
    EXPECT_TRUE(narrow.tiles.empty());
    EXPECT_EQ(narrow.endCount, 1);
    EXPECT_EQ(narrow.progress, (std::vector<int>{100}));

    // An area limit of 10 pixels still gives tiles that move on.
    ASSERT_TRUE(load(page(20, 20, "<rect width=\"20\" height=\"20\"/>")));
    RecordingPrintContext tiny(document.get(), 20, 20, 96, 96, unzoomed(), 96);
    // Has to be set before print, which works out the tile size from it.
    tiny.maxTileArea = 10;
    tiny.print(false);
    ASSERT_EQ(tiny.started.size(), 1u);
    EXPECT_EQ(tiny.started[0], (std::vector<int>{20, 3, 20, 20}));
    // Tiles of 3 rows overlapping by 2 move on by a single row, so they start at 0 to 17, and the
    // last one ends at 17 + 3 = 20.
    EXPECT_EQ(tiny.tiles.size(), 18u);
    EXPECT_EQ(tiny.tiles.back().y + tiny.tiles.back().height, 20);
    EXPECT_EQ(tiny.endCount, 1);
    EXPECT_TRUE(neverFalls(tiny.progress));
    EXPECT_EQ(tiny.progress.back(), 100);
}

TEST_F(PrintTest, ARefusedTileStopsThePrintWithoutTheLastProgress)
{
    ASSERT_TRUE(load(page(3000, 2000)));
    RecordingPrintContext context(document.get(), 3000, 2000, 96, 96, unzoomed(), 96);
    context.failAtTile = 2;
    context.print(false);
    // The refused tile is itself recorded, which makes two, but only the first one reports
    // progress. The end is still called once, as a started print has to be closed.
    EXPECT_EQ(context.tiles.size(), 2u);
    EXPECT_EQ(context.endCount, 1);
    EXPECT_EQ(context.progress.size(), 1u);
    // A final 100 would tell the caller that the page was finished.
    EXPECT_EQ(std::count(context.progress.begin(), context.progress.end(), 100), 0);

    // A refused start ends it before any tile, without the end.
    RecordingPrintContext refused(document.get(), 3000, 2000, 96, 96, unzoomed(), 96);
    refused.refuseStart = true;
    refused.print(false);
    EXPECT_TRUE(refused.tiles.empty());
    EXPECT_EQ(refused.endCount, 0);
    EXPECT_TRUE(refused.progress.empty());
}

TEST_F(PrintTest, FineResolutionsDrawALowResolutionPassFirst)
{
    // Only a filter needs the pass.
    ASSERT_TRUE(load(page(2000, 2000, "<filter id=\"f\"/>"
                                      "<rect width=\"2000\" height=\"2000\" filter=\"url(#f)\"/>")));

    // Notes the port in use each time the visible rectangle is asked for, which shows the coarse
    // pass even though it never appears among the recorded tiles.
    struct PassWatcher : RecordingPrintContext {
        using RecordingPrintContext::RecordingPrintContext;
        // The drawing asks for the visible rectangle: which port is it on?
        SVGInt16Rect getVisibleRect(float scale) override
        {
            // Asked without a port there is no pass to note, so the call only goes on to the base
            // class.
            if (getPort())
                passes.push_back({getPort()->getPassNumber(), getPort()->getClipRect().right});
            return RecordingPrintContext::getVisibleRect(scale);
        }
        std::vector<std::pair<SVGPort::PassNumber, int>> passes;
    };
    // A resolution of 360 gives factor 2, while the 150 used further down gives 1 and so no pass.
    PassWatcher fine(document.get(), 2000, 2000, 360, 360, unzoomed(), 360);
    fine.print(false);
    ASSERT_FALSE(fine.passes.empty());
    // Factor 2: (2000 + 3) / 2 pixels, rounded up to 4.
    EXPECT_EQ(fine.passes.front(), std::make_pair(SVGPort::kPrePass, 1004));
    // 2000 splits into 2 columns of 1004, and 717 rows stepping by 715 need 3 rows of tiles: 2 x 3
    // = 6.
    ASSERT_EQ(fine.tiles.size(), 6u);
    for (const Tile& tile : fine.tiles)
        EXPECT_EQ(tile.pass, SVGPort::kTilePass);
    // 100 / (2 x 2 + 1) once the pass is done.
    EXPECT_EQ(fine.progress.front(), 20);
    EXPECT_TRUE(neverFalls(fine.progress));

    PassWatcher coarse(document.get(), 2000, 2000, 150, 150, unzoomed(), 150);
    coarse.print(false);
    ASSERT_FALSE(coarse.passes.empty());
    for (const auto& pass : coarse.passes)
        EXPECT_EQ(pass.first, SVGPort::kNoPass);
    for (const Tile& tile : coarse.tiles)
        EXPECT_EQ(tile.pass, SVGPort::kNoPass);
    // The first tile's share alone: 717 rows of 2000, half of them done.
    EXPECT_EQ(coarse.progress.front(), 17);

    // The same size and resolution as the first print, but with no filter, so the missing pass can
    // only come from the content.
    ASSERT_TRUE(load(page(2000, 2000, "<rect width=\"2000\" height=\"2000\"/>")));
    PassWatcher unfiltered(document.get(), 2000, 2000, 360, 360, unzoomed(), 360);
    unfiltered.print(false);
    for (const Tile& tile : unfiltered.tiles)
        EXPECT_EQ(tile.pass, SVGPort::kNoPass);
}

TEST_F(PrintTest, RowsRunBottomToTopWhenAsked)
{
    // Red above blue: the colour at each end of the column tells which way the rows run.
    ASSERT_TRUE(load(page(10, 10, "<rect width=\"10\" height=\"5\" fill=\"red\"/>"
                                  "<rect y=\"5\" width=\"10\" height=\"5\" fill=\"blue\"/>")));
    const std::vector<int> red = {255, 0, 0, 255};
    const std::vector<int> blue = {0, 0, 255, 255};
    for (const bool topDown : {true, false}) {
        RecordingPrintContext context(document.get(), 10, 10, 96, 96, unzoomed(), 96);
        context.setTopDown(topDown);
        context.keepColumn = true;
        context.print(false);
        ASSERT_EQ(context.tiles.size(), 1u);
        const Tile& tile = context.tiles[0];
        // Checked before front and back are read, since those need a column that is not empty.
        ASSERT_EQ(tile.firstColumn.size(), 10u);
        EXPECT_EQ(tile.firstColumn.front(), topDown ? red : blue) << topDown;
        EXPECT_EQ(tile.firstColumn.back(), topDown ? blue : red) << topDown;
    }
}

TEST_F(PrintTest, OneLayoutForAllTilesDrawsWhatALayoutPerTileDraws)
{
    ASSERT_TRUE(load(page(40, 40, "<circle cx=\"20\" cy=\"20\" r=\"15\" fill=\"blue\" "
                                  "stroke=\"red\" stroke-width=\"3\"/>")));
    // Indexed by the bool: 0 holds the print with a layout per tile, 1 the print with a single
    // layout.
    std::vector<Tile> tiles[2];
    for (const bool single : {false, true}) {
        RecordingPrintContext context(document.get(), 40, 40, 96, 96, unzoomed(), 96);
        context.setSingleLayout(single);
        // 400 / 40 gives tiles of 10 rows that step by 8, starting at 0, 8, 16, 24 and 32: five
        // tiles, so the shared layout is used across several tile borders.
        context.maxTileArea = 400;
        context.keepColumn = true;
        context.print(false);
        tiles[single] = context.tiles;
    }
    ASSERT_EQ(tiles[0].size(), 5u);
    ASSERT_EQ(tiles[1].size(), tiles[0].size());
    for (size_t i = 0; i < tiles[0].size(); ++i)
        EXPECT_EQ(tiles[1][i].bytes, tiles[0][i].bytes) << "tile " << i;
}

TEST_F(PrintTest, AViewsZoomStateScalesAndMovesThePage)
{
    // The view shows 50 x 50 view pixels from (10, 5): a page of 100 x 100
    // device pixels scales them by 2, and the view's corner is the page's.
    ASSERT_TRUE(load(page(100, 100, "<rect x=\"10\" y=\"5\" width=\"10\" height=\"10\" fill=\"red\"/>")));
    ZoomAndPanInfo zoom;
    zoom.originX = 10;
    zoom.originY = 5;
    zoom.viewWidth = 50;
    zoom.viewHeight = 50;
    zoom.scale = 1;
    zoom.fullScreen = false;
    RecordingPrintContext context(document.get(), 100, 100, 96, 96, zoom, 96);
    context.keepColumn = true;
    context.print(false);
    ASSERT_EQ(context.tiles.size(), 1u);
    // The rectangle's corner (10, 5) is the view's corner, so its 10 units become the device rows
    // 0 to 19 at scale 2. Row 20, at the edge itself, is not checked.
    const std::vector<std::vector<int>>& column = context.tiles[0].firstColumn;
    ASSERT_EQ(column.size(), 100u);
    const std::vector<int> red = {255, 0, 0, 255};
    const std::vector<int> white = {255, 255, 255, 255};
    EXPECT_EQ(column[0], red);
    EXPECT_EQ(column[19], red);
    EXPECT_EQ(column[21], white);
}

TEST_F(PrintTest, TighteningPrintsOnlyWhatIsDrawnWithAMargin)
{
    // With nothing drawn the tightened area is empty, and the print ends before its start, so no
    // end is due either.
    ASSERT_TRUE(load(page(100, 100)));
    RecordingPrintContext empty(document.get(), 100, 100, 96, 96, unzoomed(), 96);
    empty.setTighten(true);
    empty.print(false);
    EXPECT_TRUE(empty.started.empty());
    EXPECT_TRUE(empty.tiles.empty());
    EXPECT_EQ(empty.endCount, 0);

    ASSERT_TRUE(load(page(100, 100, "<rect x=\"40\" y=\"30\" width=\"10\" height=\"10\"/>")));
    for (const bool topDown : {true, false}) {
        RecordingPrintContext tight(document.get(), 100, 100, 96, 96, unzoomed(), 96);
        tight.setTighten(true);
        tight.setTopDown(topDown);
        tight.print(false);
        ASSERT_EQ(tight.started.size(), 1u);
        // The 10 drawn pixels and a margin of one on each side make 12, and the left edge moves
        // from 40 to 39.
        EXPECT_EQ(tight.started[0][2], 12) << topDown;
        EXPECT_EQ(tight.started[0][3], 12) << topDown;
        ASSERT_EQ(tight.tiles.size(), 1u);
        EXPECT_EQ(tight.tiles[0].x, 39);
        // Counted from the bottom edge when the rows run upwards.
        EXPECT_EQ(tight.tiles[0].y, topDown ? 29 : 59);
    }
}

TEST_F(PrintTest, TransparentTilesAreClearedAndFramedPagesFilled)
{
    // The left half stays empty, so the first column shows the bare background: zero in all four
    // channels when transparent, opaque white otherwise.
    ASSERT_TRUE(load(page(10, 10, "<rect x=\"5\" width=\"5\" height=\"10\" fill=\"blue\"/>")));
    for (const bool transparent : {true, false}) {
        RecordingPrintContext context(document.get(), 10, 10, 96, 96, unzoomed(), 96);
        context.transparent = transparent;
        context.keepColumn = true;
        context.print(false);
        ASSERT_EQ(context.tiles.size(), 1u);
        const std::vector<int> expected =
            transparent ? std::vector<int>{0, 0, 0, 0} : std::vector<int>{255, 255, 255, 255};
        EXPECT_EQ(context.tiles[0].firstColumn.front(), expected) << transparent;
    }
}

TEST_F(PrintTest, TheDocumentHasItsOwnContextBackAfterThePrint)
{
    ASSERT_TRUE(load(page(10, 10)));
    RecordingPrintContext context(document.get(), 10, 10, 96, 96, unzoomed(), 96);
    context.print(false);
    // Noted during the print: the document has to ask the print context then, and the host again
    // afterwards.
    EXPECT_EQ(context.documentContextWhilePrinting, &context);
    EXPECT_EQ(document->getSVGContext(), &host);
    EXPECT_EQ(context.getDocument(), document.get());
}

TEST_F(PrintTest, AnswersComeFromTheParentWhenThereIsOne)
{
    ASSERT_TRUE(load(page(10, 10)));
    // The 300s differ from the closing 96 on purpose: getResolution answers with the 96.
    RecordingPrintContext context(document.get(), 10, 10, 300, 300, unzoomed(), 96);
    EXPECT_STREQ(context.getDefaultFontFamily().c_str(), "ArialMT");
    EXPECT_EQ(context.getDefaultFontSize(), 12);
    EXPECT_TRUE(context.getDefaultTextAntiAlias());
    EXPECT_STREQ(context.getMediaType().c_str(), "print");
    EXPECT_EQ(context.getResolution(), 96);
    EXPECT_TRUE(context.isFullScreen());
    EXPECT_STREQ(context.getAbsoluteURL(XPString("a.png")).c_str(), "a.png");
    EXPECT_EQ(context.getData(XPString("http://x.example/a.png"), nullptr), nullptr);
    // Without a parent the request ends in the print context and does not fall through to the
    // document's host.
    EXPECT_TRUE(host.requests.empty());

    ParentContext parent;
    context.setParentContext(&parent);
    EXPECT_STREQ(context.getDefaultFontFamily().c_str(), "Parent Sans");
    EXPECT_EQ(context.getDefaultFontSize(), 20);
    EXPECT_FALSE(context.getDefaultTextAntiAlias());
    // The media type stays with the print context, parent or not, so print style rules still
    // apply.
    EXPECT_STREQ(context.getMediaType().c_str(), "print");
    EXPECT_STREQ(context.getAbsoluteURL(XPString("a.png")).c_str(), "http://parent.example/a.png");
    context.getData(XPString("http://x.example/a.png"), nullptr);
    EXPECT_EQ(parent.asked, (std::vector<std::string>{"http://x.example/a.png"}));
}
