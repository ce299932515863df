// SVG dialogs: a second view of the engine in a top-level window of its
// own (the About box). The engine first asks for the view object, loads
// its document into it, then asks for the window to be shown.
//
// Each view host made here is held by one reference until its dialog's
// window is destroyed (or, when it is never shown, until the support
// ends), so a closed dialog frees its view object. The support ends with
// the view object that shows the instance's document: dialogs still open
// then are closed and their view hosts let go at once, so that nothing a
// dialog holds (the instance's own host objects among them) outlives the
// instance, and no timer or callback of the plug-in outlives its library.
#ifndef XT_SVG_DIALOG_SUPPORT_H
#define XT_SVG_DIALOG_SUPPORT_H

#include <X11/Intrinsic.h>

#include <vector>

#include "BaseHostSupports.h"

class XtVistane;

class XtSVGDialogSupport : public BaseSVGDialogSupport {
public:
    // Dialog shells are made under `widget`.
    explicit XtSVGDialogSupport(Widget widget);
    ~XtSVGDialogSupport() override;

    SOMImportedRef createSVGDialog() override;
    void showSVGDialog(SOMImported* renderer, int32_t x, int32_t y, int32_t width, int32_t height,
                       uint32_t flags) override;

private:
    // A shown dialog: its view host (holding the reference createSVGDialog
    // took), its shell until that is destroyed, then the timer that lets
    // the view host go.
    struct ShownDialog {
        XtSVGDialogSupport* support;
        XtVistane* host;
        Widget shell;
        XtIntervalId release;
    };

    static void widgetDestroyedStub(Widget widget, XtPointer closure, XtPointer);
    static void dialogDestroyedStub(Widget shell, XtPointer closure, XtPointer);
    static void releaseViewHost(XtPointer closure, XtIntervalId*);
    // Closes the dialog's window if it still has one and lets its view
    // host go.
    static void endDialog(ShownDialog* dialog);

    Widget m_widget;
    // View hosts made but not shown yet, each holding the reference
    // createSVGDialog took.
    std::vector<XtVistane*> m_unshown;
    std::vector<ShownDialog*> m_shown;
};

#endif // XT_SVG_DIALOG_SUPPORT_H
