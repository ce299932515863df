#include "XtVistane.h"

#include <X11/StringDefs.h>
#include <X11/Xatom.h>

#include "BaseOffscreen.h"
#include "ProxyCall.h"
#include "SVGImports.h"
#include "SupportHandOver.h"
#include "X11Offscreen.h"
#include "X11OffscreenFactory.h"
#include "XtActionQueueSupport.h"
#include "XtCursorSupport.h"
#include "XtMenuSupport.h"
#include "XtQueuedConfigure.h"
#include "XtSVGDialogSupport.h"
#include "XtSVGInit.h"
#include "XtViewHostLink.h"

XtVistane::XtVistane()
{
    setOffscreenFactory(this);
}

XtVistane::~XtVistane()
{
    detach(true);
    // The supports made for the window point at this host: the view object
    // lets go of its action queue support (and its timer) now.
    try {
        setActionQueueSupport(nullptr);
    } catch (const SOMErrorInfo_s&) {
    }
    setOffscreenFactory(nullptr);
    XtViewHostLink::viewHostDestroyed(this);
}

void XtVistane::attachTo(Widget widget, bool addReference)
{
    detach(true);
    if (!widget)
        return;
    if (addReference) {
        addRef();
        m_holdsAttachReference = true;
    }
    m_widget = widget;
    // Focus is known from the new window's own focus events.
    m_keyboardFocus = XtKeyboardFocus();
    XtAddEventHandler(widget, kEventMask, True, &XtVistane::windowProcStub, this);
    XtAddCallback(widget, XtNdestroyCallback, &XtVistane::widgetDestroyed, this);
    const XtSVGState& state = xtSVGState();
    if (XtWindow(widget) && state.wmDeleteWindow != None) {
        Atom protocols[] = {state.wmDeleteWindow};
        XSetWMProtocols(XtDisplay(widget), XtWindow(widget), protocols, 1);
    }
}

void XtVistane::detach(bool)
{
    freeSelectionPixmaps();
    // A widget being destroyed was forgotten before: its window is not
    // touched.
    m_partialPicture.leave(m_widget ? XtDisplay(m_widget) : nullptr, m_widget ? XtWindow(m_widget) : None);
    if (m_widget) {
        XtViewHostLink::viewHostDetached(this);
        // The handler is removed whoever owns the widget: left behind, it
        // would call this host after it is gone, or hand another window's
        // events to it.
        XtRemoveEventHandler(m_widget, kEventMask, True, &XtVistane::windowProcStub, this);
        XtRemoveCallback(m_widget, XtNdestroyCallback, &XtVistane::widgetDestroyed, this);
        m_widget = nullptr;
    }
    if (m_holdsAttachReference) {
        m_holdsAttachReference = false;
        release();
    }
}

void XtVistane::widgetDestroyed(Widget, XtPointer closure, XtPointer)
{
    // The widget is going: the supports hear of it while it is still
    // whole, then nothing of it is touched any more.
    auto* self = static_cast<XtVistane*>(closure);
    XtViewHostLink::viewHostDetached(self);
    self->m_widget = nullptr;
    self->detach(false);
}

void XtVistane::setupSupportObjects()
{
    if (!m_widget)
        return;
    try {
        handOver(new XtActionQueueSupport(XtWidgetToApplicationContext(m_widget), this),
                 [this](SOMImported* support) { setActionQueueSupport(support); });
        handOver(new XtMenuSupport(m_widget, this),
                 [this](SOMImported* support) { setMenuSupport(support); });
        handOver(new XtSVGDialogSupport(m_widget),
                 [this](SOMImported* support) { setSVGDialogSupport(support); });
        handOver(new XtCursorSupport(this),
                 [this](SOMImported* support) { setCursorSupport(support); });
    } catch (const SOMErrorInfo_s&) {
    }
}

BaseOffscreen* XtVistane::createOffscreen(int x, int y, int width, int height)
{
    if (!m_widget || !XtWindow(m_widget))
        return nullptr;
    return createX11Offscreen(XtDisplay(m_widget), XtWindow(m_widget), x, y, width, height);
}

void XtVistane::blitToScreen(int x, int y, int width, int height)
{
    if (!m_widget || !XtWindow(m_widget))
        return;
    if (!getOffscreen())
        update(false, false);
    auto* buffer = dynamic_cast<X11Offscreen*>(getOffscreen());
    if (!buffer)
        return;
    // The mark goes before the copy: whoever watches the window finds the
    // picture whole once the copy is seen, and never takes a drawing that
    // is not finished for it.
    switch (picture()) {
    case Picture::kNothingYet:
        // The window keeps what it shows until the view object's update
        // draws the buffer and copies it.
        return;
    case Picture::kUnfinished:
        m_partialPicture.shown(XtDisplay(m_widget), XtWindow(m_widget), x, y, width, height);
        break;
    case Picture::kFinished:
        m_partialPicture.completed(XtDisplay(m_widget), XtWindow(m_widget), x, y, width, height);
        break;
    }
    BaseOffscreen* saved = saveSelectedRectAndDrawSelection();
    buffer->blit(XtWindow(m_widget), x, y, width, height);
    buffer->flush();
    restoreSelectedRect(saved);
}

void XtVistane::showDrawingSoFar(int x, int y, int width, int height)
{
    if (!m_widget || !XtWindow(m_widget))
        return;
    auto* buffer = dynamic_cast<X11Offscreen*>(getOffscreen());
    if (!buffer)
        return;
    m_partialPicture.shown(XtDisplay(m_widget), XtWindow(m_widget), x, y, width, height);
    buffer->blit(XtWindow(m_widget), x, y, width, height);
    buffer->flush();
}

void XtVistane::setSelectedRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    BaseVistane::setSelectedRect(x, y, width, height);
    if (width <= 0 || height <= 0 || !m_widget || !XtWindow(m_widget))
        return;
    SOM_STR text = getSelectedText();
    if (!text.isNull() && text.getUTF8Strlen() > 0)
        XSetSelectionOwner(XtDisplay(m_widget), XA_PRIMARY, XtWindow(m_widget), CurrentTime);
}

void XtVistane::windowProcStub(Widget widget, XtPointer closure, XEvent* event, Boolean*)
{
    auto* self = static_cast<XtVistane*>(closure);
    // The view object's work may end this host; it stays whole until the
    // event is handled.
    self->addRef();
    self->windowProc(widget, event);
    self->release();
}

void XtVistane::windowProc(Widget widget, XEvent* event)
{
    if (!event)
        return;
    try {
        handleEvent(widget, event);
    } catch (const SOMErrorInfo_s&) {
    }
}

void XtVistane::deliverInput(const XtViewInput& input)
{
    switch (input.kind) {
    case XtViewInput::kMouse:
        processMouseEvent(input.x, input.y, input.type, static_cast<int32_t>(input.modifiers), input.button);
        break;
    case XtViewInput::kKeyboard:
        processKeyboardEvent(input.x, input.y, input.type, static_cast<int32_t>(input.modifiers), input.charCode,
                             input.keyCode, true);
        break;
    case XtViewInput::kFocus:
        processFocusEvent(input.x, input.y, input.type, static_cast<int32_t>(input.modifiers));
        break;
    }
}

void XtVistane::handleEvent(Widget, XEvent* event)
{
    switch (event->type) {
    case Expose:
        blitToScreen(event->xexpose.x, event->xexpose.y, event->xexpose.width, event->xexpose.height);
        return;
    case DestroyNotify:
        detach(false);
        return;
    case ConfigureNotify:
        followConfigure(event->xconfigure);
        return;
    case SelectionClear:
        clearSelection();
        return;
    case SelectionRequest:
        answerSelectionRequest(event->xselectionrequest);
        return;
    case ClientMessage:
        handleClientMessage(event->xclient);
        return;
    default:
        break;
    }
    for (const XtViewInput& input : translateInputEvent(*event, m_keyboardFocus))
        deliverInput(input);
}

void XtVistane::followConfigure(const XConfigureEvent& configure)
{
    // Configure events pile up while the view draws, each with the size
    // of its moment; only the last one says the size the window has, and
    // each before it would cost a drawing at a size it no longer has. The
    // round trip brings in those of the resizes asked for so far.
    XSync(configure.display, False);
    XtQueuedConfigure latest;
    latest.window = configure.window;
    findQueuedConfigures(configure.display, &latest, 1);
    const XConfigureEvent& size = latest.found ? latest.last : configure;
    setSize(size.width, size.height);
}

bool XtVistane::resizeIsWaiting() const
{
    if (!m_widget || !XtWindow(m_widget))
        return false;
    // The window's own configure events, and those of the widgets it lies
    // in: a browser gives its window a new size once its loop gets to its
    // shell's. Each is set against the size this host, or Xt, knows.
    struct Size {
        int width;
        int height;
    };
    std::vector<XtQueuedConfigure> windows;
    std::vector<Size> known;
    for (Widget widget = m_widget; widget; widget = XtParent(widget)) {
        if (!XtWindow(widget))
            continue;
        Size size{getWidth(), getHeight()};
        if (widget != m_widget) {
            Dimension width = 0;
            Dimension height = 0;
            XtVaGetValues(widget, XtNwidth, &width, XtNheight, &height, nullptr);
            size = Size{width, height};
        }
        XtQueuedConfigure window;
        window.window = XtWindow(widget);
        windows.push_back(window);
        known.push_back(size);
    }
    // The round trip brings in the events of the resizes asked for so far:
    // the window may pass through sizes on its way to the last one asked.
    XSync(XtDisplay(m_widget), False);
    findQueuedConfigures(XtDisplay(m_widget), windows.data(), windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].found
            && (windows[i].last.width != known[i].width || windows[i].last.height != known[i].height))
            return true;
    }
    return false;
}

void XtVistane::clearSelection()
{
    if (!SVGImports::resolve())
        return;
    SOMImportedRef document = getDocument();
    if (!document)
        return;
    SOMImportedRef root = ProxyCall<SOMImportedRef>(*document.get(), SVGImports::documentRootElement())();
    if (root)
        ProxyCall<void>(*root.get(), SVGImports::svgElementDeselectAll())();
}

void XtVistane::handleClientMessage(const XClientMessageEvent& message)
{
    const XtSVGState& state = xtSVGState();
    if (message.message_type != state.wmProtocols || message.format != 32 ||
        static_cast<Atom>(message.data.l[0]) != state.wmDeleteWindow || !m_holdsAttachReference || !m_widget)
        return;
    // The window is closed for good: this host lets go of it first (which
    // may end the host), then the widget goes.
    Widget widget = m_widget;
    detach(false);
    XtDestroyWidget(widget);
}
