/*
 * Collects a branch in one pass by following child, sibling and parent links, then answers from
 * the holds it took, so the list stays fixed while the tree changes.
 */
#include "SVGHeldElements.h"

#include "XPBranchWalk.h"
#include "XPElement.h"

namespace {

XPNode* deepestFirstDescendant(XPNode* node)
{
    while (XPNode* child = node->getXPFirstChild())
        node = child;
    return node;
}

// The node after `node` in post-order inside `root`'s branch, `root`
// itself left out; null at the end.
XPNode* nextChildrenFirst(const XPNode* node, const XPNode* root)
{
    if (node == root)
        return nullptr;
    // A sibling's descendants come before the sibling, so the step goes down to its deepest first
    // child. With no sibling left, the parent's children are done and its own turn comes.
    if (XPNode* next = node->getXPNextSibling())
        return deepestFirstDescendant(next);
    XPNode* parent = node->getXPParentNode();
    return parent == root ? nullptr : parent;
}

XPElement* asElement(XPNode* node)
{
    return node && node->getXPNodeType() == ELEMENT_NODE ? static_cast<XPElement*>(node)
                                                          : nullptr;
}

} // namespace

SVGHeldElements::SVGHeldElements(XPNode* root, Order order, Filter filter)
    : m_order(order)
{
    // A childless root would be its own deepest descendant and end up in the list.
    if (!root || !root->getXPFirstChild())
        return;
    XPNode* node = order == kParentsFirst ? root->getXPFirstChild()
                                          : deepestFirstDescendant(root);
    while (node) {
        XPElement* element = asElement(node);
        if (element && filter(*element))
            m_holds.emplace_back(element);
        node = order == kParentsFirst ? XPNextInBranch(node, root, true)
                                      : nextChildrenFirst(node, root);
    }
}

SVGHeldElements::~SVGHeldElements()
{
    // Letting go of an element may delete its branch: the elements below
    // it are let go of first.
    if (m_order == kChildrenFirst) {
        for (XPNodeHold& hold : m_holds)
            hold.release();
    } else {
        // Parents were gathered first, so going backwards releases descendants first: a, its child
        // b, then c go as c, b, a.
        for (auto hold = m_holds.rbegin(); hold != m_holds.rend(); ++hold)
            hold->release();
    }
}

XPElement* SVGHeldElements::at(size_t index) const
{
    if (index >= m_holds.size())
        return nullptr;
    // The hold keeps a removed node alive, so it can still be asked.
    XPNode* node = m_holds[index].node();
    return node && node->isInDocument() ? static_cast<XPElement*>(node) : nullptr;
}
