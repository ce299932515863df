// The DOM fragment: a container whose children move into the tree when it
// is inserted.
#ifndef XP_DOCUMENT_FRAGMENT_H
#define XP_DOCUMENT_FRAGMENT_H

#include "XPContainerNode.h"

class XPDocumentFragment : public XPContainerNode {
public:
    explicit XPDocumentFragment(XPDocument* document);
    XPDocumentFragment(const XPDocumentFragment& other);
    ~XPDocumentFragment() override;

    int getClass() const override { return 17; }
    // The children's markup only.
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;
};

#endif // XP_DOCUMENT_FRAGMENT_H
