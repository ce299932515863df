#include "XPRemovedNodeContainer.h"

#include "XPBranchWalk.h"
#include "XPDOMException.h"
#include "XPNode.h"

XPRemovedNodeContainer::XPRemovedNodeContainer(XPNode* node, XPRemovedNodeContainer* head)
    : m_previous(nullptr)
    , m_next(nullptr)
    , m_node(node)
{
    if (node && head)
        initAndAttachContainer(node, head);
}

XPRemovedNodeContainer::~XPRemovedNodeContainer()
{
    garbageCollect(false);
    removeFromChain();
    if (XPNode* node = m_node) {
        m_node = nullptr;
        node->setRemovedNodeContainer(nullptr);
        delete node;
    }
}

namespace {

// Takes every descendant that a framework still holds (with its branch)
// out of the branch about to be deleted; removal registers it again.
void detachPeeredDescendants(XPNode* root)
{
    XPNode* node = XPNextInBranch(root, root, true);
    while (node) {
        if (!node->hasPeers()) {
            node = XPNextInBranch(node, root, true);
            continue;
        }
        XPNode* next = XPNextInBranch(node, root, false);
        node->getXPParentNode()->removeXPChild(node);
        node = next;
    }
}

} // namespace

void XPRemovedNodeContainer::garbageCollect(bool sparePeeredNodes)
{
    if (!m_next)
        return;
    // Work from a private list: whatever a deleted node's destructor does
    // to the chain (it may reinstate or register nodes), the walk never
    // touches a record that was freed behind its back.
    XPRemovedNodeContainer pending;
    pending.m_next = m_next;
    m_next->m_previous = &pending;
    m_next = nullptr;

    while (XPRemovedNodeContainer* container = pending.m_next) {
        container->removeFromChain();
        if (sparePeeredNodes && container->m_node && container->m_node->hasPeers()) {
            // Still reachable from a framework: collecting it would leave
            // the framework holding freed memory.
            container->m_previous = this;
            container->m_next = m_next;
            if (m_next)
                m_next->m_previous = container;
            m_next = container;
            continue;
        }
        if (sparePeeredNodes && container->m_node)
            detachPeeredDescendants(container->m_node);
        delete container;
    }
}

