/*
 * Puts a wrapper around three Xlib drawing calls: each looks up the next definition of its own
 * name, runs it, and then tells one registered observer if the target was the watched window.
 * watchBlits sets the window, function and datum that the wrappers share; with no observer set,
 * calls pass through unreported. The observer runs on the caller's thread, inside its drawing
 * call, once the real call has returned.
 */
#include "BlitWatch.h"

#include <X11/extensions/XShm.h>
#include <dlfcn.h>

namespace {

Window s_window = 0;
BlitObserver s_observer = nullptr;
void* s_datum = nullptr;

template <typename Function>
Function next(const char* name)
{
    // RTLD_NEXT searches only the libraries after this program in load order; a plain lookup could
    // find the wrapper itself and recurse without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void report(Drawable target, int x, int y, unsigned width, unsigned height)
{
    // Copies into the plug-in's own pixmaps have another target and are skipped here.
    if (s_observer && target == s_window)
        s_observer(x, y, width, height, s_datum);
}

} // namespace

void watchBlits(Window window, BlitObserver observer, void* datum)
{
    s_window = window;
    s_observer = observer;
    s_datum = datum;
}

// Exported from the program, whose own symbols are hidden by default, so
// that the plug-in's references to these Xlib entries bind here.
#define BLIT_WATCH_EXPORT __attribute__((visibility("default")))

extern "C" {

BLIT_WATCH_EXPORT int XCopyArea(Display* display, Drawable source, Drawable target, GC gc, int sourceX,
                                int sourceY, unsigned width, unsigned height, int x, int y)
{
    static const auto real = next<int (*)(Display*, Drawable, Drawable, GC, int, int, unsigned, unsigned, int, int)>(
        "XCopyArea");
    const int result = real ? real(display, source, target, gc, sourceX, sourceY, width, height, x, y) : 0;
    // The rectangle reported is where the pixels land, so x and y are the target's, not sourceX
    // and sourceY.
    report(target, x, y, width, height);
    return result;
}

BLIT_WATCH_EXPORT int XPutImage(Display* display, Drawable target, GC gc, XImage* image, int sourceX,
                                int sourceY, int x, int y, unsigned width, unsigned height)
{
    static const auto real =
        next<int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned)>("XPutImage");
    const int result = real ? real(display, target, gc, image, sourceX, sourceY, x, y, width, height) : 0;
    report(target, x, y, width, height);
    return result;
}

BLIT_WATCH_EXPORT Bool XShmPutImage(Display* display, Drawable target, GC gc, XImage* image, int sourceX,
                                    int sourceY, int x, int y, unsigned width, unsigned height, Bool sendEvent)
{
    static const auto real =
        next<Bool (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned, Bool)>(
            "XShmPutImage");
    const Bool result = real ? real(display, target, gc, image, sourceX, sourceY, x, y, width, height, sendEvent)
                             : False;
    report(target, x, y, width, height);
    return result;
}

} // extern "C"
