// Event dispatch over the node tree: the capture listeners of the target's
// ancestors from the top down, then the target's own listeners, then each
// ancestor's while the event bubbles.
//
// Listeners may change anything while they run: the tree, any listener
// list, the event's flags, even destroy the document. The document's
// dispatch level counter reads -1 once the document is gone; every running
// dispatch checks it after each node's listeners and then leaves without
// touching a node again.
#include <vector>

#include "XPContainerNode.h"
#include "XPDOMException.h"
#include "XPDocument.h"
#include "XPEvent.h"
#include "XPListenerItem.h"

namespace {

bool documentDestroyed(const int32_t* counter)
{
    return counter && *counter == -1;
}

// Runs the capture listeners of `topmost`'s chain, from the top down to
// `lowest`. The chain is read before the first listener runs; each node is
// kept alive while the phase walks it.
void captureAlong(XPNode* lowest, XPEvent* event, int32_t* counter)
{
    std::vector<XPNode*> chain;
    for (XPNode* node = lowest; node; node = node->getXPParentNode())
        chain.push_back(node);
    for (XPNode* node : chain)
        SOMAddRef(node);

    size_t next = chain.size();
    while (next > 0 && !event->isStopped()) {
        XPNode* node = chain[--next];
        node->fire(event);
        if (documentDestroyed(counter))
            return;  // the nodes died with the document: nothing to release
    }
    for (XPNode* node : chain)
        SOMRelease(node);
}

// One level of the document's dispatch nesting. The document leaves its
// counter at -1 when a listener destroys it; the outermost level, the last
// to see that, frees the counter.
class DispatchLevel {
public:
    explicit DispatchLevel(int32_t* counter)
        : m_counter(counter)
        , m_entryDepth(counter ? ++*counter : 0)
    {
    }
    DispatchLevel(const DispatchLevel&) = delete;
    DispatchLevel& operator=(const DispatchLevel&) = delete;
    ~DispatchLevel()
    {
        if (!m_counter)
            return;
        if (*m_counter != -1)
            --*m_counter;
        else if (m_entryDepth == 1)
            delete m_counter;
    }

    int32_t* counter() const { return m_counter; }
    bool documentDestroyed() const { return ::documentDestroyed(m_counter); }

private:
    int32_t* m_counter;
    int32_t m_entryDepth;
};

// Keeps the dispatch's target alive from the first capture listener on:
// one of them may take it out of the tree and drop the last handle to it.
// Letting go may delete it; after the document was destroyed there is
// nothing left to let go of.
class TargetHold {
public:
    TargetHold(XPNode* target, const DispatchLevel& level)
        : m_target(target)
        , m_level(level)
    {
        SOMAddRef(m_target);
    }
    TargetHold(const TargetHold&) = delete;
    TargetHold& operator=(const TargetHold&) = delete;
    ~TargetHold()
    {
        if (!m_level.documentDestroyed())
            SOMRelease(m_target);
    }

private:
    XPNode* m_target;
    const DispatchLevel& m_level;
};

} // namespace

void XPNode::captureEvent(XPEvent*) {}

void XPContainerNode::captureEvent(XPEvent* event)
{
    XPDocument* document = getXPOwnerDocument();
    captureAlong(this, event, document ? document->getEventDispatchLevelCounter() : nullptr);
}

void XPContainerNode::fire(XPEvent* event)
{
    if (m_listeners)
        m_listeners->fire(this, event);
}

bool XPContainerNode::dispatchEvent(XPEvent* event)
{
    XPDocument* document = getXPOwnerDocument();
    if (!document || !event)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);

    DispatchLevel level(document->getEventDispatchLevelCounter());
    const TargetHold hold(this, level);

    event->setEventPhase(CAPTURING_PHASE);
    if (XPNode* parent = getXPParentNode())
        captureAlong(parent, event, level.counter());
    if (level.documentDestroyed())
        return false;

    if (!event->isStopped()) {
        event->setEventPhase(AT_TARGET);
        XPNode* current = this;
        while (current) {
            // Keeps the node alive through its own listeners.
            SOMAddRef(current);
            current->fire(event);
            if (level.documentDestroyed())
                return false;
            if (event->isStopped() || !event->getBubbles()) {
                SOMRelease(current);
                break;
            }
            event->setEventPhase(BUBBLING_PHASE);
            XPNode* next = current->getParentNode();
            SOMRelease(current);
            current = next;
        }
    }
    // Letting go of the document as the event left it may have destroyed
    // a document that only a framework held, and this node with it.
    if (level.documentDestroyed())
        return false;
    return !event->isDefaultPrevented();
}
