#include "XtCloseRequest.h"

#include "XtSVGInit.h"

namespace {

struct Search {
    Atom protocols;
    Atom deleteWindow;
    bool found;
};

// Notes a close request and keeps every event where it is.
Bool noteCloseRequest(Display*, XEvent* event, XPointer datum)
{
    auto* search = reinterpret_cast<Search*>(datum);
    if (event->type == ClientMessage && event->xclient.message_type == search->protocols && event->xclient.format == 32
        && static_cast<Atom>(event->xclient.data.l[0]) == search->deleteWindow)
        search->found = true;
    return False;
}

} // namespace

bool closeRequestIsWaiting(Display* display)
{
    const XtSVGState& state = xtSVGState();
    if (!display || state.wmProtocols == None || state.wmDeleteWindow == None)
        return false;
    Search search{state.wmProtocols, state.wmDeleteWindow, false};
    XEvent unused;
    // Reads what the server has sent without waiting; as the predicate
    // never matches, nothing is removed.
    XCheckIfEvent(display, &unused, &noteCloseRequest, reinterpret_cast<XPointer>(&search));
    return search.found;
}
