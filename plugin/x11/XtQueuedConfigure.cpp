#include "XtQueuedConfigure.h"

namespace {

struct Search {
    XtQueuedConfigure* windows;
    std::size_t count;
};

// Notes each configure event of the windows looked for and keeps every
// event where it is.
Bool noteConfigure(Display*, XEvent* event, XPointer datum)
{
    if (event->type != ConfigureNotify)
        return False;
    auto* search = reinterpret_cast<Search*>(datum);
    for (std::size_t i = 0; i < search->count; ++i) {
        XtQueuedConfigure& each = search->windows[i];
        if (event->xconfigure.window == each.window) {
            each.found = true;
            each.last = event->xconfigure;
        }
    }
    return False;
}

} // namespace

void findQueuedConfigures(Display* display, XtQueuedConfigure* windows, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        windows[i].found = false;
    if (!display || count == 0)
        return;
    Search search{windows, count};
    XEvent unused;
    // As the predicate never matches, nothing is removed.
    XCheckIfEvent(display, &unused, &noteConfigure, reinterpret_cast<XPointer>(&search));
}
