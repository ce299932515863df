// The instance's one pending navigation: the URL and target the engine
// asked for last and the Xt timer that will pass them to the browser. A
// navigation waits for the event loop so that several asked for in one
// go reach the browser as the last of them alone.
#ifndef PENDING_NAVIGATION_H
#define PENDING_NAVIGATION_H

#include <X11/Intrinsic.h>

#include <string>

class PendingNavigation {
public:
    PendingNavigation() = default;
    PendingNavigation(const PendingNavigation&) = delete;
    PendingNavigation& operator=(const PendingNavigation&) = delete;
    ~PendingNavigation() { cancelTimer(); }

    // Replaces what is pending; a null URL leaves nothing pending. A null
    // target is kept as empty.
    void set(const char* url, const char* target);
    // Starts the timer unless one is pending or there is no context yet.
    void schedule(XtAppContext context, XtTimerCallbackProc proc, XtPointer datum);
    // The timer has fired: it is no longer pending.
    void timerFired() { m_timer = 0; }
    void cancelTimer();
    // Whether a navigation waited; the URL and target stay readable until
    // the next set.
    bool take();
    const char* url() const { return m_url.c_str(); }
    // "_self" for an empty target.
    const char* target() const { return m_target.empty() ? "_self" : m_target.c_str(); }

private:
    bool m_pending = false;
    std::string m_url;
    std::string m_target;
    XtIntervalId m_timer = 0;
};

#endif // PENDING_NAVIGATION_H
