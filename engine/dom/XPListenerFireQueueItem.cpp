#include "XPListenerFireQueueItem.h"

#include <new>
#include <vector>

#include "XPAtom.h"
#include "XPDOMException.h"
#include "XPEvent.h"
#include "XPEventListener.h"
#include "XPLinkedChain.h"
#include "XPListenerItem.h"

namespace {

void releaseQueueEntry(XPListenerItem* item)
{
    item->setInFireQueue(false);
    if (item->isToBeDeleted() && !item->isInFireQueue())
        delete item;
}

} // namespace

XPListenerFireQueueItem::XPListenerFireQueueItem(XPListenerItem* item,
                                                 XPListenerFireQueueItem* next)
    : m_item(item)
    , m_next(next)
{
    m_item->setInFireQueue(true);
}

XPListenerFireQueueItem::~XPListenerFireQueueItem()
{
    XPDeleteChain(m_next, &XPListenerFireQueueItem::m_next);
    releaseQueueEntry(m_item);
}

void XPListenerFireQueueItem::fireQueue(XPEvent* event)
{
    // The queue was pushed in list order, so its far end holds the list's
    // head (the newest listener), which runs first.
    std::vector<XPListenerItem*> order;
    for (XPListenerFireQueueItem* entry = this; entry; entry = entry->m_next)
        order.push_back(entry->m_item);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        XPListenerItem* item = *it;
        if (item->isToBeDeleted())
            continue;
        XPEventListener* listener = item->getListener();
        if (!listener)
            continue;
        try {
            listener->handleEvent(event);
        } catch (...) {
            // One listener's failure must not keep the others from the event.
        }
    }
}

void XPListenerItem::fire(XPNode* node, XPEvent* event)
{
    if (!node || !event)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);

    const XPString type = event->getType();
    const int16_t typeAtom = XPAtom::stringID(type);
    const bool capturing = event->getEventPhase() == CAPTURING_PHASE;

    XPListenerFireQueueItem* queue = nullptr;
    for (XPListenerItem* item = this; item; item = item->getNext()) {
        if (!item->isType(typeAtom, type) || item->isCapture() != capturing)
            continue;
        XPListenerFireQueueItem* entry = new (std::nothrow) XPListenerFireQueueItem(item, queue);
        if (!entry) {
            delete queue;
            return;
        }
        queue = entry;
    }
    if (!queue)
        return;

    // From here on this list may lose any of its items, this one included:
    // only the queue is used.
    event->setCurrentNode(node);
    try {
        queue->fireQueue(event);
    } catch (...) {
        delete queue;
        throw;
    }
    delete queue;
}
