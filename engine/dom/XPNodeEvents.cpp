// The event factories of every node: the node becomes the new event's
// target, and the caller owns the event until it deletes it with
// deleteEvent.
#include "XPEvent.h"
#include "XPMutationEvent.h"
#include "XPNode.h"
#include "XPUIEvent.h"

XPUIEvent* XPNode::createErrorEvent()
{
    return new XPUIEvent(XPString("error"), this, true, false, -1, 0);
}

XPEvent* XPNode::createUIEvent(XPEvent* event, const XPString& type, bool bubbles,
                               bool cancelable, long time, unsigned int timeSecond)
{
    if (!event)
        return new XPUIEvent(type, this, bubbles, cancelable, time, timeSecond);
    // One event object sent to one node after the other: only the target
    // moves; phase, flags and time stay.
    event->setTarget(this);
    return event;
}

XPUIEvent* XPNode::createUIEvent(const XPString& type, bool bubbles, bool cancelable, long time,
                                 unsigned int timeSecond)
{
    return new XPUIEvent(type, this, bubbles, cancelable, time, timeSecond);
}

XPUIEvent* XPNode::createUIEvent(const XPString& type, long screenX, long screenY, long clientX,
                                 long clientY, bool altKey, bool ctrlKey, bool shiftKey,
                                 unsigned long keyCode, unsigned long charCode, short button,
                                 short detail, bool bubbles, bool cancelable,
                                 XPEventTarget* relatedTarget, long time,
                                 unsigned int timeSecond)
{
    return new XPUIEvent(type, this, screenX, screenY, clientX, clientY, altKey, ctrlKey,
                         shiftKey, keyCode, charCode, button, detail, bubbles, cancelable,
                         relatedTarget, time, timeSecond);
}

XPMutationEvent* XPNode::createMutationEvent(const XPString& type, bool bubbles)
{
    return new XPMutationEvent(type, this, bubbles);
}

XPMutationEvent* XPNode::createMutationEvent(const XPString& type, XPNode* relatedNode)
{
    return new XPMutationEvent(type, this, relatedNode);
}

XPMutationEvent* XPNode::createMutationEvent(const XPString& type, const XPString& prevValue,
                                             const XPString& newValue, const XPString& attrName)
{
    return new XPMutationEvent(type, this, prevValue, newValue, attrName);
}

void XPNode::deleteEvent(XPEvent* event)
{
    delete event;
}
