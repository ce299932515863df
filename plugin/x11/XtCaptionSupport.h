// The title of a view host's own top-level window (an SVG dialog): the
// engine's title text becomes the window manager's name of the window.
// Status texts and tool tips have nowhere to go in such a window.
#ifndef XT_CAPTION_SUPPORT_H
#define XT_CAPTION_SUPPORT_H

#include "BaseHostSupports.h"
#include "XtViewHostLink.h"

class XtCaptionSupport : public BaseCaptionSupport, private XtViewHostLink {
public:
    explicit XtCaptionSupport(XtVistane* host) : XtViewHostLink(host) {}

    void setStatus(const SOM_STR&) override {}
    void setDefaultStatus(const SOM_STR&) override {}
    void setTitle(const SOM_STR& text) override;
    void setToolTip(const SOM_STR&) override {}
    // Diagnostics text; the engine never sends any.
    void trace(const SOM_STR&) {}
};

#endif // XT_CAPTION_SUPPORT_H
