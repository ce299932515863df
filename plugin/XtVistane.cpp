/*
 * Keeps the widget pointer and reports its loss, then the host's end, to XtViewHostLink.
 */
#include "XtVistane.h"

#include "XtViewHostLink.h"

XtVistane::~XtVistane()
{
    detach(true);
    XtViewHostLink::viewHostDestroyed(this);
}

void XtVistane::attachTo(void* widget, bool)
{
    m_widget = widget;
}

void XtVistane::detach(bool)
{
    // Told before the pointer is cleared, and only once per attachment.
    if (m_widget)
        XtViewHostLink::viewHostDetached(this);
    m_widget = nullptr;
}

void XtVistane::setupSupportObjects()
{
}
