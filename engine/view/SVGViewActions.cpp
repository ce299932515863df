#include "SVGViewActions.h"

#include "SVGScriptableRenderer.h"
#include "SVGViewClock.h"

uint64_t SVGUpdateAction::doIt(SVGScriptableRenderer* view)
{
    m_scheduled = false;
    view->reportDirtyAreas();
    return kDone;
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
            ~Running() { view->setRunningTimer(previous); }
        } running{view, view->setRunningTimer(this)};
        outcome = view->runScript(m_line, m_flag, m_type, m_code);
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
