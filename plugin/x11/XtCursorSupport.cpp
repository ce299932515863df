/*
 * Both create methods have X11Cursor make the X cursor on m_display, then wrap() puts it in a
 * counted object for the engine to hold. setCursor() takes such an object back and defines its
 * cursor on the realized widget's window. A cursor that could not be made becomes an empty handle.
 */
#include "XtCursorSupport.h"

#include "X11Cursor.h"
#include "XtVistane.h"

XtCursorSupport::XtCursorSupport(XtVistane* host) : XtViewHostLink(host)
{
    // Without a widget m_display stays null, and X11Cursor then answers 0 to every create call.
    if (host && host->getWidget())
        m_display = XtDisplay(static_cast<Widget>(host->getWidget()));
}

SOMImportedRef XtCursorSupport::wrap(Display* display, Cursor cursor)
{
    if (!cursor)
        return SOMImportedRef();
    auto* object = new X11Cursor(display, cursor);
    object->addRef();
    return SOMImportedRef(object);
}

SOMImportedRef XtCursorSupport::createCustomCursor(int32_t width, int32_t height, SOMBinary_s pixels,
                                                   int32_t hotX, int32_t hotY)
{
    // A 16 x 16 image needs 1024 bytes; with 1023 the result is an empty handle.
    return wrap(m_display, X11Cursor::createFromImage(m_display, width, height,
                                                      static_cast<const uint8_t*>(pixels.data),
                                                      pixels.length, hotX, hotY));
}

SOMImportedRef XtCursorSupport::createStandardCursor(int32_t style)
{
    return wrap(m_display, X11Cursor::createStandard(m_display, style));
}

void XtCursorSupport::setCursor(SOMImported* cursor)
{
    const Widget widget = realizedWidget();
    // Only the plug-in's own cursors reach here; anything else has no X
    // cursor to show.
    auto* x11Cursor = dynamic_cast<X11Cursor*>(cursor);
    if (!widget || !x11Cursor || !x11Cursor->getXCursor())
        return;
    XDefineCursor(XtDisplay(widget), XtWindow(widget), x11Cursor->getXCursor());
}
