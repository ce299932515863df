#include "X11Offscreen.h"

void X11Offscreen::createGC(Window window)
{
    XGCValues values{};
    const int screen = DefaultScreen(m_display);
    values.foreground = BlackPixel(m_display, screen);
    values.background = WhitePixel(m_display, screen);
    // The copies come from the buffer's own pixmap, whose pixels are always
    // there: the server's NoExpose answer to each would only sit in the
    // queue, where the action queue takes it for waiting input and holds
    // its next run back.
    values.graphics_exposures = False;
    m_gc = XCreateGC(m_display, window, GCForeground | GCBackground | GCGraphicsExposures, &values);
}

void X11Offscreen::freeGC()
{
    if (m_gc)
        XFreeGC(m_display, m_gc);
    m_gc = nullptr;
}
