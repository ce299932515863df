#include "XtSVGDialogSupport.h"

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>

#include <algorithm>

#include "InternalScriptEngineLoader.h"
#include "XtCaptionSupport.h"
#include "SupportHandOver.h"
#include "XtHostActionSupport.h"
#include "XtKBDFocusSupport.h"
#include "XtVistane.h"

namespace {

const char kShellName[] = "DerizEDI.Dialog";

// A shell must have a size X accepts, or Xt ends the process.
Dimension shellExtent(int32_t value)
{
    return static_cast<Dimension>(std::clamp<int32_t>(value, 1, 32767));
}

} // namespace

XtSVGDialogSupport::XtSVGDialogSupport(Widget widget) : m_widget(widget)
{
    if (m_widget)
        XtAddCallback(m_widget, XtNdestroyCallback, widgetDestroyedStub, this);
}

XtSVGDialogSupport::~XtSVGDialogSupport()
{
    if (m_widget)
        XtRemoveCallback(m_widget, XtNdestroyCallback, widgetDestroyedStub, this);
    std::vector<XtVistane*> unshown;
    unshown.swap(m_unshown);
    for (XtVistane* host : unshown)
        host->release();
    std::vector<ShownDialog*> shown;
    shown.swap(m_shown);
    for (ShownDialog* dialog : shown)
        endDialog(dialog);
}

void XtSVGDialogSupport::endDialog(ShownDialog* dialog)
{
    if (dialog->release)
        XtRemoveTimeOut(dialog->release);
    if (const Widget shell = dialog->shell) {
        XtRemoveCallback(shell, XtNdestroyCallback, dialogDestroyedStub, dialog);
        // The view host leaves the window first (dropping the reference
        // the window held), so that the window's end, which Xt may put off
        // until the event in hand is dispatched, calls nothing of it.
        dialog->host->detach(false);
        XtDestroyWidget(shell);
    }
    dialog->host->release();
    delete dialog;
}

void XtSVGDialogSupport::widgetDestroyedStub(Widget, XtPointer closure, XtPointer)
{
    static_cast<XtSVGDialogSupport*>(closure)->m_widget = nullptr;
}

SOMImportedRef XtSVGDialogSupport::createSVGDialog()
{
    XtVistane* host = nullptr;
    try {
        host = new XtVistane;
        host->addRef();
        // The engine's handle of the view object is what it receives.
        if (!host->asRenderer()->getHandle()) {
            host->release();
            return SOMImportedRef();
        }
        // Its document's scripts (an onload, a button's window.close())
        // run as an instance's do; the loader is there before the engine
        // loads the document into the view.
        handOver(new InternalScriptEngineLoader(host), [host](SOMImported* s) { host->setScriptEngineLoader(s); });
        m_unshown.push_back(host);
        host->addRef();
        return SOMImportedRef(host->asRenderer());
    } catch (const SOMErrorInfo_s&) {
        if (host)
            host->release();
        return SOMImportedRef();
    }
}

void XtSVGDialogSupport::showSVGDialog(SOMImported* renderer, int32_t x, int32_t y, int32_t width,
                                       int32_t height, uint32_t)
{
    // Only a view object made here gets a window.
    const auto found = std::find_if(m_unshown.begin(), m_unshown.end(),
                                    [renderer](XtVistane* host) { return host->asRenderer() == renderer; });
    if (found == m_unshown.end() || !m_widget)
        return;
    XtVistane* host = *found;
    m_unshown.erase(found);
    const Widget shell = XtCreateWidget(kShellName, transientShellWidgetClass, m_widget, nullptr, 0);
    // The reference createSVGDialog took now lasts as long as the window.
    auto* dialog = new ShownDialog{this, host, shell, 0};
    m_shown.push_back(dialog);
    XtAddCallback(shell, XtNdestroyCallback, dialogDestroyedStub, dialog);
    XtMoveWidget(shell, static_cast<Position>(std::clamp<int32_t>(x, -32768, 32767)),
                 static_cast<Position>(std::clamp<int32_t>(y, -32768, 32767)));
    XtResizeWidget(shell, shellExtent(width), shellExtent(height), 2);
    XtRealizeWidget(shell);
    try {
        host->attachTo(shell, true);
        host->setSize(width, height);
        handOver(new XtCaptionSupport(host), [host](SOMImported* s) { host->setCaptionSupport(s); });
        handOver(new XtHostActionSupport(host, true), [host](SOMImported* s) { host->setHostActionSupport(s); });
        handOver(new XtKBDFocusSupport(host), [host](SOMImported* s) { host->setKeyboardFocusSupport(s); });
        host->setupSupportObjects();
    } catch (const SOMErrorInfo_s&) {
        // The window still shows; the view object lacks what failed.
    }
    XtMapWidget(shell);
}

void XtSVGDialogSupport::dialogDestroyedStub(Widget shell, XtPointer closure, XtPointer)
{
    // Released from the event loop, never inside the engine call (a
    // script's "close") that destroyed the window.
    auto* dialog = static_cast<ShownDialog*>(closure);
    dialog->shell = nullptr;
    dialog->release = XtAppAddTimeOut(XtWidgetToApplicationContext(shell), 0, releaseViewHost, dialog);
}

void XtSVGDialogSupport::releaseViewHost(XtPointer closure, XtIntervalId*)
{
    auto* dialog = static_cast<ShownDialog*>(closure);
    dialog->release = 0;
    std::vector<ShownDialog*>& shown = dialog->support->m_shown;
    shown.erase(std::find(shown.begin(), shown.end(), dialog));
    endDialog(dialog);
}
