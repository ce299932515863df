/*
 * Runs the work a view has queued for itself. Each doIt() first clears m_scheduled, then calls
 * back into the view, and ends by telling the queue whether to go on: kDone, or the interval of a
 * repeating timer. The update action outlives its run, while the other three delete themselves
 * when done or cancelled, so a caller must not touch them afterwards.
 */
#include "SVGViewActions.h"

#include "SVGScriptableRenderer.h"
#include "SVGViewClock.h"
#include "XPEventListener.h"

uint64_t SVGUpdateAction::doIt(SVGScriptableRenderer* view)
{
    m_scheduled = false;
    view->reportDirtyAreas();
    return kDone;
}

SVGEvalAction::SVGEvalAction(XPEventListener* function, uint64_t due, uint64_t interval)
    : SVGActionItem(due), m_line(0), m_flag(false), m_function(function), m_interval(interval)
{
    SOMAddRef(m_function);
}

SVGEvalAction::~SVGEvalAction()
{
    SOMRelease(m_function);
}

uint64_t SVGEvalAction::doIt(SVGScriptableRenderer* view)
{
    m_scheduled = false;
    SVGScriptableRenderer::ScriptOutcome outcome;
    {
        // Known as running, so that its own script can clear it.
        struct Running {
            SVGScriptableRenderer* view;
            SVGEvalAction* previous;
            // Puts the earlier timer back before the delete below, so the view is not left
            // pointing at freed memory.
            ~Running() { view->setRunningTimer(previous); }
        } running{view, view->setRunningTimer(this)};
        outcome = m_function ? view->runScriptFunction(m_function)
                             : view->runScript(m_line, m_flag, m_type, m_code);
    }
    if (m_interval != kNever && !m_stopped && outcome != SVGScriptableRenderer::kStoppedByTimeLimit)
        return m_interval;
    delete this;
    return kDone;
}

void SVGEvalAction::cancel(SVGScriptableRenderer*)
{
    delete this;
}

uint64_t SVGBlitAction::doIt(SVGScriptableRenderer* view)
{
    m_scheduled = false;
    view->fireAreaChanged(m_x, m_y, m_width, m_height);
    delete this;
    return kDone;
}

void SVGBlitAction::cancel(SVGScriptableRenderer*)
{
    delete this;
}

// A delay of -5 counts as 0, since casting it to unsigned would wrap.
ReportDocumentLoadedAction::ReportDocumentLoadedAction(int delay)
    : SVGActionItem(SVGViewClock::now() + static_cast<uint64_t>(delay < 0 ? 0 : delay))
{
}

uint64_t ReportDocumentLoadedAction::doIt(SVGScriptableRenderer* view)
{
    m_scheduled = false;
    view->reportDocumentLoaded();
    delete this;
    return kDone;
}

void ReportDocumentLoadedAction::cancel(SVGScriptableRenderer*)
{
    delete this;
}
