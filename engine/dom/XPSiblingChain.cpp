/*
 * Links and unlinks nodes in a doubly linked list whose two ends the caller holds. Where a
 * neighbour is missing, the matching end is rewritten instead, so first and last stay right at the
 * edges.
 */
#include "XPSiblingChain.h"

#include "XPNode.h"

void XPInsertSibling(XPNode*& first, XPNode*& last, XPNode* node, XPNode* next)
{
    // In an empty list both previous and next are null, so the node becomes first and last at
    // once.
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

void XPReplaceSibling(XPNode*& first, XPNode*& last, XPNode* node, XPNode* replacement)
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
