// A reference to an entity; its children are the expansion.
#ifndef XP_ENTITY_REFERENCE_H
#define XP_ENTITY_REFERENCE_H

#include "XPContainerNode.h"

class XPEntityReference : public XPContainerNode {
public:
    XPEntityReference(XPDocument* document, const XPString& name);
    XPEntityReference(const XPEntityReference& other);
    ~XPEntityReference() override;

    int getClass() const override { return 15; }
    // The expansion's markup only: no reference is left in the output.
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;

    // The text of the children (nested references expanded); null when
    // nothing was added.
    XPString expandTextValue() const;
};

#endif // XP_ENTITY_REFERENCE_H
