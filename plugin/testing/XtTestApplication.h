// An Xt application of the test's own on a private server: the display,
// an application context and a realised, mapped top-level widget, as a
// browser gives one to the plug-in; with ways to run the event loop until
// something holds and to read the window's pixels.
#ifndef XT_TEST_APPLICATION_H
#define XT_TEST_APPLICATION_H

#include <X11/Intrinsic.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <string>

class XtTestApplication {
public:
    XtTestApplication(const std::string& displayName, int width, int height)
    {
        m_display = XOpenDisplay(displayName.c_str());
        if (!m_display)
            return;
        XtToolkitInitialize();
        m_context = XtCreateApplicationContext();
        int argc = 0;
        XtDisplayInitialize(m_context, m_display, "ploverTest", "PloverTest", nullptr, 0, &argc, nullptr);
        // Black behind the view, so that a window the view has not painted
        // is told apart from a white document; no border, so that event
        // and window coordinates agree.
        m_shell = XtVaAppCreateShell("ploverTest", "PloverTest", applicationShellWidgetClass, m_display, XtNwidth,
                                     width, XtNheight, height, XtNborderWidth, 0, XtNbackground,
                                     BlackPixel(m_display, DefaultScreen(m_display)), nullptr);
        XtRealizeWidget(m_shell);
        XSync(m_display, False);
        runUntil([this] { return isViewable(); });
    }
    ~XtTestApplication()
    {
        if (m_shell)
            XtDestroyWidget(m_shell);
        if (m_context)
            XtDestroyApplicationContext(m_context);
    }
    XtTestApplication(const XtTestApplication&) = delete;
    XtTestApplication& operator=(const XtTestApplication&) = delete;

    bool ready() const { return m_shell != nullptr && isViewable(); }
    Display* display() const { return m_display; }
    XtAppContext context() const { return m_context; }
    Widget widget() const { return m_shell; }
    Window window() const { return XtWindow(m_shell); }

    // Runs the event loop (events and Xt timers) until `done` holds; false
    // when it has not after `limit` (a guard against a hang, far beyond
    // what any wait here needs).
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        bool expired = false;
        const XtIntervalId guard = XtAppAddTimeOut(
            m_context, static_cast<unsigned long>(limit.count()),
            [](XtPointer flag, XtIntervalId*) { *static_cast<bool*>(flag) = true; }, &expired);
        // `done` is asked once after each step: it may take what it waits
        // for (an event of another connection).
        bool met = done();
        while (!met && !expired) {
            XSync(m_display, False);
            if (XtAppPending(m_context) & (XtIMXEvent | XtIMTimer)) {
                XtAppProcessEvent(m_context, XtIMXEvent | XtIMTimer);
            } else if (!(met = done())) {
                // Waits for the next event or timer (the guard at the latest).
                XtAppProcessEvent(m_context, XtIMXEvent | XtIMTimer);
            }
            if (!met)
                met = done();
        }
        if (!expired)
            XtRemoveTimeOut(guard);
        return met;
    }
    // Runs what is waiting now, without waiting for timers.
    void runPending()
    {
        XSync(m_display, False);
        while (XtAppPending(m_context) & XtIMXEvent)
            XtAppProcessEvent(m_context, XtIMXEvent);
    }

    // The window's pixel as 0xRRGGBB (24-bit windows).
    unsigned long pixel(int x, int y) const
    {
        XImage* image = XGetImage(m_display, window(), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return ~0ul;
        const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return value;
    }

private:
    bool isViewable() const
    {
        XWindowAttributes attributes;
        return m_shell && XGetWindowAttributes(m_display, XtWindow(m_shell), &attributes) &&
               attributes.map_state == IsViewable;
    }

    Display* m_display = nullptr;
    XtAppContext m_context = nullptr;
    Widget m_shell = nullptr;
};

#endif // XT_TEST_APPLICATION_H
