// SVG dialogs: a second view of the engine in a top-level window of its
// own (the About box). The engine first asks for the view object, loads
// its document into it, then asks for the window to be shown.
//
// Each view host made here is held by one reference until its dialog's
// window is destroyed (or, when it is never shown, until the support
// ends), so a closed dialog frees its view object.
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
    static void widgetDestroyedStub(Widget widget, XtPointer closure, XtPointer);
    static void dialogDestroyedStub(Widget shell, XtPointer closure, XtPointer);
    static void releaseViewHost(XtPointer closure, XtIntervalId*);

    Widget m_widget;
    // View hosts made but not shown yet, each holding the reference
    // createSVGDialog took.
    std::vector<XtVistane*> m_unshown;
};

#endif // XT_SVG_DIALOG_SUPPORT_H
