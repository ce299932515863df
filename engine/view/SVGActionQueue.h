// The actions of one view object in ascending due time. Equal due times
// keep the order in which they were scheduled. The queue neither runs nor
// times anything: the view object takes what is due and asks its host for
// the next callback.
#ifndef SVG_ACTION_QUEUE_H
#define SVG_ACTION_QUEUE_H

#include <cstdint>

#include "SVGActionItem.h"

class SVGActionQueue {
public:
    SVGActionQueue() = default;
    SVGActionQueue(const SVGActionQueue&) = delete;
    SVGActionQueue& operator=(const SVGActionQueue&) = delete;

    // Queues an action not yet scheduled and marks it scheduled (one
    // already scheduled stays where it is); true when it became the head.
    bool insert(SVGActionItem* action);
    // Unlinks the action with that token and clears its scheduled flag;
    // null when none is queued. `wasHead` tells whether it was first.
    SVGActionItem* remove(uint64_t token, bool* wasHead);
    // The queued action with that token, left in place; null when none.
    SVGActionItem* find(uint64_t token) const;
    // The head, unlinked, when it is due at `now`; its scheduled flag stays
    // set until it runs.
    SVGActionItem* takeDue(uint64_t now);
    // Queues again an action taken by takeDue that did not run.
    void putBack(SVGActionItem* action);
    // The head, unlinked with its scheduled flag cleared; null when empty.
    SVGActionItem* takeFirst();

    SVGActionItem* head() const { return m_head; }
    bool empty() const { return !m_head; }

private:
    SVGActionItem* m_head = nullptr;
    SVGActionItem* m_tail = nullptr;
};

#endif // SVG_ACTION_QUEUE_H
