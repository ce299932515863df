/*
 * Keeps a node's event listeners in a singly linked list in which every operation starts from the
 * head. Adding or removing may change the head, so the caller must store the answer. A matchable
 * listener belongs to its item, while others are held by a reference count, and the item's
 * destructor ends either hold. Items that a running fire has queued are unlinked and flagged here,
 * and the last queue entry to let go deletes them.
 */
#include "XPListenerItem.h"

#include "XPAtom.h"
#include "XPContext.h"
#include "XPEventListener.h"

namespace {

MatchableEventListener* asMatchable(XPEventListener* listener)
{
    // A null listener gives null here, so an item whose listener was taken away can be tested too.
    return dynamic_cast<MatchableEventListener*>(listener);
}

// A list owns the matchable listeners handed to it: the context that made
// them disposes of them; without a context nobody else would, so the list
// deletes them itself.
void disposeOf(XPContext* context, XPEventListener* matchable)
{
    if (context)
        context->eventListenerRemoved(matchable);
    else
        delete matchable;
}

} // namespace

XPListenerItem::XPListenerItem(XPContext* context, const XPString& type,
                               XPEventListener* listener, bool useCapture, bool isDefault)
    : m_context(context)
    , m_isDefault(isDefault)
    , m_useCapture(useCapture)
    , m_typeAtom(XPAtom::stringID(type))
    , m_type(type)
    , m_fireQueueCount(0)
    , m_toBeDeleted(false)
    , m_listener(listener)
    , m_next(nullptr)
{
    // Only plain listeners are counted; a matchable one is taken over as it is. The destructor
    // makes the same test, so the two must stay in step.
    if (listener && !asMatchable(listener))
        SOMAddRef(listener);
}

XPListenerItem::~XPListenerItem()
{
    // The listener is null after a remove without release, and then there is no hold to end.
    if (!m_listener)
        return;
    if (asMatchable(m_listener))
        disposeOf(m_context, m_listener);
    else
        SOMRelease(m_listener);
}

XPListenerItem* XPListenerItem::createList(XPContext* context, const XPString& type,
                                           XPEventListener* listener, bool useCapture,
                                           bool isDefault)
{
    return new XPListenerItem(context, type, listener, useCapture, isDefault);
}

XPListenerItem* XPListenerItem::add(const XPString& type, XPEventListener* listener,
                                    bool useCapture, bool isDefault)
{
    const int16_t typeAtom = XPAtom::stringID(type);
    // Defaults skip the search for duplicates, so one type can have several; getDefault then
    // answers the newest.
    if (!isDefault) {
        for (const XPListenerItem* item = this; item; item = item->m_next) {
            if (item->isType(typeAtom, type) && item->m_useCapture == useCapture
                && item->listenerEquals(listener)) {
                // The list took a matchable listener over with the call;
                // one it refuses as equal to its own goes at once, unless
                // it is the very one the list holds.
                if (listener != item->m_listener && asMatchable(listener))
                    disposeOf(m_context, listener);
                return nullptr;
            }
        }
    }
    XPListenerItem* head = new XPListenerItem(m_context, type, listener, useCapture, isDefault);
    head->m_next = this;
    return head;
}

XPListenerItem* XPListenerItem::remove(const XPString& type, XPEventListener* listener,
                                       bool useCapture, bool isDefault, bool release)
{
    const int16_t typeAtom = XPAtom::stringID(type);
    XPListenerItem* head = this;
    XPListenerItem* previous = nullptr;
    for (XPListenerItem* item = this; item; previous = item, item = item->m_next) {
        bool matches;
        // A default is found by type alone, which is why removeDefault can pass a null listener
        // and any phase.
        if (isDefault)
            matches = item->m_isDefault && item->isType(typeAtom, type);
        else
            matches = !item->m_isDefault && item->isType(typeAtom, type)
                && item->listenerEquals(listener) && item->m_useCapture == useCapture;
        if (!matches)
            continue;

        // With the pointer cleared, the destructor neither releases nor disposes of the listener,
        // so that hold passes to the caller.
        if (!release)
            item->m_listener = nullptr;
        // In a list C, B, A, removing B links C to A and answers C; removing C answers B. Removing
        // the only item answers null.
        if (previous)
            previous->m_next = item->m_next;
        else
            head = item->m_next;
        item->m_next = nullptr;
        if (item->isInFireQueue())
            item->setToBeDeleted();
        else
            delete item;
        // The item may be gone and its link is cleared, so the loop must not step on from it.
        break;
    }
    return head;
}

XPEventListener* XPListenerItem::getDefault(const XPString& type) const
{
    const int16_t typeAtom = XPAtom::stringID(type);
    for (const XPListenerItem* item = this; item; item = item->m_next) {
        if (item->m_isDefault && item->isType(typeAtom, type))
            return item->m_listener;
    }
    return nullptr;
}

XPListenerItem* XPListenerItem::removeDefault(const XPString& type)
{
    return remove(type, nullptr, false, true, true);
}

XPListenerItem* XPListenerItem::cloneList(const XPListenerItem& list, bool deep)
{
    if (!deep)
        return nullptr;
    XPListenerItem* head = nullptr;
    XPListenerItem* tail = nullptr;
    for (const XPListenerItem* item = &list; item; item = item->m_next) {
        MatchableEventListener* matchable = asMatchable(item->m_listener);
        if (!item->m_isDefault || !matchable)
            continue;
        XPListenerItem* copy = new XPListenerItem(item->m_context, item->m_type,
                                                  matchable->cloneListener(),
                                                  item->m_useCapture, true);
        // Appending at the tail keeps the order of the source, where add would reverse it.
        if (tail)
            tail->m_next = copy;
        else
            head = copy;
        tail = copy;
    }
    return head;
}

void XPListenerItem::deleteList()
{
    XPListenerItem* item = this;
    while (item) {
        // The successor is read first because the item may be deleted below.
        XPListenerItem* next = item->m_next;
        item->m_next = nullptr;
        if (item->isInFireQueue())
            item->setToBeDeleted();
        else
            delete item;
        item = next;
    }
}

bool XPListenerItem::isType(int16_t typeAtom, const XPString& type) const
{
    // Types without an atom share this one value, so only their text tells them apart.
    if (typeAtom == XPAtom::kNotAnAtom)
        return m_type == type;
    return m_typeAtom == typeAtom;
}

bool XPListenerItem::listenerEquals(XPEventListener* other) const
{
    // Plain listeners match by identity alone; a matchable one may also accept a different object
    // as equal.
    if (m_listener == other)
        return true;
    if (MatchableEventListener* matchable = asMatchable(m_listener))
        return matchable->equals(other);
    return false;
}
