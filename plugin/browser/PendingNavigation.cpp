#include "PendingNavigation.h"

namespace {

// Soon enough to feel immediate, late enough that requests made within
// one callback of the engine come together.
const unsigned long kNavigationDelay = 1;

} // namespace

void PendingNavigation::set(const char* url, const char* target)
{
    m_url.clear();
    m_target.clear();
    m_pending = url != nullptr;
    if (!url)
        return;
    m_url = url;
    if (target)
        m_target = target;
}

void PendingNavigation::schedule(XtAppContext context, XtTimerCallbackProc proc, XtPointer datum)
{
    if (m_timer || !context || !m_pending)
        return;
    m_timer = XtAppAddTimeOut(context, kNavigationDelay, proc, datum);
}

void PendingNavigation::cancelTimer()
{
    if (m_timer)
        XtRemoveTimeOut(m_timer);
    m_timer = 0;
}

bool PendingNavigation::take()
{
    const bool pending = m_pending;
    m_pending = false;
    return pending;
}
