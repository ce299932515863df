// One declared internal entity; its replacement text is a text child.
#ifndef XP_ENTITY_H
#define XP_ENTITY_H

#include "XPContainerNode.h"

class XPEntity : public XPContainerNode {
public:
    // Null identifiers leave the fields null.
    XPEntity(XPDocument* document, const XPString& name, const XPString* publicId,
             const XPString* systemId, const XPString* notationName);
    // Copies the container part only; the identifiers of the copy are null.
    XPEntity(const XPEntity& other);
    ~XPEntity() override;

    int getClass() const override { return 14; }
    // An entity lives as long as its document type.
    void cleanup() override {}
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;

    virtual XPString getPublicId() const { return m_publicId; }
    virtual XPString getSystemId() const { return m_systemId; }
    virtual XPString getNotationName() const { return m_notationName; }

private:
    XPString m_systemId;
    XPString m_publicId;
    XPString m_notationName;
};

#endif // XP_ENTITY_H
