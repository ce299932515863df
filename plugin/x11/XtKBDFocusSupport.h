// Keyboard focus for the engine: moves the input focus to the view host's
// window when the document asks for it.
#ifndef XT_KBD_FOCUS_SUPPORT_H
#define XT_KBD_FOCUS_SUPPORT_H

#include "BaseHostSupports.h"
#include "XtViewHostLink.h"

class XtKBDFocusSupport : public BaseKBDFocusSupport, private XtViewHostLink {
public:
    explicit XtKBDFocusSupport(XtVistane* host) : XtViewHostLink(host) {}

    // False without a window; asked not to take the focus, true and the
    // focus left alone.
    bool setFocus(bool takeFocus) override;
};

#endif // XT_KBD_FOCUS_SUPPORT_H
