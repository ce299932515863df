/*
 * Runs a stored script in the view with the event set around the call, and compares and copies
 * listeners by that script.
 */
#include "SimpleEventListener.h"

#include "SVGScriptableRenderer.h"

SimpleEventListener::SimpleEventListener(const XPString& script, SVGScriptableRenderer* view)
    : m_script(script), m_view(view)
{
}

void SimpleEventListener::handleEvent(XPEvent* event)
{
    // The script may release the view's last outside reference.
    SOMAddRef(m_view);
    // A destructor undoes both steps, so they also happen on an exception. The event is cleared
    // first, because the release may end the view.
    struct Clear {
        SVGScriptableRenderer* view;
        ~Clear()
        {
            view->setEvtObject(XPString(""), nullptr);
            SOMRelease(view);
        }
    } clear{m_view};
    m_view->setEvtObject(XPString(""), event);
    m_view->evalScript(0, true, XPString(""), m_script);
}

bool SimpleEventListener::equals(XPEventListener* other)
{
    auto* simple = dynamic_cast<SimpleEventListener*>(other);
    return simple && simple->m_script == m_script;
}

MatchableEventListener* SimpleEventListener::cloneListener()
{
    return new SimpleEventListener(m_script, m_view);
}
