// Keeps a node alive while engine code that runs listeners or scripts walks
// it, without becoming one of its owners. A listener or script may take the
// node out of the tree or drop the last handle to it; letting go of the
// hold must then not be what deletes it.
//
// When the node's owners (frameworks, counted references) held it as the
// hold was taken and have all let go since, their last release found the
// node held and could not clean it up: letting go hands it to cleanup() as
// that release would have. Any other node stays as it is: in the tree, or
// kept by its document until it is reinstated, deleted or collected (a
// collection spares a held node).
#ifndef XP_NODE_HOLD_H
#define XP_NODE_HOLD_H

#include "XPNode.h"

class XPNodeHold {
public:
    explicit XPNodeHold(XPNode* node)
        : m_node(node)
        , m_hadOwners(node->hasPeers())
    {
        SOMAddRef(node);
    }
    XPNodeHold(XPNodeHold&& other) noexcept
        : m_node(other.m_node)
        , m_hadOwners(other.m_hadOwners)
    {
        other.m_node = nullptr;
    }
    XPNodeHold(const XPNodeHold&) = delete;
    XPNodeHold& operator=(const XPNodeHold&) = delete;
    XPNodeHold& operator=(XPNodeHold&&) = delete;
    // A hold never let go of is abandoned: its node died with its
    // document, and nothing of it may be touched.
    ~XPNodeHold() = default;

    XPNode* node() const { return m_node; }

    // May delete the node (and with a document, its whole tree). Once let
    // go of, the hold names no node.
    void release()
    {
        XPNode* node = m_node;
        m_node = nullptr;
        if (node && SOMDropReference(node) && m_hadOwners && !node->hasPeers())
            node->cleanup();
    }

private:
    XPNode* m_node;
    bool m_hadOwners;
};

#endif // XP_NODE_HOLD_H
