#include "XtViewHostLink.h"

#include <vector>

#include "XtVistane.h"

namespace {

// Every live link of the process. Intrusive, so that no link allocates and
// nothing is left for static destructors.
XtViewHostLink* s_firstLink = nullptr;

} // namespace

XtViewHostLink::XtViewHostLink(XtVistane* host) : m_host(host), m_next(s_firstLink)
{
    if (m_next)
        m_next->m_previous = this;
    s_firstLink = this;
}

XtViewHostLink::~XtViewHostLink()
{
    if (m_previous)
        m_previous->m_next = m_next;
    else
        s_firstLink = m_next;
    if (m_next)
        m_next->m_previous = m_previous;
}

Widget XtViewHostLink::realizedWidget() const
{
    if (!m_host)
        return nullptr;
    const Widget widget = static_cast<Widget>(m_host->getWidget());
    return widget && XtIsRealized(widget) && XtWindow(widget) ? widget : nullptr;
}

template <typename Visit>
void XtViewHostLink::forEachLinkTo(XtVistane* host, Visit visit)
{
    if (!host)
        return;
    // Collected first: a visit may end other links (a closed menu, say).
    std::vector<XtViewHostLink*> links;
    for (XtViewHostLink* link = s_firstLink; link; link = link->m_next) {
        if (link->m_host == host)
            links.push_back(link);
    }
    for (XtViewHostLink* link : links) {
        for (XtViewHostLink* live = s_firstLink; live; live = live->m_next) {
            if (live == link) {
                visit(link);
                break;
            }
        }
    }
}

void XtViewHostLink::viewHostDetached(XtVistane* host)
{
    forEachLinkTo(host, [](XtViewHostLink* link) { link->onViewHostDetached(); });
}

void XtViewHostLink::viewHostDestroyed(XtVistane* host)
{
    forEachLinkTo(host, [](XtViewHostLink* link) {
        link->onViewHostDetached();
        link->m_host = nullptr;
    });
}
