// The engine's cursors on a real X server, read back with XFixes as the
// server shows them.
#include <gtest/gtest.h>

#include <X11/extensions/Xfixes.h>

#include <memory>
#include <vector>

#include "EnginePackage.h"
#include "X11Cursor.h"
#include "XtCursorSupport.h"
#include "XtVistane.h"
#include "testing/XtTestDisplay.h"

namespace {

// Checks cursors by what the server displays, not by their ids: a test makes a cursor through the
// support, sets it, and reads back the picture under the pointer. The fixture attaches a view host
// to the test display's top-level shell, builds the support on that host and rests the pointer in
// the window, since XFixes reports only the cursor at the pointer's place. Expected pictures come
// from the same server, by defining a font cursor on the same window. Host and support are
// reference counted by hand and are released before the display goes.
struct CursorImage {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<unsigned long> argb;
    bool operator==(const CursorImage& other) const
    {
        return width == other.width && height == other.height && hotX == other.hotX && hotY == other.hotY &&
               argb == other.argb;
    }
    // Pixels lie row after row, so (0, 1) of a 32-wide image is index 32. The caller keeps x and y
    // inside the image; an empty image has no valid point.
    unsigned long at(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
};

class Cursors : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnginePackage::registerFramework());
        m_x = std::make_unique<XtTestDisplay>();
        ASSERT_TRUE(m_x->ready()) << "Xvfb did not start";
        int event = 0;
        int error = 0;
        ASSERT_TRUE(XFixesQueryExtension(m_x->display(), &event, &error));
        m_host = new XtVistane;
        m_host->addRef();
        m_host->attachTo(m_x->topLevel(), false);
        m_support = new XtCursorSupport(m_host);
        m_support->addRef();
        // The pointer rests inside the view host's window.
        m_x->movePointer(100, 100);
    }
    // Also runs when an assertion ended SetUp early, so host and support may still be null. They
    // go in the reverse order of their making, before the display they use.
    void TearDown() override
    {
        if (m_support)
            m_support->release();
        if (m_host)
            m_host->release();
        m_x.reset();
    }

    // Pumps first so that a cursor just set is in effect when the image is read. When XFixes gives
    // nothing the result stays 0 x 0, which equals no real cursor.
    CursorImage shown()
    {
        m_x->pump();
        CursorImage image;
        if (XFixesCursorImage* cursor = XFixesGetCursorImage(m_x->display())) {
            image.width = cursor->width;
            image.height = cursor->height;
            image.hotX = cursor->xhot;
            image.hotY = cursor->yhot;
            // 32-bit values, sign-extended in a long by the library.
            for (int i = 0; i < cursor->width * cursor->height; ++i)
                image.argb.push_back(cursor->pixels[i] & 0xFFFFFFFFul);
            XFree(cursor);
        }
        return image;
    }
    // Replaces the cursor defined on the window, so a caller must read the support's own cursor
    // before this call. XFreeCursor gives up only the id: the server keeps the cursor as long as a
    // window uses it.
    CursorImage shownWithFontCursor(unsigned shape)
    {
        const Cursor cursor = XCreateFontCursor(m_x->display(), shape);
        XDefineCursor(m_x->display(), XtWindow(m_x->topLevel()), cursor);
        CursorImage image = shown();
        XFreeCursor(m_x->display(), cursor);
        return image;
    }

    std::unique_ptr<XtTestDisplay> m_x;
    XtVistane* m_host = nullptr;
    XtCursorSupport* m_support = nullptr;
};

TEST_F(Cursors, StandardStylesAreTheirFontCursorsAndOtherStylesNone)
{
    struct Case {
        int style;
        unsigned shape;
    };
    const Case cases[] = {{1, 68}, {2, 152}, {3, 150}};
    std::vector<CursorImage> images;
    for (const Case& c : cases) {
        SOMImportedRef cursor = m_support->createStandardCursor(c.style);
        ASSERT_TRUE(cursor) << c.style;
        m_support->setCursor(cursor.get());
        images.push_back(shown());
        EXPECT_EQ(shownWithFontCursor(c.shape), images.back()) << c.style;
    }
    // If reading back gave one picture for everything, the comparisons in the loop would prove
    // nothing; different pictures rule that out.
    EXPECT_FALSE(images[0] == images[1]);
    EXPECT_FALSE(images[1] == images[2]);
    for (int style : {0, 4, -1})
        EXPECT_FALSE(m_support->createStandardCursor(style)) << style;
}

TEST_F(Cursors, ACustomCursorIsTheTopLeftOfItsImageInWhiteAndBlack)
{
    const int size = 48;
    // All zero means alpha 0, so every pixel not set below is transparent.
    std::vector<uint8_t> pixels(size * size * 4, 0);
    // Each pixel is four bytes in the order alpha, red, green, blue; (0, 1) starts at byte (1 * 48
    // + 0) * 4 = 192.
    auto set = [&](int x, int y, uint8_t alpha, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* pixel = &pixels[static_cast<std::size_t>((y * size + x) * 4)];
        pixel[0] = alpha;
        pixel[1] = r;
        pixel[2] = g;
        pixel[3] = b;
    };
    set(0, 0, 255, 255, 255, 255);
    set(1, 0, 128, 255, 255, 255);
    set(2, 0, 128, 255, 255, 254);
    // Row 1 starts 48 pixels in, not 32.
    set(0, 1, 255, 0, 0, 0);
    set(32, 0, 255, 255, 255, 255);
    // Beyond the 32 x 32 that are used.
    set(40, 2, 255, 0, 0, 0);
    set(2, 40, 255, 0, 0, 0);
    SOMImportedRef cursor = m_support->createCustomCursor(
        size, size, SOMBinary_s{pixels.data(), static_cast<uint32_t>(pixels.size())}, 3, 4);
    ASSERT_TRUE(cursor);
    m_support->setCursor(cursor.get());
    const CursorImage image = shown();
    ASSERT_EQ(32, image.width);
    ASSERT_EQ(32, image.height);
    EXPECT_EQ(3, image.hotX);
    EXPECT_EQ(4, image.hotY);
    // Alpha 128 is already opaque, and (2, 0), with blue at 254 instead of 255, comes out black
    // rather than white.
    EXPECT_EQ(0xFFFFFFFFul, image.at(0, 0));
    EXPECT_EQ(0xFFFFFFFFul, image.at(1, 0));
    EXPECT_EQ(0xFF000000ul, image.at(2, 0));
    EXPECT_EQ(0xFF000000ul, image.at(0, 1));
    int opaque = 0;
    for (unsigned long pixel : image.argb)
        opaque += pixel != 0;
    // The four are (0, 0), (1, 0), (2, 0) and (0, 1). Reading rows 32 pixels apart would put the
    // white pixel of (32, 0) at (0, 1) and the black one at (16, 1).
    EXPECT_EQ(4, opaque);
}

TEST_F(Cursors, ImagesWhoseBytesDoNotCoverTheirSizeGiveNoCursor)
{
    struct Case {
        int width, height;
        std::size_t bytes;
        bool made;
    };
    // A 10 x 10 image needs 10 * 10 * 4 = 400 bytes, so 399 is one too few. For -2 x -2 the
    // product is a positive 16, which 400 bytes would cover, so the sign itself has to be refused.
    const Case cases[] = {{10, 10, 100, false}, {10, 10, 399, false}, {10, 10, 400, true},
                          {0, 10, 400, false},  {10, 0, 400, false},  {-2, -2, 400, false}};
    for (const Case& c : cases) {
        // Exactly the bytes claimed, so that reading past them is caught.
        std::vector<uint8_t> pixels(c.bytes, 255);
        SOMImportedRef cursor = m_support->createCustomCursor(
            c.width, c.height, SOMBinary_s{pixels.data(), static_cast<uint32_t>(pixels.size())}, 0, 0);
        EXPECT_EQ(c.made, static_cast<bool>(cursor)) << c.width << " x " << c.height << ", " << c.bytes;
    }
    // A hot spot off the image is kept on it rather than refused by X.
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    EXPECT_TRUE(m_support->createCustomCursor(16, 16, SOMBinary_s{pixels.data(), 16 * 16 * 4}, 500, -3));
}

TEST_F(Cursors, NothingIsShownWithoutAnAttachedWindow)
{
    const CursorImage before = shown();
    SOMImportedRef cursor = m_support->createStandardCursor(3);
    ASSERT_TRUE(cursor);
    m_host->detach(false);
    m_support->setCursor(cursor.get());
    EXPECT_EQ(before, shown());

    // A support of a view host that never had a window makes no cursors.
    auto* unattached = new XtVistane;
    unattached->addRef();
    auto* support = new XtCursorSupport(unattached);
    support->addRef();
    EXPECT_FALSE(support->createStandardCursor(1));
    support->setCursor(cursor.get());
    support->release();
    unattached->release();
}

TEST_F(Cursors, TheViewObjectMakesItsCursorsThroughTheSupport)
{
    // The engine makes its standard and picture cursors at once.
    m_host->setCursorSupport(m_support);
    // Nothing is compared here: the test passes when handing the support over and taking it back
    // both run through.
    m_host->setCursorSupport(nullptr);
}

TEST_F(Cursors, MovingOverALinkShowsTheLinkCursor)
{
    m_host->setCursorSupport(m_support);
    m_host->setSize(200, 150);
    m_host->documentOpen();
    m_host->documentWriteString(SOM_STR("<svg xmlns='http://www.w3.org/2000/svg' "
                                        "xmlns:xlink='http://www.w3.org/1999/xlink' width='200' height='150'>"
                                        "<a xlink:href='#there'><rect width='100' height='100'/></a></svg>"));
    m_host->documentClose(false);
    // The queued work of loading is done before painting and before the mouse event, which needs
    // the link's rectangle in place to hit it.
    m_host->processActionQueue();
    m_host->paint(0, 0, 200, 150);
    const int kMouseMove = 3;
    // Arguments in the object model's order: x, y, type, modifiers, button.
    m_host->processMouseEvent(50, 50, kMouseMove, 0, 0);
    const CursorImage link = shown();
    // The pointing hand (its 16 x 16 picture on a 32 x 32 cursor), hot
    // spot at the finger's tip.
    EXPECT_EQ(32, link.width);
    EXPECT_EQ(32, link.height);
    EXPECT_EQ(6, link.hotX);
    EXPECT_EQ(0, link.hotY);
    EXPECT_EQ(0xFF000000ul, link.at(6, 0));
    EXPECT_EQ(0xFFFFFFFFul, link.at(6, 1));
    EXPECT_EQ(0u, link.at(0, 0));

    // Inside the 200 x 150 view but outside the 100 x 100 rectangle, so the pointer has left the
    // link.
    m_host->processMouseEvent(150, 120, kMouseMove, 0, 0);
    EXPECT_EQ(shownWithFontCursor(68), shown());
    m_host->setCursorSupport(nullptr);
}

} // namespace
