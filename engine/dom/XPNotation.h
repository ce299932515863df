// A notation declared by a document type. Nothing in the engine declares
// one (the parser reports no notation declarations), but the document
// type's notation map holds these, and scripts may read them.
#ifndef XP_NOTATION_H
#define XP_NOTATION_H

#include "XPContainerNode.h"

class XPNotation : public XPContainerNode {
public:
    // Null identifiers leave the fields null.
    XPNotation(XPDocument* document, const XPString& name, const XPString* publicId,
               const XPString* systemId);
    XPNotation(const XPNotation& other);
    ~XPNotation() override;

    int getClass() const override { return 13; }
    // A notation lives as long as its document type.
    void cleanup() override {}
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;

    virtual XPString getPublicId() const { return m_publicId; }
    virtual XPString getSystemId() const { return m_systemId; }

private:
    XPString m_publicId;
    XPString m_systemId;
};

#endif // XP_NOTATION_H
