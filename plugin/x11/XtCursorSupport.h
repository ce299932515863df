// The engine's mouse cursors under X: font cursors for the standard styles,
// pixmap cursors from the engine's images, shown on the view host's window.
// Each cursor is an X11Cursor that the engine owns through its handle; the
// support keeps none of them.
#ifndef XT_CURSOR_SUPPORT_H
#define XT_CURSOR_SUPPORT_H

#include <X11/Xlib.h>

#include "BaseHostSupports.h"
#include "XtViewHostLink.h"

class XtCursorSupport : public BaseCursorSupport, private XtViewHostLink {
public:
    // Cursors are made on the display of `host`'s widget at this time.
    explicit XtCursorSupport(XtVistane* host);

    SOMImportedRef createCustomCursor(int32_t width, int32_t height, SOMBinary_s pixels, int32_t hotX,
                                      int32_t hotY) override;
    SOMImportedRef createStandardCursor(int32_t style) override;
    void setCursor(SOMImported* cursor) override;

private:
    static SOMImportedRef wrap(Display* display, Cursor cursor);

    Display* m_display = nullptr;
};

#endif // XT_CURSOR_SUPPORT_H
