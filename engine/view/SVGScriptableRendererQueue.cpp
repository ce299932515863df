// The view object's action queue: what is due runs when the host's timer
// calls processActionQueue, and the timer is re-armed for the next head.
#include "SVGScriptableRenderer.h"

#include <algorithm>

#include "SVGViewClock.h"

void SVGScriptableRenderer::schedule(SVGActionItem* action)
{
    if (!action || action->isScheduled())
        return;
    if (!m_actionQueueEnabled) {
        action->cancel(this);
        return;
    }
    if (m_queue.insert(action))
        updateTimer();
}

bool SVGScriptableRenderer::cancel(uint64_t token)
{
    bool wasHead = false;
    SVGActionItem* action = m_queue.remove(token, &wasHead);
    if (!action)
        return false;
    action->cancel(this);
    // An armed timer for a removed head finds nothing due and re-arms.
    if (!wasHead)
        updateTimer();
    return true;
}

void SVGScriptableRenderer::cancelAll()
{
    while (SVGActionItem* action = m_queue.takeFirst())
        action->cancel(this);
}

SVGActionItem* SVGScriptableRenderer::nextAction(uint64_t now)
{
    return m_queue.takeDue(now);
}

void SVGScriptableRenderer::setActionQueueEnabled(bool enabled)
{
    m_actionQueueEnabled = enabled;
    if (!enabled)
        cancelAll();
}

uint64_t SVGScriptableRenderer::evalLater(int line, bool flag, const XPString& type,
                                          const XPString& code, uint64_t delay, uint64_t interval)
{
    auto* action = new SVGEvalAction(line, flag, type, code, SVGViewClock::now() + delay, interval);
    const uint64_t token = action->getToken();
    schedule(action);
    return token;
}

uint64_t SVGScriptableRenderer::callLater(XPEventListener* function, uint64_t delay, uint64_t interval)
{
    auto* action = new SVGEvalAction(function, SVGViewClock::now() + delay, interval);
    const uint64_t token = action->getToken();
    schedule(action);
    return token;
}

void SVGScriptableRenderer::processActionQueue()
{
    // A script action may close the view; the batch still needs this
    // object until it is over.
    SOMAddRef(this);
    struct Release {
        SVGScriptableRenderer* view;
        ~Release() { SOMRelease(view); }
    } release{this};

    if (m_reloadPending) {
        // A reload replaces the document and everything queued for it.
        m_reloadPending = false;
        doReload();
        updateTimer();
        return;
    }
    const uint64_t now = SVGViewClock::now();
    SVGActionItem* batch[kMaxBatch];
    int count = 0;
    while (count < kMaxBatch) {
        SVGActionItem* action = nextAction(now);
        if (!action)
            break;
        batch[count++] = action;
    }
    runBatch(batch, count, now);
    updateTimer();
}

void SVGScriptableRenderer::runBatch(SVGActionItem** batch, int count, uint64_t now)
{
    // Highest priority first; stable, so that actions of one priority keep
    // their due order.
    std::stable_sort(batch, batch + count, [](const SVGActionItem* a, const SVGActionItem* b) {
        return SVGActionItem::comparePriorities(a, b) > 0;
    });
    for (int i = 0; i < count; ++i) {
        SVGActionItem* action = batch[i];
        // Read before the run: an action that answers done may be gone.
        const uint64_t previousDue = action->getScheduledTime();
        uint64_t again;
        try {
            again = action->doIt(this);
        } catch (...) {
            // What has not run yet stays queued rather than leak. The
            // failed action is over: ended as an unrun one is, which frees
            // an action the queue owns, unless its run queued it again.
            for (int j = i + 1; j < count; ++j)
                m_queue.putBack(batch[j]);
            if (!action->isScheduled())
                action->cancel(this);
            throw;
        }
        if (again == SVGActionItem::kDone)
            continue;
        uint64_t due = previousDue + again;
        if (due < previousDue || due < now)
            due = now;
        action->setScheduledTime(due);
        schedule(action);
    }
}

void SVGScriptableRenderer::updateTimer()
{
    if (!m_actionQueueSupport || (m_queue.empty() && !m_reloadPending))
        return;
    const uint64_t now = SVGViewClock::now();
    const uint64_t target = m_reloadPending ? now : m_queue.head()->getScheduledTime();
    const uint64_t delay = target > now ? std::min(target - now, kMaxTimerDelay) : 0;
    m_actionQueueSupport->processActionQueueAfter(static_cast<unsigned long>(delay));
}
