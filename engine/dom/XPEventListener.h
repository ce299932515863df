// Event listeners: a plain listener is reference-counted and compared by
// identity; a matchable listener belongs to the list that holds it and is
// compared by `equals`.
#ifndef XP_EVENT_LISTENER_H
#define XP_EVENT_LISTENER_H

#include "SOMObject.h"

class XPEvent;

class XPEventListener : public SOMObject {
public:
    virtual void handleEvent(XPEvent* event) = 0;
};

// The base of native listeners: a peer holder of its own, class 20.
class XPEventListenerImpl : public XPEventListener {
public:
    void setPeer(int framework, void* value, SOMPeerType type) override
    {
        m_peers.setPeer(framework, value, type);
    }
    void* getPeer(int framework) const override { return m_peers.getPeer(framework); }
    int getClass() const override { return 20; }
    void* getThis() override { return this; }
    // Native listeners are deleted by their owner, never by the object model.
    void cleanup() override {}

protected:
    SOMPeerHolder m_peers;
};

class MatchableEventListener : public XPEventListenerImpl {
public:
    virtual bool equals(XPEventListener* other) = 0;
    // A new listener of the same kind, or null when it cannot be copied.
    virtual MatchableEventListener* cloneListener() = 0;
};

#endif // XP_EVENT_LISTENER_H
