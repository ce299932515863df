/*
 * Makes and frees the graphics context in m_gc, black on white; freeGC clears the pointer, so
 * calling it twice does no harm.
 */
#include "X11Offscreen.h"

void X11Offscreen::createGC(Window window)
{
    XGCValues values{};
    const int screen = DefaultScreen(m_display);
    values.foreground = BlackPixel(m_display, screen);
    values.background = WhitePixel(m_display, screen);
    m_gc = XCreateGC(m_display, window, GCForeground | GCBackground, &values);
}

void X11Offscreen::freeGC()
{
    if (m_gc)
        XFreeGC(m_display, m_gc);
    m_gc = nullptr;
}
