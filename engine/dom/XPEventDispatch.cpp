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
#include "XPNodeHold.h"

namespace {

bool documentDestroyed(const int32_t* counter)
{
    return counter && *counter == -1;
}

// Runs the capture listeners of `lowest`'s chain of ancestors, from the top
// down to `lowest`. The chain is read before the first listener runs; each
// node is kept alive while the phase walks it.
void captureAlong(XPNode* lowest, XPEvent* event, int32_t* counter)
{
    std::vector<XPNode*> chain;
    for (XPNode* node = lowest; node; node = node->getXPParentNode())
        chain.push_back(node);
    std::vector<XPNodeHold> holds;
    holds.reserve(chain.size());
    for (XPNode* node : chain)
        holds.emplace_back(node);

    size_t next = chain.size();
    while (next > 0 && !event->isStopped()) {
        XPNode* node = chain[--next];
        node->fire(event);
        if (documentDestroyed(counter))
            return;  // the nodes died with the document: nothing to let go of
    }
    // Bottom up: letting go of an ancestor may delete its branch, and the
    // nodes below it must be let go of first.
    for (auto& hold : holds)
        hold.release();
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
    // The target is kept alive from the first capture listener on: one of
    // them may take it out of the tree and drop the last handle to it.
    XPNodeHold target(this);

    event->setEventPhase(CAPTURING_PHASE);
    XPNode* parent = getXPParentNode();
    if (parent && document->mayHaveCaptureListeners())
        captureAlong(parent, event, level.counter());
    if (level.documentDestroyed())
        return false;  // the target died with the document

    if (!event->isStopped()) {
        event->setEventPhase(AT_TARGET);
        XPNode* current = this;
        while (current) {
            // Keeps the node alive through its own listeners.
            XPNodeHold hold(current);
            current->fire(event);
            if (level.documentDestroyed())
                return false;
            if (event->isStopped() || !event->getBubbles()) {
                hold.release();
                break;
            }
            event->setEventPhase(BUBBLING_PHASE);
            XPNode* next = current->getParentNode();
            hold.release();
            current = next;
        }
    }
    // Letting go of the document as the event left it may have destroyed
    // a document that only a framework held, and the target with it.
    if (level.documentDestroyed())
        return false;
    const bool prevented = event->isDefaultPrevented();
    target.release();
    return !prevented;
}
