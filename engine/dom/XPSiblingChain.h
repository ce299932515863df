// The doubly linked sibling list, held by its two ends, that a container's
// children and an attribute map's nodes are both kept in. Inline: every
// node a parser appends and every node a teardown removes passes here.
#ifndef XP_SIBLING_CHAIN_H
#define XP_SIBLING_CHAIN_H

#include "XPNode.h"

// Links `node` in before `next`, or at the end when next is null.
inline void XPInsertSibling(XPNode*& first, XPNode*& last, XPNode* node, XPNode* next)
{
    XPNode* previous = next ? next->getXPPreviousSibling() : last;
    node->setSiblings(previous, next);
    if (previous)
        previous->setXPNextSibling(node);
    else
        first = node;
    if (next)
        next->setXPPreviousSibling(node);
    else
        last = node;
}

// Puts `replacement` where `node` stands, or closes the gap when it is
// null; `node` leaves with no siblings.
inline void XPReplaceSibling(XPNode*& first, XPNode*& last, XPNode* node, XPNode* replacement)
{
    XPNode* previous = node->getXPPreviousSibling();
    XPNode* next = node->getXPNextSibling();
    if (replacement)
        replacement->setSiblings(previous, next);
    if (previous)
        previous->setXPNextSibling(replacement ? replacement : next);
    else
        first = replacement ? replacement : next;
    if (next)
        next->setXPPreviousSibling(replacement ? replacement : previous);
    else
        last = replacement ? replacement : previous;
    node->setSiblings(nullptr, nullptr);
}

#endif // XP_SIBLING_CHAIN_H
