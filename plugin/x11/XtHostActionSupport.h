// The two host actions the engine may ask for by name: "close" closes a
// dialog's own window (a browser's window is not the plug-in's to close),
// "copySVG" makes the view's window the owner of the PRIMARY selection,
// which then serves the selected text or the whole document.
#ifndef XT_HOST_ACTION_SUPPORT_H
#define XT_HOST_ACTION_SUPPORT_H

#include "BaseHostSupports.h"
#include "XtViewHostLink.h"

class XtHostActionSupport : public BaseHostActionSupport, private XtViewHostLink {
public:
    // `ownsWindow`: the view host's window is the plug-in's own (a dialog).
    XtHostActionSupport(XtVistane* host, bool ownsWindow) : XtViewHostLink(host), m_ownsWindow(ownsWindow) {}

    bool supportsAction(const SOM_STR& action) override;
    void performAction(const SOM_STR& action, const SOM_STR& argument) override;

private:
    bool m_ownsWindow;
};

#endif // XT_HOST_ACTION_SUPPORT_H
