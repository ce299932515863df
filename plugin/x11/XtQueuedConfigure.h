// The size a window is about to get. While a view draws, the events that
// resize its window wait in the queue, each with the size of its moment;
// only the last one of each window says where it ends up. Browsers and
// the view host look ahead for it: the events before it are stale, and
// each would cost a redraw at a size the window no longer has.
#ifndef XT_QUEUED_CONFIGURE_H
#define XT_QUEUED_CONFIGURE_H

#include <X11/Xlib.h>

#include <cstddef>

struct XtQueuedConfigure {
    Window window = None;
    // Set when a ConfigureNotify of the window waits; `last` is then the
    // last of them.
    bool found = false;
    XConfigureEvent last{};
};

// Looks through the events queued and those that have arrived on the
// connection, without waiting; none is taken from the queue or moved.
void findQueuedConfigures(Display* display, XtQueuedConfigure* windows, std::size_t count);

#endif // XT_QUEUED_CONFIGURE_H
