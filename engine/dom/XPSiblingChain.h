// The doubly linked sibling list, held by its two ends, that a container's
// children and an attribute map's nodes are both kept in.
#ifndef XP_SIBLING_CHAIN_H
#define XP_SIBLING_CHAIN_H

class XPNode;

// Links `node` in before `next`, or at the end when next is null.
void XPInsertSibling(XPNode*& first, XPNode*& last, XPNode* node, XPNode* next);
// Puts `replacement` where `node` stands, or closes the gap when it is
// null; `node` leaves with no siblings.
void XPReplaceSibling(XPNode*& first, XPNode*& last, XPNode* node, XPNode* replacement);

#endif // XP_SIBLING_CHAIN_H
