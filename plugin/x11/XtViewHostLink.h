// A host support's link to the view host it serves. The engine owns the
// supports through their handles and may keep them after the view host is
// gone, so a support never holds the view host itself: the view host tells
// every link to it when it leaves its widget and when it ends, and a link
// whose view host ended answers null from then on.
#ifndef XT_VIEW_HOST_LINK_H
#define XT_VIEW_HOST_LINK_H

#include <X11/Intrinsic.h>

class XtVistane;

class XtViewHostLink {
public:
    explicit XtViewHostLink(XtVistane* host);
    virtual ~XtViewHostLink();
    XtViewHostLink(const XtViewHostLink&) = delete;
    XtViewHostLink& operator=(const XtViewHostLink&) = delete;

    // The view host, or null once it has ended.
    XtVistane* viewHost() const { return m_host; }
    // The view host's widget when it has a realised window, else null.
    Widget realizedWidget() const;

    // Called by the view host when it leaves its widget.
    static void viewHostDetached(XtVistane* host);
    // Called by the view host as it ends: links to it forget it.
    static void viewHostDestroyed(XtVistane* host);

protected:
    // The view host left its widget (anything shown over it must go).
    virtual void onViewHostDetached() {}

private:
    template <typename Visit>
    static void forEachLinkTo(XtVistane* host, Visit visit);

    XtVistane* m_host;
    XtViewHostLink* m_previous = nullptr;
    XtViewHostLink* m_next = nullptr;
};

#endif // XT_VIEW_HOST_LINK_H
