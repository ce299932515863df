// The engine's action queue asks to be called back after a delay; one Xt
// timer per view host answers, so that the work runs from the browser's
// own event loop. While X input is waiting, a request for less than 30 ms
// waits 30 ms, so that input is handled before the next engine work.
#ifndef XT_ACTION_QUEUE_SUPPORT_H
#define XT_ACTION_QUEUE_SUPPORT_H

#include <X11/Intrinsic.h>

#include "BaseHostSupports.h"

class XtVistane;

class XtActionQueueSupport : public BaseActionQueueSupport {
public:
    XtActionQueueSupport(XtAppContext context, XtVistane* vistane);
    ~XtActionQueueSupport() override;

    // Replaces the pending timer with one of `delay` ms (raised to 30 while
    // X input waits).
    void processActionQueueAfter(uint32_t delay) override;

    // The delay of the pending timer, or -1 when none is pending.
    long pendingDelay() const { return m_timer ? static_cast<long>(m_delay) : -1; }

    // The shortest wait while input is queued.
    static const uint32_t kInputWait = 30;

private:
    static void timerFired(XtPointer closure, XtIntervalId* id);
    void removeTimer();
    // Whether an event waits in the display's queue; the queue is only
    // looked at, never reordered.
    bool inputIsWaiting() const;

    XtAppContext m_context;
    XtVistane* m_vistane;
    XtIntervalId m_timer = 0;
    uint32_t m_delay = 0;
};

#endif // XT_ACTION_QUEUE_SUPPORT_H
