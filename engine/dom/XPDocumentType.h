// The DOCTYPE node: its name, identifiers and the internal entities the
// internal subset declares.
#ifndef XP_DOCUMENT_TYPE_H
#define XP_DOCUMENT_TYPE_H

#include "XPContainerNode.h"

class XPEntity;

class XPDocumentType : public XPContainerNode {
public:
    XPDocumentType(XPDocument* document, const XPString& name, const XPString& publicId,
                   const XPString& systemId, const XPString& internalSubset);
    XPDocumentType(const XPDocumentType& other);
    ~XPDocumentType() override;

    int getClass() const override { return 12; }
    void cleanup() override;
    void setXPOwnerDocument(XPDocument* document) override;
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;

    virtual XPString getName() const { return getNodeName(); }
    virtual XPNamedNodeMap* getEntities() const { return m_entities; }
    virtual XPNamedNodeMap* getNotations() const { return m_notations; }
    virtual XPString getPublicId() const { return m_publicId; }
    virtual XPString getSystemId() const { return m_systemId; }
    // Raises UNIMPLEMENTED_DOM_ERR: the subset is never handed out.
    virtual XPString getInternalSubset() const;
    // Each stores first, then tells the owner document (INVALID_ACCESS_ERR
    // without one).
    virtual void setName(const XPString& name);
    virtual void setPublicId(const XPString& publicId);
    virtual void setSystemId(const XPString& systemId);
    // A node of the same name that it replaces is deleted.
    virtual void addEntity(XPNode* entity);
    virtual void addNotation(XPNode* notation);

private:
    void changed();
    static void addToMap(XPNamedNodeMap* map, XPNode* node);

    XPNamedNodeMap* m_entities;
    XPNamedNodeMap* m_notations;
    XPString m_publicId;
    XPString m_systemId;
    XPString m_internalSubset;
};

#endif // XP_DOCUMENT_TYPE_H
