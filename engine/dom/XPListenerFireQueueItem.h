// One entry of the snapshot a fire takes of a node's listener list. While
// an entry exists its item is counted as queued, so a listener removed
// during the fire is only flagged and freed when the last queue that holds
// it ends.
#ifndef XP_LISTENER_FIRE_QUEUE_ITEM_H
#define XP_LISTENER_FIRE_QUEUE_ITEM_H

class XPEvent;
class XPListenerItem;

class XPListenerFireQueueItem {
public:
    // Counts the item as queued.
    XPListenerFireQueueItem(XPListenerItem* item, XPListenerFireQueueItem* next);
    XPListenerFireQueueItem(const XPListenerFireQueueItem&) = delete;
    XPListenerFireQueueItem& operator=(const XPListenerFireQueueItem&) = delete;
    // Destroys the rest of the queue too; frees items that were removed
    // while queued once no other queue holds them.
    virtual ~XPListenerFireQueueItem();

    // Calls the listeners of the queue from its far end back to this entry,
    // skipping removed items; a listener's exception is dropped and the
    // next listener still runs.
    void fireQueue(XPEvent* event);

    XPListenerItem* getItem() const { return m_item; }
    XPListenerFireQueueItem* getNext() const { return m_next; }

private:
    XPListenerItem* m_item;
    XPListenerFireQueueItem* m_next;
};

#endif // XP_LISTENER_FIRE_QUEUE_ITEM_H
