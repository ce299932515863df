// Ports of our own libZyg over X drawables, on a private Xvfb: what is
// painted lands on the window or pixmap, drawing starts over what the
// drawable showed, a transparency group shows when it ends, and a bad id
// or a missing display is an error, never a silent null or an exit.
#include "ZygRasterTestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

#include "../../plugin/testing/XvfbServer.h"

namespace {

using namespace graphicstest;

class CZygDrawablePortsTest : public StartedZygTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_server.name().empty()) << "Xvfb did not start";
        const char* old = std::getenv("DISPLAY");
        m_oldDisplay = old ? old : "";
        m_hadDisplay = old != nullptr;
        setenv("DISPLAY", m_server.name().c_str(), 1);
        m_display = XOpenDisplay(m_server.name().c_str());
        ASSERT_NE(m_display, nullptr);
        StartedZygTest::SetUp();
    }
    void TearDown() override
    {
        // The library's stop closes its own connection before the server ends.
        StartedZygTest::TearDown();
        if (m_display)
            XCloseDisplay(m_display);
        if (m_hadDisplay)
            setenv("DISPLAY", m_oldDisplay.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

    // A mapped window of the size, filled with the background colour.
    Window window(unsigned width, unsigned height, unsigned long background)
    {
        const Window made = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, width, height, 0, 0,
                                                background);
        XMapWindow(m_display, made);
        XSync(m_display, False);
        return made;
    }

    // The drawable's pixel as 0xRRGGBB.
    unsigned long pixelAt(Drawable drawable, int x, int y)
    {
        XSync(m_display, False);
        XImage* image = XGetImage(m_display, drawable, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return ~0ul;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    static void* handleOf(unsigned long id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }

    XvfbServer m_server{24};
    Display* m_display = nullptr;

private:
    std::string m_oldDisplay;
    bool m_hadDisplay = false;
};

TEST_F(CZygDrawablePortsTest, PaintLandsOnTheWindowOverWhatItShowed)
{
    const Window target = window(40, 30, 0x00FF00);
    const CZygRasterPort port(CZygNewRasterPort::NewWindowPort(handleOf(target), 0));
    ASSERT_TRUE(port.isValid());
    PortCalls calls(port);
    calls.color(1, 0, 0);
    calls.fillRect(10, 5, 20, 15);
    EXPECT_EQ(0xFF0000u, pixelAt(target, 10, 5));
    EXPECT_EQ(0xFF0000u, pixelAt(target, 19, 14));
    EXPECT_EQ(0x00FF00u, pixelAt(target, 20, 15));

    // Half-transparent blue mixes with the window's green, which the port
    // read when it was made.
    calls.color(0, 0, 1, 0.5f);
    calls.fillRect(30, 20, 40, 30);
    const unsigned long mixed = pixelAt(target, 35, 25);
    EXPECT_EQ(0u, mixed >> 16);
    EXPECT_NEAR(0x80, (mixed >> 8) & 0xFF, 1);
    EXPECT_NEAR(0x80, mixed & 0xFF, 1);
}

TEST_F(CZygDrawablePortsTest, AGroupShowsOnlyWhenItEnds)
{
    const Window target = window(20, 20, 0xFFFFFF);
    const CZygRasterPort port(CZygNewRasterPort::NewWindowPort(handleOf(target), 0));
    ASSERT_TRUE(port.isValid());
    PortCalls calls(port);
    const _t_VLMRect box = {0, 0, 20, 20};
    BrixCallHandleError(calls.m.StartTransparencyGroup(calls.object, &box, nullptr, 1, 0));
    calls.color(0, 0, 1);
    calls.fillRect(0, 0, 10, 10);
    EXPECT_EQ(0xFFFFFFu, pixelAt(target, 5, 5));
    BrixCallHandleError(calls.m.EndTransparencyGroup(calls.object));
    EXPECT_EQ(0x0000FFu, pixelAt(target, 5, 5));
    EXPECT_EQ(0xFFFFFFu, pixelAt(target, 15, 15));
}

TEST_F(CZygDrawablePortsTest, ABitmapPortDrawsIntoThePixmap)
{
    const Pixmap pixmap = XCreatePixmap(m_display, DefaultRootWindow(m_display), 16, 8,
                                        static_cast<unsigned>(DefaultDepth(m_display, 0)));
    GC gc = XCreateGC(m_display, pixmap, 0, nullptr);
    XSetForeground(m_display, gc, 0x123456);
    XFillRectangle(m_display, pixmap, gc, 0, 0, 16, 8);
    XFreeGC(m_display, gc);
    XSync(m_display, False);

    const CZygRasterPort port(CZygNewRasterPort::NewBitmapPort(0, handleOf(pixmap)));
    ASSERT_TRUE(port.isValid());
    PortCalls calls(port);
    calls.color(1, 1, 0);
    calls.fillRect(0, 0, 8, 8);
    EXPECT_EQ(0xFFFF00u, pixelAt(pixmap, 7, 7));
    EXPECT_EQ(0x123456u, pixelAt(pixmap, 8, 0));
    XFreePixmap(m_display, pixmap);
}

TEST_F(CZygDrawablePortsTest, IdsThatNameNoDrawableAreErrors)
{
    auto* ports = GetGlobalZygNewRasterPortInterfaceProcs();
    ASSERT_NE(ports, nullptr);
    const Window gone = window(4, 4, 0);
    XDestroyWindow(m_display, gone);
    XSync(m_display, False);
    for (unsigned long id : {0ul, static_cast<unsigned long>(gone), 0x7FFFFFFFul}) {
        SCOPED_TRACE(id);
        BrixError* error = nullptr;
        EXPECT_EQ(ports->NewWindowPort(handleOf(id), 0, &error), nullptr);
        EXPECT_NE(error, nullptr);
        BrixCallHandleError(error);
        error = nullptr;
        EXPECT_EQ(ports->NewBitmapPort(0, handleOf(id), &error), nullptr);
        EXPECT_NE(error, nullptr);
        BrixCallHandleError(error);
    }
    // The process's own X error handling is back as it was: the library's
    // connection still answers afterwards.
    const Window target = window(4, 4, 0);
    EXPECT_TRUE(CZygRasterPort(CZygNewRasterPort::NewWindowPort(handleOf(target), 0)).isValid());
}

TEST_F(CZygDrawablePortsTest, WithoutADisplayAPortIsAnError)
{
    unsetenv("DISPLAY");
    auto* ports = GetGlobalZygNewRasterPortInterfaceProcs();
    ASSERT_NE(ports, nullptr);
    const Window target = window(4, 4, 0);
    BrixError* error = nullptr;
    EXPECT_EQ(ports->NewWindowPort(handleOf(target), 0, &error), nullptr);
    EXPECT_NE(error, nullptr);
    BrixCallHandleError(error);
}

} // namespace
