// The event-target role of every DOM node: listeners are added, removed
// and events dispatched through these three operations.
#ifndef XP_EVENT_TARGET_H
#define XP_EVENT_TARGET_H

#include "SOMObject.h"
#include "XPString.h"

class XPEvent;
class XPEventListener;

class XPEventTarget : public SOMObjectImpl {
public:
    int getClass() const override { return 19; }

    virtual void addEventListener(const XPString& type, XPEventListener* listener,
                                  bool useCapture) = 0;
    // `release` false leaves the listener to the caller.
    virtual void removeEventListener(const XPString& type, XPEventListener* listener,
                                     bool useCapture, bool release) = 0;
    // False when a listener prevented the default action, or when the
    // event could not be dispatched at all.
    virtual bool dispatchEvent(XPEvent* event) = 0;

    // What scripts reach: a removed listener is always released.
    void removeEventListener_som(const XPString& type, XPEventListener* listener, bool useCapture)
    {
        removeEventListener(type, listener, useCapture, true);
    }
};

#endif // XP_EVENT_TARGET_H
