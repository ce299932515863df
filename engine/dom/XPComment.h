// A comment node.
#ifndef XP_COMMENT_H
#define XP_COMMENT_H

#include "XPCharacterData.h"

// Storage, offset editing and the node name come from XPCharacterData; this type adds its class
// number, markup and shallow clone.
class XPComment : public XPCharacterData {
public:
    XPComment(XPDocument* document, const XPString& data);
    XPComment(const XPComment& other);
    ~XPComment() override;

    int getClass() const override { return 10; }
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;
};

#endif // XP_COMMENT_H
