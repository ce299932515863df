// The PRIMARY selection of a view host: requests for text (the selected
// text, else the whole document as SVG), for the list of targets and for a
// pixmap of the view, singly or several at once (MULTIPLE).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "X11Offscreen.h"
#include "X11OffscreenState.h"
#include "XPOptions.h"
#include "XtSVGInit.h"
#include "XtVistane.h"

namespace {

// The most long words read from a MULTIPLE request's property.
const long kMultipleWords = 1000;

// Whether a reply of `bytes` bytes fits in one request; the server counts
// its maximum in 4-byte units.
bool fitsInOneRequest(Display* display, unsigned long bytes)
{
    // The 100 bytes keep room for the request's own header beside the data. With a maximum of
    // 65535 units the limit is 262140 bytes, so a reply of 262039 bytes passes and one of 262040
    // does not.
    const unsigned long limit = static_cast<unsigned long>(XMaxRequestSize(display)) * 4;
    if (bytes + 100 < limit)
        return true;
    std::fprintf(stderr, "Text is too large for selection\n");
    return false;
}

std::string atomName(Display* display, Atom atom)
{
    if (atom == None)
        return "None";
    char* name = XGetAtomName(display, atom);
    std::string text = name ? name : "";
    if (name)
        XFree(name);
    return text;
}

// The text a request is answered with: the selected text, or with none,
// the whole document.
SOM_STR offeredText(XtVistane& vistane)
{
    SOM_STR selected = vistane.getSelectedText();
    if (!selected.isNull() && selected.getUTF8Strlen() > 0)
        return selected;
    return vistane.getSerializedSVG();
}

// An engine failure fails the one target.
bool putSelectionOf(XtVistane& vistane, Atom target, Atom property, Window requestor)
{
    // Caught here and not around the MULTIPLE loop, so one failing pair leaves the later pairs
    // still to be answered.
    try {
        return vistane.putSelection(target, property, requestor);
    } catch (const SOMErrorInfo_s&) {
        return false;
    }
}

bool hasSelectedText(XtVistane& vistane)
{
    SOM_STR selected = vistane.getSelectedText();
    return !selected.isNull() && selected.getUTF8Strlen() > 0;
}

void replaceProperty(Display* display, Window requestor, Atom property, Atom type, int format,
                     const void* data, int items)
{
    XChangeProperty(display, requestor, property, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), items);
}

} // namespace

// Uses the display noted when the pixmaps were made, so it does not depend on the widget.
void XtVistane::freeSelectionPixmaps()
{
    for (Pixmap pixmap : m_selectionPixmaps)
        XFreePixmap(m_selectionDisplay, pixmap);
    m_selectionPixmaps.clear();
}

bool XtVistane::putSelection(Atom target, Atom property, Window requestor)
{
    // putTargets and putPixmap read m_widget unchecked and rely on this test.
    if (!m_widget)
        return false;
    Display* display = XtDisplay(m_widget);
    const XtSVGState& state = xtSVGState();
    if (isVerboseOutput())
        std::fprintf(stderr, "Requested selection data type=%s prop=%s\n", atomName(display, target).c_str(),
                     atomName(display, property).c_str());
    if (target == state.targets)
        return putTargets(property, requestor);
    if (target == XA_PIXMAP)
        return putPixmap(property, requestor);
    // Unknown targets are turned away before the text is fetched, which may mean serializing the
    // whole document. MULTIPLE ends here too when it is named inside a MULTIPLE request, so
    // requests do not nest.
    if (target != state.text && target != state.compoundText && target != state.utf8String && target != XA_STRING)
        return false;

    SOM_STR text = offeredText(*this);
    if (target == state.utf8String) {
        const char* bytes = text.getUTF8Str();
        const int length = bytes ? text.getUTF8Strlen() : 0;
        if (!fitsInOneRequest(display, static_cast<unsigned long>(length)))
            return false;
        replaceProperty(display, requestor, property, state.utf8String, 8, bytes ? bytes : "", length);
        return true;
    }
    if (target == XA_STRING) {
        const unsigned short* units = text.getUTF16Str();
        const int length = units ? text.getUTF16Strlen() : 0;
        if (!fitsInOneRequest(display, static_cast<unsigned long>(length)))
            return false;
        std::vector<unsigned char> latin1(static_cast<size_t>(length));
        // Latin-1 equals the first 256 code points, so U+00E9 becomes byte E9 while U+20AC becomes
        // '?'. A character outside the 16-bit range takes two units and so gives two question
        // marks.
        for (int i = 0; i < length; ++i)
            latin1[static_cast<size_t>(i)] = units[i] > 255 ? '?' : static_cast<unsigned char>(units[i]);
        replaceProperty(display, requestor, property, XA_STRING, 8, latin1.data(), length);
        return true;
    }
    // TEXT and COMPOUND_TEXT: compound text made from the platform text.
    const char* platform = text.getPlatformStr();
    char* list[] = {const_cast<char*>(platform ? platform : "")};
    XTextProperty converted{};
    // A negative result is an error. A positive one counts characters that could not be converted,
    // and that text is still sent.
    if (XmbTextListToTextProperty(display, list, 1, XCompoundTextStyle, &converted) < Success)
        return false;
    const unsigned long bytes = converted.nitems * static_cast<unsigned long>(converted.format) / 8;
    bool written = false;
    if (fitsInOneRequest(display, bytes)) {
        // The type is the encoding the converter reports, not the requested target: TEXT lets the
        // owner choose an encoding, and the type tells the requestor which one it got.
        replaceProperty(display, requestor, property, converted.encoding, converted.format, converted.value,
                        static_cast<int>(converted.nitems));
        written = true;
    }
    // Reached also when the text was too large, since the converted value has to be freed either
    // way.
    if (converted.value)
        XFree(converted.value);
    return written;
}

bool XtVistane::putTargets(Atom property, Window requestor)
{
    Display* display = XtDisplay(m_widget);
    const XtSVGState& state = xtSVGState();
    // Format-32 property data are longs whatever their width on the wire.
    std::vector<long> targets = {static_cast<long>(state.utf8String), static_cast<long>(state.compoundText),
                                 static_cast<long>(state.text), static_cast<long>(XA_STRING)};
    // The pixmap shows the whole view, so it is listed only when no text is selected: five targets
    // then, four otherwise. putSelection does not repeat this test and answers a direct request.
    if (!hasSelectedText(*this))
        targets.push_back(static_cast<long>(XA_PIXMAP));
    // Requestors read the list as atoms.
    replaceProperty(display, requestor, property, XA_ATOM, 32, targets.data(), static_cast<int>(targets.size()));
    return true;
}

bool XtVistane::putPixmap(Atom property, Window requestor)
{
    const int width = getWidth();
    const int height = getHeight();
    auto* buffer = dynamic_cast<X11Offscreen*>(getOffscreen());
    if (width <= 0 || height <= 0 || !buffer)
        return false;
    Display* display = XtDisplay(m_widget);
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int requestorWidth = 0;
    unsigned int requestorHeight = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    // Only the depth is used; the other results are there because the call demands them. The
    // pixmap gets the requestor's depth so that it can be copied into that window.
    if (!XGetGeometry(display, requestor, &root, &x, &y, &requestorWidth, &requestorHeight, &border, &depth))
        return false;
    const Pixmap pixmap = XCreatePixmap(display, requestor, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), depth);
    // Recorded before anything is drawn, so it is freed later even if a following step fails. One
    // MULTIPLE request may add several.
    m_selectionDisplay = display;
    m_selectionPixmaps.push_back(pixmap);
    buffer->blit(pixmap, 0, 0, width, height);
    buffer->flush();
    if (isVerboseOutput())
        std::fprintf(stderr, "Placing pixmap %x on %x [%dx%dx%d]\n", static_cast<unsigned>(pixmap),
                     static_cast<unsigned>(requestor), width, height, static_cast<int>(depth));
    const long item = static_cast<long>(pixmap);
    replaceProperty(display, requestor, property, XA_PIXMAP, 32, &item, 1);
    return true;
}

void XtVistane::answerSelectionRequest(const XSelectionRequestEvent& request)
{
    if (!m_widget || request.selection != XA_PRIMARY || request.property == None)
        return;
    Display* display = XtDisplay(m_widget);
    const XtSVGState& state = xtSVGState();
    // Has to precede the conversions below, or it would free the pixmaps made for this very reply.
    freeSelectionPixmaps();

    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = XA_PRIMARY;
    reply.xselection.target = request.target;
    // None tells the requestor that the request was refused. It stays unless a conversion
    // succeeds, so the early exits below need not touch the reply.
    reply.xselection.property = None;
    reply.xselection.time = request.time;

    // A requestor may go away or hand over a bad property at any time; its
    // errors end this reply, never the browser.
    const bool clean = runCatchingXErrors(display, [&] {
        if (request.target == state.multiple) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            // Reads at most 1000 atoms, that is 500 pairs of target and property, and leaves the
            // property in place because the results are written back to it.
            if (XGetWindowProperty(display, request.requestor, request.property, 0, kMultipleWords, False,
                                   AnyPropertyType, &type, &format, &count, &after, &data) != Success)
                return false;
            if (format == 32 && data) {
                auto* pairs = reinterpret_cast<long*>(data);
                // An odd last atom has no partner and is skipped: of 5 words, the pairs 0-1 and
                // 2-3 are handled.
                for (unsigned long i = 0; i + 1 < count; i += 2) {
                    if (!putSelectionOf(*this, static_cast<Atom>(pairs[i]), static_cast<Atom>(pairs[i + 1]),
                                        request.requestor))
                        pairs[i] = static_cast<long>(None);
                }
                // Refused targets now read None, so the requestor can tell which pairs were
                // filled.
                replaceProperty(display, request.requestor, request.property, state.multiple, 32, pairs,
                                static_cast<int>(count));
                reply.xselection.property = request.property;
            }
            if (data)
                XFree(data);
            return true;
        }
        if (putSelectionOf(*this, request.target, request.property, request.requestor))
            reply.xselection.property = request.property;
        return true;
    });
    // X errors can arrive after the request that caused them, so the property may already be set
    // when one is reported.
    if (!clean)
        reply.xselection.property = None;
    // Sent last, since the requestor reads the properties once this event arrives. It is guarded
    // on its own because the window may be gone by now.
    runCatchingXErrors(display, [&] { return XSendEvent(display, request.requestor, False, NoEventMask, &reply) != 0; });
}
