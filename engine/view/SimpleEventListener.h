// The listener of an event attribute (onclick="..."): runs the attribute's
// script text through the view object with the event as "evt". Owned by
// the event target it is registered on.
#ifndef SIMPLE_EVENT_LISTENER_H
#define SIMPLE_EVENT_LISTENER_H

#include "XPEventListener.h"
#include "XPMemory.h"
#include "XPString.h"

class SVGScriptableRenderer;

class SimpleEventListener : public MatchableEventListener, public XPAllocated {
public:
    SimpleEventListener(const XPString& script, SVGScriptableRenderer* view);
    SimpleEventListener(const SimpleEventListener&) = delete;
    SimpleEventListener& operator=(const SimpleEventListener&) = delete;
    ~SimpleEventListener() override = default;

    // The event is the view's current event while the script runs, and no
    // longer afterwards, however the script ends.
    void handleEvent(XPEvent* event) override;
    // Another listener of an event attribute with the same script text.
    bool equals(XPEventListener* other) override;
    MatchableEventListener* cloneListener() override;

    const XPString& getScript() const { return m_script; }

private:
    XPString m_script;
    SVGScriptableRenderer* m_view;
};

#endif // SIMPLE_EVENT_LISTENER_H
