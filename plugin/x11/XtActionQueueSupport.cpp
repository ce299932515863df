#include "XtActionQueueSupport.h"

#include "XtSVGInit.h"
#include "XtVistane.h"

XtActionQueueSupport::XtActionQueueSupport(XtAppContext context, XtVistane* vistane)
    : m_context(context), m_vistane(vistane)
{
}

XtActionQueueSupport::~XtActionQueueSupport()
{
    removeTimer();
}

void XtActionQueueSupport::removeTimer()
{
    if (m_timer)
        XtRemoveTimeOut(m_timer);
    m_timer = 0;
}

bool XtActionQueueSupport::inputIsWaiting() const
{
    Widget widget = m_vistane ? m_vistane->getWidget() : nullptr;
    Display* display = widget ? XtDisplay(widget) : xtSVGState().display;
    // Counting what was read keeps every event where it is; taking one out
    // and putting it back would move it ahead of events Xt already holds.
    return display && XEventsQueued(display, QueuedAfterReading) > 0;
}

void XtActionQueueSupport::processActionQueueAfter(uint32_t delay)
{
    removeTimer();
    if (!m_context)
        return;
    if (delay < kInputWait && inputIsWaiting())
        delay = kInputWait;
    m_delay = delay;
    m_timer = XtAppAddTimeOut(m_context, delay, &XtActionQueueSupport::timerFired, this);
}

void XtActionQueueSupport::timerFired(XtPointer closure, XtIntervalId*)
{
    auto* self = static_cast<XtActionQueueSupport*>(closure);
    self->m_timer = 0;
    XtVistane* vistane = self->m_vistane;
    if (!vistane)
        return;
    // The queue's work may replace this support or end the view host.
    self->addRef();
    vistane->addRef();
    try {
        vistane->processActionQueue();
    } catch (const SOMErrorInfo_s&) {
    }
    vistane->release();
    self->release();
}
