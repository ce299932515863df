// Whether a request to close a window waits unread: the window manager's
// WM_DELETE_WINDOW for any window of the display, the browser's own
// included. The engine asks while it draws or runs a script for long, so
// that it can give the work up and let the event loop get to the request.
#ifndef XT_CLOSE_REQUEST_H
#define XT_CLOSE_REQUEST_H

#include <X11/Xlib.h>

// Looks through the events queued and those that have arrived; none is
// taken from the queue or moved. False without a display or before the
// plug-in's X state was set up.
bool closeRequestIsWaiting(Display* display);

#endif // XT_CLOSE_REQUEST_H
