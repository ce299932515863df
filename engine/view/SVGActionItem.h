// One piece of deferred work in a view object's action queue: the next
// screen update, a blit, a script timer, a document start, a completed
// post. Nothing in the engine has a thread or loop of its own; the host's
// timer runs whatever is due.
#ifndef SVG_ACTION_ITEM_H
#define SVG_ACTION_ITEM_H

#include <cstdint>

#include "CDrawThreadChecker.h"
#include "XPMemory.h"

class SVGScriptableRenderer;

class SVGActionItem : public CDrawThreadChecker, public XPAllocated {
public:
    // A due time or doIt answer of all bits set: never, or done.
    static constexpr uint64_t kNever = ~uint64_t(0);
    static constexpr uint64_t kDone = ~uint64_t(0);

    // Takes the next token of the process (the first action made has 0).
    explicit SVGActionItem(uint64_t due);
    SVGActionItem(const SVGActionItem&) = delete;
    SVGActionItem& operator=(const SVGActionItem&) = delete;
    virtual ~SVGActionItem() = default;

    // Runs the action: kDone, or the milliseconds after its previous due
    // time at which it wants to run again. An owned action that answers
    // kDone has deleted itself.
    virtual uint64_t doIt(SVGScriptableRenderer* view);
    // The action was taken out of the queue unrun; an owned action deletes
    // itself.
    virtual void cancel(SVGScriptableRenderer* view);
    // Higher runs first among actions due together.
    virtual int getPriority() const { return 0; }

    bool isScheduled() const { return m_scheduled; }
    uint64_t getScheduledTime() const { return m_due; }
    uint64_t getToken() const { return m_token; }
    void setScheduledTime(uint64_t due) { m_due = due; }

    static int comparePriorities(const SVGActionItem* a, const SVGActionItem* b)
    {
        return a->getPriority() - b->getPriority();
    }

private:
    friend class SVGActionQueue;

    SVGActionItem* m_next = nullptr;
    uint64_t m_token;

protected:
    uint64_t m_due;
    bool m_scheduled = false;
};

#endif // SVG_ACTION_ITEM_H
