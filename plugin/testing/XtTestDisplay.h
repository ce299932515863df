// An Xt application on a private Xvfb for the tests of the X host supports:
// one realised, mapped top-level widget to pop things up over, input made
// with XTEST, and the event loop run until what a test waits for happened.
// Waiting counts rounds of the loop, never time.
#ifndef XT_TEST_DISPLAY_H
#define XT_TEST_DISPLAY_H

#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <memory>
#include <string>
#include <vector>

#include "XvfbServer.h"

class XtTestDisplay {
public:
    // A 640 x 480 screen at 24 bits; `extra` goes to the server (a font
    // path, say).
    explicit XtTestDisplay(const std::vector<std::string>& extra = {})
        : m_server(std::make_unique<XvfbServer>(24, "640x480", extra))
    {
        if (m_server->name().empty())
            return;
        XtToolkitInitialize();
        m_app = XtCreateApplicationContext();
        int argc = 0;
        m_display = XtOpenDisplay(m_app, m_server->name().c_str(), "plover-test", "PloverTest", nullptr, 0, &argc,
                                  nullptr);
        if (!m_display)
            return;
        m_other = XOpenDisplay(m_server->name().c_str());
        m_topLevel = XtVaAppCreateShell("plover-test", "PloverTest", applicationShellWidgetClass, m_display, XtNx,
                                        20, XtNy, 20, XtNwidth, 200, XtNheight, 150, nullptr);
        XtRealizeWidget(m_topLevel);
        XtMapWidget(m_topLevel);
        pumpUntil([this] { return isViewable(XtWindow(m_topLevel)); });
    }
    ~XtTestDisplay()
    {
        // Closing the display leaves the widgets' memory behind.
        if (m_topLevel) {
            XtDestroyWidget(m_topLevel);
            pump(1);
        }
        if (m_other)
            XCloseDisplay(m_other);
        if (m_app)
            XtDestroyApplicationContext(m_app);
    }
    XtTestDisplay(const XtTestDisplay&) = delete;
    XtTestDisplay& operator=(const XtTestDisplay&) = delete;

    bool ready() const { return m_topLevel != nullptr; }
    Display* display() const { return m_display; }
    // A second client of the same server.
    Display* otherClient() const { return m_other; }
    XtAppContext app() const { return m_app; }
    Widget topLevel() const { return m_topLevel; }
    const std::string& name() const { return m_server->name(); }

    // Runs the event loop: every round syncs with the server and handles
    // what arrived, including timers that are due.
    void pump(int rounds = 3)
    {
        for (int round = 0; round < rounds; ++round) {
            XSync(m_display, False);
            while (XtAppPending(m_app) & (XtIMXEvent | XtIMTimer))
                XtAppProcessEvent(m_app, XtIMXEvent | XtIMTimer);
        }
    }
    template <typename Condition>
    bool pumpUntil(Condition condition, int rounds = 1000)
    {
        for (int round = 0; round < rounds; ++round) {
            if (condition())
                return true;
            pump(1);
        }
        return condition();
    }

    bool isViewable(Window window) const
    {
        XWindowAttributes attributes{};
        return window && XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
    }

    // XTEST input, each followed by a run of the loop.
    void movePointer(int x, int y)
    {
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
        pumpUntil([&] { return pointerAt(x, y); });
        pump();
    }
    void button(unsigned number, bool press)
    {
        XTestFakeButtonEvent(m_display, number, press ? True : False, CurrentTime);
        pump();
    }
    void click(int x, int y, unsigned number = 1)
    {
        movePointer(x, y);
        button(number, true);
        button(number, false);
    }
    void key(KeySym keysym)
    {
        const KeyCode code = XKeysymToKeycode(m_display, keysym);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        pump();
    }
    bool pointerAt(int x, int y) const
    {
        Window root, child;
        int rootX = -1, rootY = -1, windowX, windowY;
        unsigned mask;
        XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &mask);
        return rootX == x && rootY == y;
    }

    // Whether another client can take the pointer / the keyboard now (a
    // grab taken for the check is given back at once).
    bool pointerIsFree() const
    {
        const int status = XGrabPointer(m_other, DefaultRootWindow(m_other), False, ButtonPressMask, GrabModeAsync,
                                        GrabModeAsync, None, None, CurrentTime);
        XUngrabPointer(m_other, CurrentTime);
        XSync(m_other, False);
        return status == GrabSuccess;
    }
    bool keyboardIsFree() const
    {
        const int status =
            XGrabKeyboard(m_other, DefaultRootWindow(m_other), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        XUngrabKeyboard(m_other, CurrentTime);
        XSync(m_other, False);
        return status == GrabSuccess;
    }

    // The window's pixels as 0xRRGGBB values, row by row.
    std::vector<unsigned long> pixels(Window window, int& width, int& height) const
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(m_display, window, &attributes);
        width = attributes.width;
        height = attributes.height;
        std::vector<unsigned long> result;
        XImage* image = XGetImage(m_display, window, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!image)
            return result;
        result.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                result.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
        }
        XDestroyImage(image);
        return result;
    }

private:
    std::unique_ptr<XvfbServer> m_server;
    XtAppContext m_app = nullptr;
    Display* m_display = nullptr;
    Display* m_other = nullptr;
    Widget m_topLevel = nullptr;
};

#endif // XT_TEST_DISPLAY_H
