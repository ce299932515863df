// Depth-first, pre-order steps through a branch without recursion, so that
// however deep a tree grows, walking it never exhausts the stack.
#ifndef XP_BRANCH_WALK_H
#define XP_BRANCH_WALK_H

#include "XPNode.h"

// The node after `node` in pre-order inside `root`'s branch, or null at its
// end. With `descend` false the children of `node` are skipped.
inline XPNode* XPNextInBranch(const XPNode* node, const XPNode* root, bool descend)
{
    if (descend) {
        if (XPNode* first = node->getXPFirstChild())
            return first;
    }
    while (node && node != root) {
        if (XPNode* next = node->getXPNextSibling())
            return next;
        node = node->getXPParentNode();
    }
    return nullptr;
}

#endif // XP_BRANCH_WALK_H
