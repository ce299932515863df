// A DOM event. Events are made by engine code through the factories on the
// target node, dispatched by the node, and deleted by whoever made them;
// scripts and the plug-in see them as objects of the model but never own
// them.
#ifndef XP_EVENT_H
#define XP_EVENT_H

#include <cstdint>

#include "SOMObject.h"
#include "XPString.h"

class XPNode;

enum XPEventPhase : int32_t { CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

class XPEvent : public SOMObjectImpl {
public:
    XPEvent(const XPString& type, XPNode* target, bool bubbles, bool cancelable);
    XPEvent(const XPEvent&) = delete;
    XPEvent& operator=(const XPEvent&) = delete;
    ~XPEvent() override;

    int getClass() const override { return 21; }
    // The creator deletes an event; the object model never does.
    void cleanup() override {}

    virtual XPString getType() const { return m_type; }
    virtual XPNode* getTarget() const { return m_target; }
    virtual XPNode* getCurrentNode() const { return m_currentNode; }
    virtual uint16_t getEventPhase() const { return static_cast<uint16_t>(m_phase); }
    virtual bool getBubbles() const { return m_bubbles; }
    virtual bool getCancelable() const { return m_cancelable; }
    virtual void stopPropagation() { m_stopped = true; }
    // Only a cancelable event can have its default action prevented.
    virtual void preventDefault();
    // Type, bubbles and cancelable are fixed by the constructor; scripts
    // that call this change nothing.
    virtual void initEvent(const XPString& type, bool bubbles, bool cancelable);

    // What dispatch and re-targeting change.
    void setTarget(XPNode* target) { m_target = target; }
    void setCurrentNode(XPNode* node) { m_currentNode = node; }
    void setEventPhase(int32_t phase) { m_phase = phase; }
    bool isStopped() const { return m_stopped; }
    bool isDefaultPrevented() const { return m_prevented; }
    // Byte comparison of the type text, for classification without a copy.
    const XPString& typeText() const { return m_type; }

    // Called by every node as it is deleted: no live event keeps pointing
    // at it, so a script that still holds the event reads null instead of
    // freed memory. Inline: every node's destructor asks, and there is
    // seldom a live event.
    static void nodeDeleted(XPNode* node)
    {
        for (XPEvent* event = s_firstLive; event; event = event->m_nextLive)
            event->forgetNode(node);
    }

protected:
    // Clears this event's pointers to the node; subclasses clear their own
    // and call this.
    virtual void forgetNode(XPNode* node);

private:
    XPString m_type;
    XPNode* m_target;
    XPNode* m_currentNode;
    int32_t m_phase;
    bool m_stopped;
    bool m_prevented;
    bool m_bubbles;
    bool m_cancelable;
    // The chain of live events that nodeDeleted walks.
    XPEvent* m_previousLive;
    XPEvent* m_nextLive;
    static XPEvent* s_firstLive;
};

#endif // XP_EVENT_H
