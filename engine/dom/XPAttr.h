// The DOM attribute node. Its value is held as child nodes (normally one
// text node); it lives outside the tree, in its element's map or detached.
#ifndef XP_ATTR_H
#define XP_ATTR_H

#include "XPContainerNode.h"

class XPElement;

class XPAttr : public XPContainerNode {
public:
    XPAttr(XPDocument* document, const XPString& qualifiedName, const XPString& localName,
           const XPString& prefix, const XPNamespace* ns, const XPString& value);
    XPAttr(const XPAttr& other);
    ~XPAttr() override;

    using XPNode::cloneXPNode;

    int getClass() const override { return 7; }
    void cleanup() override;
    XPString getNodeValue() const override { return getValue(); }
    void setNodeValue(const XPString& value) override { setValue(value); }
    XPNode* getParentNode() const override { return nullptr; }
    XPNode* getPreviousSibling() const override { return nullptr; }
    XPNode* getNextSibling() const override { return nullptr; }
    // Always shallow: the copy constructor already copies the value.
    XPNode* cloneXPNode(bool deep, XPDocument* document) override;
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;

    virtual XPString getName() const { return getNodeName(); }
    virtual XPString getValue() const;
    virtual void setValue(const XPString& value);
    virtual XPElement* getOwnerElement() const { return m_ownerElement; }
    virtual void clearSpecified() { m_specified = false; }

    void setXPOwnerElement(XPElement* element) { m_ownerElement = element; }
    void setSpecified() { m_specified = true; }
    bool getSpecified() const { return m_specified; }
    XPElement* getXPOwnerElement() const { return m_ownerElement; }

    // Markup of an attribute kept as a record.
    static void printNode(XPString& output, const XPString& name, const XPString& value);

private:
    bool m_specified;
    XPElement* m_ownerElement;
};

#endif // XP_ATTR_H
