// The tiling renderer as a host drives it: tiles that fit the host's one
// buffer and cover what is drawn (or the whole page), bands, the pixel
// formats, a sink that stops the render, missing pieces, and a document
// on screen that the render leaves alone.
#include "SVGTilingRendererImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewAnimationTestSupport.h"

namespace {

using viewtest::HostCall;

// One tileReady as the sink saw it.
struct Tile {
    // The position and size are in page pixels; rowBytes is the distance in bytes between the
    // starts of two rows in the buffer.
    long x, y, width, height, rowBytes;
    std::string format;
    // The test's own copy of the bytes, needed because the tiles of a render share one buffer and
    // overwrite each other there.
    std::string pixels;

    // Takes the recorded arguments by position. The at() calls throw when one is missing, so an
    // incomplete call fails the test instead of reading past the record.
    explicit Tile(const HostCall& call)
        : x(call.numbers.at(0)), y(call.numbers.at(1)), width(call.numbers.at(2)),
          height(call.numbers.at(3)), rowBytes(call.numbers.at(4)), format(call.texts.at(0)),
          pixels(call.binaries.at(0))
    {
    }
    // The bytes of the pixel at page position (px, py).
    std::vector<int> pixel(long px, long py) const
    {
        // The formats read here have one letter a byte: 3 bytes for "RGB", 4 for "BGRA".
        const long bytes = long(format.size());
        // For an "RGB" tile at (10, 20) with 300 bytes a row, page pixel (12, 21) is at 1 * 300 +
        // 2 * 3 = 306. The position must lie inside the tile.
        const size_t at = size_t((py - y) * rowBytes + (px - x) * bytes);
        std::vector<int> values;
        for (long i = 0; i < bytes; ++i)
            values.push_back(static_cast<unsigned char>(pixels.at(at + size_t(i))));
        // The cast to unsigned char above matters where char is signed: a full channel would
        // otherwise read as -1 instead of 255.
        return values;
    }
    bool contains(long px, long py) const
    {
        // The right and bottom edges are outside, so a pixel on the border of two adjoining tiles
        // belongs to one of them.
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// A host whose sink accepts a set number of tiles, together with the renderers a test makes.
// Render and progress both read the host's call record, which render empties first, so they
// describe the latest render.
class TilingRendererTest : public viewtest::AnimatedViewTest {
protected:
    void SetUp() override
    {
        AnimatedViewTest::SetUp();
        // Answers true for the first m_tilesAccepted tiles of the test and false from then on. The
        // count runs on over several renders.
        host->answer("tileReady", [this](const HostCall&, SOMVariant_s* result) {
            result->type = kSOMTypeBoolean;
            result->value.b = ++m_tilesAnswered <= m_tilesAccepted;
        });
    }
    void TearDown() override
    {
        // The renderers go before the base class takes its fixture down, because each holds a
        // reference on its view.
        for (SVGTilingRendererImpl* renderer : m_renderers)
            SOMRelease(renderer);
        AnimatedViewTest::TearDown();
    }

    // A started 100 x 100 view of the body.
    SVGScriptableRenderer* viewOf(const std::string& body)
    {
        SVGScriptableRenderer* view = makeListenedView(nullptr, 100, 100);
        load(view, body);
        return view;
    }
    SVGTilingRendererImpl* rendererOf(SVGScriptableRenderer* view)
    {
        auto* renderer = static_cast<SVGTilingRendererImpl*>(view->createTilingRenderer(false));
        // The test's own reference, given back in TearDown. A renderer deletes itself when its
        // last holder lets go, so it must be held while the test uses it.
        SOMAddRef(renderer);
        m_renderers.push_back(renderer);
        return renderer;
    }
    TileSink* sink() { return host->make<TileSink>(viewtest::kTileSink); }

    // Renders into a buffer of `bytes` bytes; the tiles the sink got.
    std::vector<Tile> render(SVGTilingRendererImpl* renderer, size_t bytes)
    {
        // 0xAB is neither 0 nor 255, so a byte that the render left untouched cannot pass for the
        // red or white the tests expect.
        std::vector<unsigned char> buffer(bytes, 0xAB);
        host->calls.clear();
        renderer->render(SOMBinary_s{buffer.data(), uint32_t(buffer.size())}, sink());
        std::vector<Tile> tiles;
        for (const HostCall& call : host->callsOf("tileReady"))
            tiles.emplace_back(call);
        return tiles;
    }
    std::vector<long> progress() const
    {
        std::vector<long> reports;
        for (const HostCall& call : host->callsOf("reportProgress"))
            reports.push_back(call.numbers.at(0));
        return reports;
    }

    // Far more tiles than these renders produce, so the sink refuses none unless a test lowers the
    // number.
    int m_tilesAccepted = 1000000;
    int m_tilesAnswered = 0;

private:
    std::vector<SVGTilingRendererImpl*> m_renderers;
};

const char kRedSquare[] = "<rect x='10' y='10' width='80' height='80' fill='red'/>";

// Whether every pixel of the rectangle lies in some tile, checked on a
// grid fine enough for tile edges on any pixel.
bool covered(const std::vector<Tile>& tiles, long left, long top, long right, long bottom)
{
    // The right and bottom bounds are exclusive, as in Tile::contains. Tiles may overlap: one that
    // holds the pixel is enough.
    for (long y = top; y < bottom; ++y) {
        for (long x = left; x < right; ++x) {
            bool inside = false;
            for (const Tile& tile : tiles)
                inside = inside || tile.contains(x, y);
            if (!inside)
                return false;
        }
    }
    return true;
}

TEST_F(TilingRendererTest, AttributesStartFromTheViewAndReadBackAsStored)
{
    SVGScriptableRenderer* view = makeListenedView(nullptr, 120, 80);
    SVGTilingRendererImpl* renderer = rendererOf(view);
    // These defaults come from the renderer's constructor; the width, height and zoom below come
    // from the 120 x 80 view.
    EXPECT_EQ(0, renderer->getOverlap());
    EXPECT_STREQ("RGB", renderer->getFormat().c_str());
    EXPECT_EQ(0u, renderer->getFlags());
    EXPECT_STREQ("white", renderer->getBackground().c_str());
    EXPECT_STREQ("print", renderer->getMediaType().c_str());
    EXPECT_EQ(360.0f, renderer->getXRes());
    EXPECT_EQ(360.0f, renderer->getYRes());
    EXPECT_EQ(120, renderer->getWidth());
    EXPECT_EQ(80, renderer->getHeight());
    EXPECT_EQ(4, renderer->getTileWidthMultiple());
    EXPECT_EQ(1, renderer->getTileHeightMultiple());
    EXPECT_EQ(120, renderer->getZoom().viewWidth);
    EXPECT_EQ(80, renderer->getZoom().viewHeight);

    // Each value differs from its default, so a setter that stored nothing would show.
    renderer->setOverlap(7);
    renderer->setBackground(XPString("black"));
    renderer->setTileWidthMultiple(16);
    renderer->setTileHeightMultiple(3);
    EXPECT_EQ(7, renderer->getOverlap());
    EXPECT_STREQ("black", renderer->getBackground().c_str());
    EXPECT_EQ(16, renderer->getTileWidthMultiple());
    EXPECT_EQ(3, renderer->getTileHeightMultiple());
}

TEST_F(TilingRendererTest, TilesFitTheBufferAndCoverTheDrawnArea)
{
    SVGTilingRendererImpl* renderer = rendererOf(viewOf(kRedSquare));
    // 20 device pixels a user unit: the square spans 200 to 1800 both ways.
    renderer->setWidth(3000);
    // The 100 x 100 view would fit the page 30 times across and 20 times down, and the smaller
    // factor applies: 10 * 20 = 200 and 90 * 20 = 1800.
    renderer->setHeight(2000);
    // Room for 720000 pixels of 3 bytes. The square alone has 1600 * 1600 = 2560000, so it takes
    // several tiles.
    const std::vector<Tile> tiles = render(renderer, 3 * 720000);
    ASSERT_GT(tiles.size(), 1u);
    for (const Tile& tile : tiles) {
        EXPECT_LE(tile.width * tile.height, 720000) << tile.x << "," << tile.y;
        EXPECT_EQ("RGB", tile.format);
        // The sink is handed the host's whole buffer with every tile, not just the part that the
        // tile fills.
        EXPECT_EQ(size_t(3 * 720000), tile.pixels.size());
        EXPECT_GE(tile.rowBytes, tile.width * 3);
        // The row length is set once, when the tile port is made, so a narrower tile at the edge
        // keeps the row length of a full one.
        EXPECT_EQ(tiles[0].rowBytes, tile.rowBytes);
        // Only the drawn part, with a pixel of margin.
        EXPECT_GE(tile.x, 198);
        EXPECT_GE(tile.y, 198);
        EXPECT_LE(tile.x + tile.width, 1802);
        EXPECT_LE(tile.y + tile.height, 1802);
        // Every tile is red inside the square.
        const long cx = tile.x + tile.width / 2;
        const long cy = tile.y + tile.height / 2;
        // Centres within 10 pixels of the square's edge are left out, as the colour there may be
        // mixed with the background.
        if (cx > 210 && cx < 1790 && cy > 210 && cy < 1790) {
            EXPECT_EQ((std::vector<int>{255, 0, 0}), tile.pixel(cx, cy));
        }
    }
    EXPECT_TRUE(covered(tiles, 200, 200, 1800, 1800));
    ASSERT_FALSE(progress().empty());
    // The last report of a completed print is 100; a print that the sink stops must not reach it.
    EXPECT_EQ(100, progress().back());
}

TEST_F(TilingRendererTest, BandsAreAsWideAsThePage)
{
    SVGTilingRendererImpl* renderer = rendererOf(viewOf(kRedSquare));
    renderer->setWidth(300);
    renderer->setHeight(300);
    // The flag makes canSplitVertically answer false, so a tile may not be narrower than the page.
    renderer->setFlags(SVGTilingRendererImpl::BANDS_ONLY_NOT_TILES);
    // Room for 40 rows at a time.
    const std::vector<Tile> tiles = render(renderer, 3 * 300 * 40);
    // 12000 pixels at a width of 300 make 40 rows, so the 300 rows of the page need at least 8
    // bands.
    ASSERT_GT(tiles.size(), 1u);
    for (const Tile& tile : tiles) {
        EXPECT_EQ(0, tile.x);
        EXPECT_EQ(300, tile.width);
        EXPECT_LE(tile.height, 40);
    }
    // At 3 pixels a unit the square spans 30 to 270, yet the bands are expected to cover the page
    // from edge to edge.
    EXPECT_TRUE(covered(tiles, 0, 0, 300, 300));
}

TEST_F(TilingRendererTest, CompleteCoverageSendsTheWholePage)
{
    SVGTilingRendererImpl* renderer = rendererOf(viewOf("<rect width='5' height='5' fill='red'/>"));
    renderer->setWidth(200);
    renderer->setHeight(200);
    const std::vector<Tile> drawnOnly = render(renderer, 3 * 720000);
    ASSERT_EQ(1u, drawnOnly.size());
    // At 2 pixels a unit the rectangle is 10 pixels wide; 14 leaves room for a margin of 2 on
    // either side.
    EXPECT_LE(drawnOnly[0].width, 14);

    // The same renderer serves again: render copies the settings when it starts, so a change
    // applies from the next render on.
    renderer->setFlags(SVGTilingRendererImpl::COMPLETE_COVERAGE);
    const std::vector<Tile> whole = render(renderer, 3 * 720000);
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(covered(whole, 0, 0, 200, 200));
    // White outside what is drawn.
    EXPECT_EQ((std::vector<int>{255, 255, 255}), whole[0].pixel(150, 150));
}

TEST_F(TilingRendererTest, ASinkAnsweringFalseStopsWithoutTheFinalProgress)
{
    SVGTilingRendererImpl* renderer = rendererOf(viewOf(kRedSquare));
    renderer->setWidth(3000);
    renderer->setHeight(2000);
    // The first tile makes the count 1, which is more than 0, so it is refused at once.
    m_tilesAccepted = 0;
    const std::vector<Tile> tiles = render(renderer, 3 * 720000);
    EXPECT_EQ(1u, tiles.size());
    // The sink hears nothing after the refused tile.
    bool refused = false;
    // Goes through the calls in the order the host received them. The check comes before the
    // update of refused, so the refused tile itself does not count as a later call.
    for (const HostCall& call : host->calls) {
        if (refused) {
            EXPECT_TRUE(call.method != "tileReady" && call.method != "reportProgress") << call.method;
        }
        refused = refused || call.method == "tileReady";
    }
}

TEST_F(TilingRendererTest, PixelFormatsFollowTheirLetters)
{
    struct Case {
        const char* format;
        std::vector<int> red;
    };
    const Case cases[] = {
        {"RGB", {255, 0, 0}},
        {"BGR", {0, 0, 255}},
        {"BGRA", {0, 0, 255, 255}},
        // Alpha without blue first is the library's alpha-first layout.
        {"ARGB", {255, 255, 0, 0}},
    };
    SVGTilingRendererImpl* renderer = rendererOf(viewOf(kRedSquare));
    for (const Case& c : cases) {
        renderer->setFormat(XPString(c.format));
        // The page keeps the view's 100 x 100 size, one pixel a unit, so one tile is enough and
        // (50, 50) is the middle of the square.
        const std::vector<Tile> tiles = render(renderer, 4 * 200 * 200);
        ASSERT_EQ(1u, tiles.size()) << c.format;
        EXPECT_EQ(c.format, tiles[0].format);
        // Rows are a whole tile wide, which may be more than the area.
        const long bytes = long(std::string(c.format).size());
        EXPECT_GE(tiles[0].rowBytes, tiles[0].width * bytes);
        // Rows hold a whole number of pixels, without padding bytes of another length at their
        // end.
        EXPECT_EQ(0, tiles[0].rowBytes % bytes);
        EXPECT_EQ(c.red, tiles[0].pixel(50, 50)) << c.format;
    }
    // "XRGB": a padding byte first, then the colour.
    renderer->setFormat(XPString("XRGB"));
    const std::vector<Tile> tiles = render(renderer, 4 * 200 * 200);
    ASSERT_EQ(1u, tiles.size());
    const std::vector<int> padded = tiles[0].pixel(50, 50);
    // The first byte is skipped, because the test makes no claim about the value of the padding.
    EXPECT_EQ((std::vector<int>{255, 0, 0}), std::vector<int>(padded.begin() + 1, padded.end()));
}

TEST_F(TilingRendererTest, NothingIsCalledWithoutEverythingARenderNeeds)
{
    std::vector<unsigned char> buffer(3 * 720000);
    const SOMBinary_s bytes{buffer.data(), uint32_t(buffer.size())};

    SVGScriptableRenderer* empty = makeListenedView(nullptr, 100, 100);
    // From here on the record is not emptied again, so the single check at the end covers all the
    // renders of this test. They call the renderer directly, as the fixture's render would clear
    // the record.
    host->calls.clear();
    // This view has no document loaded, so render returns before it looks at the buffer.
    rendererOf(empty)->render(bytes, sink());

    SVGTilingRendererImpl* renderer = rendererOf(viewOf(kRedSquare));
    renderer->render(bytes, nullptr);
    renderer->render(SOMBinary_s{nullptr, uint32_t(buffer.size())}, sink());
    // No letters, too few and too many: none of these is a format the renderer can draw into, and
    // the attribute itself accepts them without complaint.
    for (const char* format : {"", "RG", "RGBAX"}) {
        renderer->setFormat(XPString(format));
        renderer->render(bytes, sink());
    }
    // A buffer of less than a pixel, and one smaller than the least tile.
    renderer->setFormat(XPString("RGB"));
    renderer->render(SOMBinary_s{buffer.data(), 2}, sink());
    // 30 bytes are 10 pixels, which passes render's own check for one pixel, so this case goes on
    // to the print itself and must end there without a tile.
    renderer->render(SOMBinary_s{buffer.data(), 30}, sink());
    EXPECT_TRUE(host->callsOf("tileReady").empty());
}

TEST_F(TilingRendererTest, ASinkMayLetGoOfTheRendererAndTheViewDuringTheRender)
{
    // Held by nothing but this test and the renderer.
    auto* view = new SVGScriptableRenderer();
    SOMAddRef(view);
    view->setClientRect(100, 100);
    load(view, kRedSquare);
    auto* renderer = static_cast<SVGTilingRendererImpl*>(view->createTilingRenderer(false));
    // This renderer stays out of m_renderers: the sink gives back the test's reference during the
    // render, and TearDown would release it a second time.
    SOMAddRef(renderer);
    renderer->setWidth(3000);
    renderer->setHeight(2000);
    // Takes the place of the answer given in SetUp. The first tile drops the renderer, which gives
    // back its reference on the view, and then the test's own reference on the view; what keeps
    // the view alive afterwards is the reference that render took for the call.
    host->answer("tileReady", [&](const HostCall&, SOMVariant_s* result) {
        if (renderer) {
            SOMRelease(renderer);
            // Marks the release as done, so that later tiles do not repeat it.
            renderer = nullptr;
            SOMRelease(view);
        }
        result->type = kSOMTypeBoolean;
        result->value.b = 1;
    });
    std::vector<unsigned char> buffer(3 * 720000);
    host->calls.clear();
    // A second pointer for the call, because the answer sets renderer to null while the render is
    // running.
    SVGTilingRendererImpl* running = renderer;
    running->render(SOMBinary_s{buffer.data(), uint32_t(buffer.size())}, sink());
    EXPECT_EQ(nullptr, renderer);
    // More than one tile shows that the render went on after both references were dropped.
    EXPECT_GT(host->callsOf("tileReady").size(), 1u);
}

TEST_F(TilingRendererTest, RenderingLeavesTheAnimatedDocumentOnScreenAlone)
{
    SVGScriptableRenderer* view =
        viewOf("<rect x='0' y='10' width='10' height='10' fill='red'>"
               "<animate attributeName='x' from='0' to='90' dur='1s' fill='freeze'/></rect>");
    // Stops the animation part of the way, since at its start or its frozen end a clock that was
    // disturbed might leave the picture the same.
    runAt(view, view->getUpdateAction().getScheduledTime() + 400);
    SVGDrawDocument* shown = view->getDrawDocument();
    const long clock = view->getAnimationClockTime();
    std::vector<unsigned char> before(100 * 100 * 4);
    std::vector<unsigned char> after(100 * 100 * 4);
    const unsigned long flags = SVGScriptableRenderer::RENDER_ERASE | SVGScriptableRenderer::RENDER_VIEW;
    // 100 pixels of 4 bytes make the row length of 400. The picture after the render is taken with
    // the same arguments, so the two can be compared byte by byte.
    view->renderTo(0, 0, 100, 100, 400, XPString("BGRA"), SOMBinary_s{before.data(), uint32_t(before.size())},
                   flags);

    SVGTilingRendererImpl* renderer = rendererOf(view);
    renderer->setWidth(400);
    renderer->setHeight(400);
    // Makes sure that tiles were really drawn; otherwise the comparisons below would prove
    // nothing.
    EXPECT_FALSE(render(renderer, 3 * 720000).empty());

    // The view must still show the same document object, since the render works on a copy that it
    // destroys when it ends.
    EXPECT_EQ(shown, view->getDrawDocument());
    EXPECT_EQ(clock, view->getAnimationClockTime());
    view->renderTo(0, 0, 100, 100, 400, XPString("BGRA"), SOMBinary_s{after.data(), uint32_t(after.size())},
                   flags);
    EXPECT_TRUE(before == after);
}

} // namespace
