// Records a node that belongs to a document but hangs nowhere in its tree.
// The document keeps these records in a chain (newest first after an
// embedded head without node); a record keeps its node alive until the
// node is reinstated, deleted, or collected.
#ifndef XP_REMOVED_NODE_CONTAINER_H
#define XP_REMOVED_NODE_CONTAINER_H

#include "XPDOMException.h"
#include "XPMemory.h"
#include "XPNode.h"

class XPRemovedNodeContainer : public XPAllocated {
public:
    XPRemovedNodeContainer(XPNode* node = nullptr, XPRemovedNodeContainer* head = nullptr);
    XPRemovedNodeContainer(const XPRemovedNodeContainer&) = delete;
    XPRemovedNodeContainer& operator=(const XPRemovedNodeContainer&) = delete;
    // Collects the chain behind it, then deletes its own node.
    virtual ~XPRemovedNodeContainer();

    // Links this record right after `head` and points the node at it.
    // Every node a parser makes or a teardown removes passes here and
    // through destroyContainerOfReinstatedNode, so both stay inline.
    void initAndAttachContainer(XPNode* node, XPRemovedNodeContainer* head)
    {
        if (!head)
            XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
        m_node = node;
        m_previous = head;
        m_next = head->m_next;
        if (m_next)
            m_next->m_previous = this;
        head->m_next = this;
        if (node)
            node->setRemovedNodeContainer(this);
    }
    // Used on the head: deletes every record behind it with its node.
    // With `sparePeeredNodes`, nodes that a framework still holds stay.
    void garbageCollect(bool sparePeeredNodes = false);
    void removeFromChain()
    {
        if (m_previous)
            m_previous->m_next = m_next;
        if (m_next)
            m_next->m_previous = m_previous;
        m_previous = nullptr;
        m_next = nullptr;
    }
    // Gives the node back to the tree; answers it.
    XPNode* destroyContainerOfReinstatedNode(bool deleteContainer)
    {
        XPNode* node = m_node;
        if (!node)
            XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
        node->setRemovedNodeContainer(nullptr);
        m_node = nullptr;
        removeFromChain();
        if (deleteContainer)
            delete this;
        return node;
    }

    XPRemovedNodeContainer* getNextContainer() const { return m_next; }
    XPNode* getNode() const { return m_node; }

private:
    XPRemovedNodeContainer* m_previous;
    XPRemovedNodeContainer* m_next;
    XPNode* m_node;
};

#endif // XP_REMOVED_NODE_CONTAINER_H
