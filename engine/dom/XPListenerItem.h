// One element of a node's listener list; a list is named by its head, and
// operations that change the list answer the new head. The newest listener
// is always at the head.
#ifndef XP_LISTENER_ITEM_H
#define XP_LISTENER_ITEM_H

#include <cstdint>

#include "XPString.h"

class XPContext;
class XPEvent;
class XPEventListener;
class XPNode;

class XPListenerItem {
public:
    XPListenerItem(XPContext* context, const XPString& type, XPEventListener* listener,
                   bool useCapture, bool isDefault);
    XPListenerItem(const XPListenerItem&) = delete;
    XPListenerItem& operator=(const XPListenerItem&) = delete;
    virtual ~XPListenerItem();

    static XPListenerItem* createList(XPContext* context, const XPString& type,
                                      XPEventListener* listener, bool useCapture, bool isDefault);
    // The new head, or null when the same listener is already registered
    // for the type and phase (the list is then unchanged). A list owns the
    // matchable listeners handed to it: one refused as equal to a listener
    // it holds is disposed of (through the context, or deleted without one).
    XPListenerItem* add(const XPString& type, XPEventListener* listener, bool useCapture,
                        bool isDefault);
    XPListenerItem* remove(const XPString& type, XPEventListener* listener, bool useCapture,
                           bool isDefault, bool release);
    XPEventListener* getDefault(const XPString& type) const;
    XPListenerItem* removeDefault(const XPString& type);
    // Copies the matchable default listeners; null unless deep.
    static XPListenerItem* cloneList(const XPListenerItem& list, bool deep);
    // Destroys this item and every item after it; items that a running
    // fire still holds are unlinked and left for that fire to free.
    void deleteList();
    // Calls the listeners of this list that match the event's type and
    // phase, newest first, on a snapshot taken before the first one runs.
    void fire(XPNode* node, XPEvent* event);

    bool isType(int16_t typeAtom, const XPString& type) const;
    bool listenerEquals(XPEventListener* other) const;

    // Nested fires may queue the same item: each queue entry counts, and
    // the item stays allocated until the last of them has ended.
    bool isInFireQueue() const { return m_fireQueueCount != 0; }
    void setInFireQueue(bool inQueue)
    {
        if (inQueue)
            ++m_fireQueueCount;
        else if (m_fireQueueCount)
            --m_fireQueueCount;
    }
    bool isToBeDeleted() const { return m_toBeDeleted; }
    void setToBeDeleted() { m_toBeDeleted = true; }

    XPContext* getContext() const { return m_context; }
    bool isDefault() const { return m_isDefault; }
    bool isCapture() const { return m_useCapture; }
    const XPString& getType() const { return m_type; }
    XPEventListener* getListener() const { return m_listener; }
    XPListenerItem* getNext() const { return m_next; }

private:
    XPContext* m_context;
    bool m_isDefault;
    bool m_useCapture;
    int16_t m_typeAtom;
    XPString m_type;
    uint32_t m_fireQueueCount;
    bool m_toBeDeleted;
    XPEventListener* m_listener;
    XPListenerItem* m_next;
};

#endif // XP_LISTENER_ITEM_H
