// Drawing into the host's pixels: erase, background, the document, the
// byte orders and the options that change the pixels afterwards, and
// buffers that do not fit their description.
#include "SVGScriptableRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SVGViewClock.h"
#include "ViewTestSupport.h"

namespace {

const unsigned long kEraseAndView = SVGScriptableRenderer::RENDER_ERASE | SVGScriptableRenderer::RENDER_VIEW;

// Host pixels: `width` x `height` of the format, with spare bytes after
// each row.
struct Buffer {
    Buffer(const char* f, long w, long h, unsigned char fill = 0xAB)
        : format(f), width(w), height(h), bytesPerPixel(long(std::strlen(f))),
          bytesPerRow(w * bytesPerPixel + 3), bytes(size_t(bytesPerRow * h), fill)
    {
    }
    std::vector<int> pixel(long x, long y) const
    {
        const unsigned char* at = &bytes[size_t(y * bytesPerRow + x * bytesPerPixel)];
        return std::vector<int>(at, at + bytesPerPixel);
    }
    SOMBinary_s binary() { return SOMBinary_s{bytes.data(), uint32_t(bytes.size())}; }
    void render(SVGScriptableRenderer* view, unsigned long flags)
    {
        view->renderTo(0, 0, width, height, bytesPerRow, XPString(format), binary(), flags);
    }

    const char* format;
    long width;
    long height;
    long bytesPerPixel;
    long bytesPerRow;
    std::vector<unsigned char> bytes;
};

class RenderToTest : public viewtest::ViewTest {
protected:
    // A started view of a red square from (10, 10) to (30, 30).
    SVGScriptableRenderer* redSquare(const char* fill = "red", const char* opacity = "1")
    {
        SVGScriptableRenderer* view = makeListenedView();
        load(view, std::string("<rect x='10' y='10' width='20' height='20' fill='") + fill + "' fill-opacity='"
                       + opacity + "'/>");
        return view;
    }
};

TEST_F(RenderToTest, ARedSquareOnAClearedBufferWithAlpha)
{
    SVGScriptableRenderer* view = redSquare();
    Buffer buffer("BGRA", 40, 40);
    buffer.render(view, kEraseAndView);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), buffer.pixel(5, 5));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), buffer.pixel(35, 35));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), buffer.pixel(15, 15));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), buffer.pixel(29, 29));
    // The spare bytes after each row are the host's.
    EXPECT_EQ(0xAB, buffer.bytes[size_t(buffer.bytesPerRow - 1)]);
}

TEST_F(RenderToTest, WithoutAlphaTheEraseIsWhite)
{
    SVGScriptableRenderer* view = redSquare();
    Buffer erased("XRGB", 40, 40);
    erased.render(view, SVGScriptableRenderer::RENDER_ERASE);
    EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), erased.pixel(15, 15));
    EXPECT_EQ((std::vector<int>{255, 255, 255, 255}), erased.pixel(39, 39));

    Buffer drawn("BGR", 40, 40);
    drawn.render(view, kEraseAndView);
    EXPECT_EQ((std::vector<int>{255, 255, 255}), drawn.pixel(5, 5));
    EXPECT_EQ((std::vector<int>{0, 0, 255}), drawn.pixel(15, 15));
}

TEST_F(RenderToTest, AnEmptyRectangleChangesNothing)
{
    SVGScriptableRenderer* view = redSquare();
    Buffer buffer("BGRA", 40, 40);
    const std::vector<unsigned char> before = buffer.bytes;
    view->renderTo(0, 0, 0, 40, buffer.bytesPerRow, XPString("BGRA"), buffer.binary(), kEraseAndView);
    view->renderTo(0, 0, 40, 0, buffer.bytesPerRow, XPString("BGRA"), buffer.binary(), kEraseAndView);
    view->renderTo(0, 0, 40, 40, buffer.bytesPerRow, XPString(""), buffer.binary(), kEraseAndView);
    EXPECT_EQ(before, buffer.bytes);
    // Nor is anything drawn without a document.
    SVGScriptableRenderer* empty = makeListenedView();
    buffer.render(empty, kEraseAndView);
    EXPECT_EQ(before, buffer.bytes);
}

TEST_F(RenderToTest, AnOpaqueBackgroundIsPaintedUnderTheDocument)
{
    SVGScriptableRenderer* view = redSquare();
    view->setBackgroundARGB(0xFF00FF00);
    Buffer buffer("BGRX", 40, 40);
    buffer.render(view, kEraseAndView);
    const std::vector<int> outside = buffer.pixel(5, 5);
    EXPECT_EQ((std::vector<int>{0, 255, 0}), std::vector<int>(outside.begin(), outside.begin() + 3));
    const std::vector<int> inside = buffer.pixel(20, 20);
    EXPECT_EQ((std::vector<int>{0, 0, 255}), std::vector<int>(inside.begin(), inside.begin() + 3));
}

TEST_F(RenderToTest, PremultiplyAndAlphaFlipChangeThePixelsAfterDrawing)
{
    SVGScriptableRenderer* view = redSquare("rgb(200,0,0)", "0.50196");
    Buffer plain("BGRA", 40, 40);
    plain.render(view, kEraseAndView);
    const std::vector<int> straight = plain.pixel(20, 20);
    EXPECT_EQ(128, straight[3]);
    EXPECT_NEAR(200, straight[2], 1);

    view->setRenderingOptions(SVGScriptableRenderer::RENDOPT_PREMULTIPLY);
    Buffer premultiplied("BGRA", 40, 40);
    premultiplied.render(view, kEraseAndView);
    const int c = straight[2] * straight[3] + 128;
    EXPECT_EQ((std::vector<int>{0, 0, (c + (c >> 8)) >> 8, 128}), premultiplied.pixel(20, 20));
    if (straight[2] == 200) {
        EXPECT_EQ(100, premultiplied.pixel(20, 20)[2]);
    }

    view->setRenderingOptions(SVGScriptableRenderer::RENDOPT_ALPHA_FLIP);
    Buffer flipped("ARGB", 40, 40);
    flipped.render(view, kEraseAndView);
    EXPECT_EQ(255 - 128, flipped.pixel(20, 20)[0]);
    EXPECT_EQ(255, flipped.pixel(5, 5)[0]);
}

TEST_F(RenderToTest, TheMonitorOptionConvertsOnlyWhenTheRootAsksForQuality)
{
    for (const char* rendering : {"optimizeQuality", "optimizeSpeed"}) {
        SVGScriptableRenderer* view = makeListenedView();
        load(view, "<rect x='10' y='10' width='20' height='20' fill='red'/>", true,
             std::string("color-rendering='") + rendering + "'");
        view->setRenderingOptions(SVGScriptableRenderer::RENDOPT_USE_MONITOR_COLORSPACE);
        Buffer buffer("BGRA", 40, 40);
        buffer.render(view, kEraseAndView);
        // The display profile is sRGB here: red stays red.
        const std::vector<int> inside = buffer.pixel(20, 20);
        EXPECT_LE(inside[0], 2) << rendering;
        EXPECT_GE(inside[2], 253) << rendering;
        EXPECT_EQ(255, inside[3]) << rendering;
        EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), buffer.pixel(5, 5)) << rendering;
    }
}

TEST_F(RenderToTest, ABufferThatDoesNotFitItsDescriptionIsLeftAlone)
{
    SVGScriptableRenderer* view = redSquare();
    // A five-letter format.
    Buffer five("BGRAX", 20, 20);
    std::vector<unsigned char> before = five.bytes;
    five.render(view, kEraseAndView);
    EXPECT_EQ(before, five.bytes);

    // Rows closer together than a row of pixels.
    Buffer narrow("BGRA", 20, 20);
    before = narrow.bytes;
    view->renderTo(0, 0, 20, 20, 20 * 4 - 1, XPString("BGRA"), narrow.binary(), kEraseAndView);
    EXPECT_EQ(before, narrow.bytes);
    view->renderTo(0, 0, 20, 20, -4, XPString("BGRA"), narrow.binary(), kEraseAndView);
    EXPECT_EQ(before, narrow.bytes);

    // A block one byte shorter than the last row needs (exactly as long
    // as it says, so a write past it would be seen).
    const long bytesPerRow = 20 * 4 + 3;
    std::vector<unsigned char> shortBlock(size_t(19 * bytesPerRow + 20 * 4 - 1), 0xAB);
    before = shortBlock;
    view->renderTo(0, 0, 20, 20, bytesPerRow, XPString("BGRA"),
                   SOMBinary_s{shortBlock.data(), uint32_t(shortBlock.size())}, kEraseAndView);
    EXPECT_EQ(before, shortBlock);
    // Exactly long enough is drawn.
    shortBlock.push_back(0xAB);
    view->renderTo(0, 0, 20, 20, bytesPerRow, XPString("BGRA"),
                   SOMBinary_s{shortBlock.data(), uint32_t(shortBlock.size())}, kEraseAndView);
    EXPECT_EQ(255, shortBlock[size_t(19 * bytesPerRow + 19 * 4 + 3)]);
}

// A clock that moves on 50 ms each time it is read.
uint64_t movingClock()
{
    return viewtest::TestClock::now() += 50;
}

// A hundred red squares of 10 x 10, the first top left, the last bottom
// right.
std::string hundredSquares()
{
    std::string body;
    for (int i = 0; i < 100; ++i)
        body += "<rect x='" + std::to_string(i % 10 * 10) + "' y='" + std::to_string(i / 10 * 10)
                + "' width='10' height='10' fill='red'/>";
    return body;
}

TEST_F(RenderToTest, ADrawingGivesWayToACloseRequestAndTheNextUpdateDrawsItsAreaWhole)
{
    SVGScriptableRenderer* view = makeListenedView();
    load(view, hundredSquares());
    bool closing = true;
    int asked = 0;
    host->answerCloseRequests(closing, asked);
    view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
    view->processActionQueue();
    const std::vector<int> red{0, 0, 255, 255};
    const std::vector<int> clear{0, 0, 0, 0};

    // The host is asked once the poll interval has passed (four looks at
    // the clock, one every few squares), and the squares after that are
    // left out.
    SVGViewClock::setSource(&movingClock);
    Buffer stopped("BGRA", 100, 100);
    asked = 0;
    stopped.render(view, kEraseAndView);
    SVGViewClock::setSource(&viewtest::TestClock::read);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(red, stopped.pixel(5, 5));
    EXPECT_EQ(clear, stopped.pixel(95, 95));
    EXPECT_TRUE(view->getUpdateAction().isScheduled());

    // The next update has the listeners draw the area again; then nothing
    // is left out. A short drawing never asks.
    closing = false;
    asked = 0;
    host->calls.clear();
    view->reportDirtyAreas();
    const std::vector<viewtest::HostCall> drawn = host->callsOf("viewChanged");
    ASSERT_EQ(1u, drawn.size());
    EXPECT_EQ((std::vector<long>{0, 0, 100, 100}), drawn[0].numbers);
    Buffer whole("BGRA", 100, 100);
    whole.render(view, kEraseAndView);
    EXPECT_EQ(0, asked);
    for (long y = 5; y < 100; y += 10) {
        for (long x = 5; x < 100; x += 10)
            EXPECT_EQ(red, whole.pixel(x, y)) << x << "," << y;
    }
}

// A host that draws each area it is told of into its buffer, keeping a
// copy of the buffer each time it is told to show an area while it draws.
struct DrawingHost {
    DrawingHost(viewtest::RecordingHost& host, SVGScriptableRenderer* view, const char* format)
        : buffer(format, 100, 100)
    {
        host.answer("viewChanged", [this, view](const viewtest::HostCall&, SOMVariant_s*) {
            drawing = true;
            buffer.render(view, kEraseAndView);
            drawing = false;
        });
        host.answer("areaChanged", [this](const viewtest::HostCall& call, SOMVariant_s*) {
            if (!drawing) {
                ++shownWhole;
                return;
            }
            EXPECT_EQ((std::vector<long>{0, 0, 100, 100}), call.numbers);
            shownHalfDone.push_back(buffer);
        });
    }
    Buffer buffer;
    bool drawing = false;
    std::vector<Buffer> shownHalfDone;
    int shownWhole = 0;
};

// One update of the whole view while the clock moves on 50 ms each time it
// is read.
void updateWhileTheClockMoves(SVGScriptableRenderer* view)
{
    view->getChangedAreas().entireVisibleAreaChanged();
    SVGViewClock::setSource(&movingClock);
    view->reportDirtyAreas();
    SVGViewClock::setSource(&viewtest::TestClock::read);
}

TEST_F(RenderToTest, ALongDrawingShowsWhatItHasDrawnSoFarAndEndsWithTheWholePicture)
{
    SVGScriptableRenderer* view = makeListenedView();
    load(view, hundredSquares());
    Buffer unsliced("BGRA", 100, 100);
    unsliced.render(view, kEraseAndView);

    DrawingHost drawer(*host, view, "BGRA");
    updateWhileTheClockMoves(view);
    // The look every 16 squares that passes the interval shows the area
    // as far as it is drawn: the first squares, not the last.
    ASSERT_FALSE(drawer.shownHalfDone.empty());
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), drawer.shownHalfDone[0].pixel(5, 5));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), drawer.shownHalfDone[0].pixel(95, 95));
    // The update then copies the area drawn whole, the same picture as a
    // drawing in one go.
    EXPECT_EQ(1, drawer.shownWhole);
    EXPECT_TRUE(drawer.buffer.bytes == unsliced.bytes);

    // A drawing that takes no time shows nothing before it ends.
    drawer.shownHalfDone.clear();
    view->getChangedAreas().entireVisibleAreaChanged();
    view->reportDirtyAreas();
    EXPECT_TRUE(drawer.shownHalfDone.empty());
}

TEST_F(RenderToTest, ADrawingIsNotShownHalfDoneWhenItsPixelsChangeAfterItOrNoUpdateCopiesIt)
{
    struct Case {
        const char* what;
        float mediaOpacity;
        unsigned long options;
    };
    const Case cases[] = {
        {"under media opacity the drawing reaches the buffer at its end", 0.5f, 0},
        {"flipped alpha is turned at the end", 1, SVGScriptableRenderer::RENDOPT_ALPHA_FLIP},
        {"premultiplied colours are made at the end", 1, SVGScriptableRenderer::RENDOPT_PREMULTIPLY},
    };
    SVGScriptableRenderer* view = makeListenedView();
    load(view, hundredSquares());
    DrawingHost drawer(*host, view, "BGRA");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        view->setMediaOpacity(test.mediaOpacity);
        view->setRenderingOptions(test.options);
        updateWhileTheClockMoves(view);
        EXPECT_TRUE(drawer.shownHalfDone.empty());
        EXPECT_EQ(1, drawer.shownWhole);
        drawer.shownWhole = 0;
    }

    // A drawing the host asks for outside an update is copied when the
    // host likes: it is never shown half done.
    view->setMediaOpacity(1);
    view->setRenderingOptions(0);
    SVGViewClock::setSource(&movingClock);
    drawer.drawing = true;
    drawer.buffer.render(view, kEraseAndView);
    SVGViewClock::setSource(&viewtest::TestClock::read);
    EXPECT_TRUE(drawer.shownHalfDone.empty());
}

TEST_F(RenderToTest, AnUpdatesDrawingGivesWayToANewSizeAndCopiesNothingUntilDrawnWhole)
{
    SVGScriptableRenderer* view = makeListenedView();
    load(view, hundredSquares());
    bool resizing = true;
    int asked = 0;
    host->answerText("getProperty", [&resizing, &asked](const viewtest::HostCall& call) {
        if (call.texts.at(0) != "ResizeRequested")
            return "";
        ++asked;
        return resizing ? "yes" : "no";
    });
    view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
    view->processActionQueue();
    DrawingHost drawer(*host, view, "BGRA");
    const std::vector<int> red{0, 0, 255, 255};
    const std::vector<int> clear{0, 0, 0, 0};

    // The look that passes the poll interval asks; the squares after it
    // are left out, and what was drawn is not copied as the picture.
    updateWhileTheClockMoves(view);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(red, drawer.buffer.pixel(5, 5));
    EXPECT_EQ(clear, drawer.buffer.pixel(95, 95));
    EXPECT_EQ(0, drawer.shownWhole);
    EXPECT_TRUE(view->getUpdateAction().isScheduled());

    // With the size applied, the next update draws the area whole and
    // copies it.
    resizing = false;
    view->reportDirtyAreas();
    EXPECT_EQ(red, drawer.buffer.pixel(95, 95));
    EXPECT_EQ(1, drawer.shownWhole);

    // A drawing the host asks for outside an update is the host's to copy:
    // a new size does not stop it.
    resizing = true;
    asked = 0;
    Buffer own("BGRA", 100, 100);
    SVGViewClock::setSource(&movingClock);
    own.render(view, kEraseAndView);
    SVGViewClock::setSource(&viewtest::TestClock::read);
    EXPECT_EQ(0, asked);
    EXPECT_EQ(red, own.pixel(95, 95));
}

} // namespace
