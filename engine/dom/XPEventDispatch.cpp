// Event dispatch over the node tree: the capture listeners of the target's
// ancestors from the top down, then the target's own listeners, then each
// ancestor's while the event bubbles.
//
// Listeners may change anything while they run: the tree, any listener
// list, the event's flags, even destroy the document. The document's
// dispatch level counter reads -1 once the document is gone; every running
// dispatch checks it after each node's listeners and then leaves without
// touching a node again.
#include <memory>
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

// Keeps a node alive while dispatch walks it, without becoming one of its
// owners. A listener may take the node out of the tree or drop the last
// handle to it; letting go of the hold must then not be what deletes it.
// When the node's owners (frameworks, counted references) held it as the
// hold was taken and have all let go since, their last release found the
// node held and could not clean it up: letting go hands it to cleanup()
// as that release would have. Any other node stays as it is: in the tree,
// or kept by its document until it is reinstated, deleted or collected.
class DispatchHold {
public:
    explicit DispatchHold(XPNode* node)
        : m_node(node)
        , m_hadOwners(node->hasPeers())
    {
        SOMAddRef(node);
    }
    DispatchHold(const DispatchHold&) = delete;
    DispatchHold& operator=(const DispatchHold&) = delete;

    // May delete the node (and with a document, its whole tree).
    void release()
    {
        if (SOMDropReference(m_node) && m_hadOwners && !m_node->hasPeers())
            m_node->cleanup();
    }

private:
    XPNode* m_node;
    bool m_hadOwners;
};

// Runs the capture listeners of `lowest`'s chain of ancestors, from the top
// down to `lowest`. The chain is read before the first listener runs; each
// node is kept alive while the phase walks it.
void captureAlong(XPNode* lowest, XPEvent* event, int32_t* counter)
{
    std::vector<XPNode*> chain;
    for (XPNode* node = lowest; node; node = node->getXPParentNode())
        chain.push_back(node);
    std::vector<std::unique_ptr<DispatchHold>> holds;
    holds.reserve(chain.size());
    for (XPNode* node : chain)
        holds.push_back(std::make_unique<DispatchHold>(node));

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
        hold->release();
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
    DispatchHold target(this);

    event->setEventPhase(CAPTURING_PHASE);
    if (XPNode* parent = getXPParentNode())
        captureAlong(parent, event, level.counter());
    if (level.documentDestroyed())
        return false;  // the target died with the document

    if (!event->isStopped()) {
        event->setEventPhase(AT_TARGET);
        XPNode* current = this;
        while (current) {
            // Keeps the node alive through its own listeners.
            DispatchHold hold(current);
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
