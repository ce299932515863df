// A buffer in a shared memory segment that the X server sees as a pixmap:
// the view object renders into the segment and the copy to the window is
// a server-side XCopyArea.
//
// The segment is private to its user (mode 0600) and is marked for removal
// as soon as the plug-in has attached it: the system removes it when the
// last attachment goes, so no way out of the process leaves it behind.
// Any failing step disables shared memory for the rest of the process.
#ifndef X11_SHM_OFFSCREEN_H
#define X11_SHM_OFFSCREEN_H

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "X11Offscreen.h"

class X11ShmOffscreen : public X11Offscreen {
public:
    X11ShmOffscreen(Display* display, Window window, int x, int y, int width, int height);
    ~X11ShmOffscreen() override;

    bool isValid() const override { return m_valid; }
    void blit(Drawable drawable, int x, int y, int width, int height) override;
    void flush() override;

private:
    // Steps that need the server; false when one fails.
    bool build(Window window, int x, int y, int width, int height);
    void detachFromProcess();

    Pixmap m_pixmap = 0;
    XShmSegmentInfo m_segment{};
    bool m_serverAttached = false;
};

#endif // X11_SHM_OFFSCREEN_H
