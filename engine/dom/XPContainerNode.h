// The base of every node that can own children, an attribute map, names, a
// namespace record and event listeners; it carries the checked child
// operations of the DOM.
#ifndef XP_CONTAINER_NODE_H
#define XP_CONTAINER_NODE_H

#include "XPNode.h"

class XPListenerItem;
class XPSibsList;

class XPContainerNode : public XPNode {
public:
    // An element made with an empty node name gets prefix:localName.
    XPContainerNode(XPDocument* document, uint16_t nodeType, const XPString& nodeName,
                    const XPString& localName, const XPString& prefix,
                    const XPNamespace* ns, const XPString* nodeValue,
                    XPNamedNodeMap* attributes, uint16_t clientTypeInfo);
    XPContainerNode(const XPContainerNode& other);
    ~XPContainerNode() override;

    using XPNode::cloneXPNode;

    void cleanup() override;

    void addEventListener(const XPString& type, XPEventListener* listener,
                          bool useCapture) override;
    void removeEventListener(const XPString& type, XPEventListener* listener, bool useCapture,
                             bool release) override;
    bool dispatchEvent(XPEvent* event) override;
    void fire(XPEvent* event) override;
    void captureEvent(XPEvent* event) override;

    XPString getNodeName() const override { return m_nodeName; }
    XPString getNodeValue() const override { return m_nodeValue; }
    void setNodeValue(const XPString& value) override;
    XPNodeList* getChildNodes() override;
    XPNode* getFirstChild() const override { return m_firstChild; }
    XPNode* getLastChild() const override { return m_lastChild; }
    XPNamedNodeMap* getAttributes() const override { return m_attributes; }
    bool hasChildNodes() const override { return m_firstChild != nullptr; }
    XPString getNamespaceURI() const override;
    XPString getPrefix() const override { return m_prefix; }
    void setPrefix(const XPString& prefix) override { m_prefix = prefix; }
    XPString getLocalName() const override { return m_localName; }
    bool hasAttributes() const override;
    const XPNamespace* getNamespace() const override { return m_namespace; }

    XPNode* getXPFirstChild() const override { return m_firstChild; }
    XPNode* getXPLastChild() const override { return m_lastChild; }
    XPNamedNodeMap* getXPAttributes() const override { return m_attributes; }
    XPDocument* getXPOwnerDocument() const override { return m_ownerDocument; }
    XPNode* insertXPBefore(XPNode* newChild, XPNode* refChild) override;
    XPNode* replaceXPChild(XPNode* newChild, XPNode* oldChild) override;
    XPNode* removeXPChild(XPNode* oldChild) override;
    XPNode* appendXPChild(XPNode* newChild) override;
    void removeAndDeleteAllChildren() override;
    bool isInDocument() const override { return m_inDocument; }
    bool isNodeNameEqual(const XPString& name) const override { return m_nodeName == name; }
    bool isNodeValueEqual(const XPString& value) const override { return m_nodeValue == value; }
    bool isLocalNameEqual(const XPString& name) const override { return m_localName == name; }
    bool isNamespaceURIEqual(const XPString& uri) const override;
    bool isInNamespace(ENamespaceType type) const override;
    bool isInAnyRootElementNamespace() const override;
    bool isInAnyXLinkNamespace() const override;
    bool isInAnonymousNamespace() const override;
    bool isInAnonymousOrAnyXLinkNamespace() const override;
    void deleteAllChildren() override;
    bool hasChild(const XPNode* node) const override;
    void setXPOwnerDocument(XPDocument* document) override;
    void changeContext(XPContext* context) override;
    void OnInsertionInDocument() override { m_inDocument = true; }
    void OnRemovalFromDocument() override { m_inDocument = false; }

    // Removes each child (releasing it through its cleanup), then deletes
    // this node. A call made while another one runs is queued and finished
    // by the outermost call, so nothing recurses once per tree level.
    virtual void cleanupChildrenAndDelete();

    bool hasChildElement() const;
    XPListenerItem* getListeners() const { return m_listeners; }
    void setListeners(XPListenerItem* listeners)
    {
        m_listeners = listeners;
        noteCaptureListeners();
    }

protected:
    void setNamespace(const XPNamespace* ns) { m_namespace = ns; }
    void setNodeNameInPlace(const XPString& name) { m_nodeName = name; }
    void setNodeValueInPlace(const XPString& value) { m_nodeValue = value; }
    void setAttributesInPlace(XPNamedNodeMap* attributes) { m_attributes = attributes; }
    void setInDocumentFlag(bool inDocument) { m_inDocument = inDocument; }

private:
    // The base behaviour of cleanupChildrenAndDelete for one container.
    void releaseChildrenAndDelete();
    // Tells the document this node belongs to (itself for a document) when
    // the node has a capture listener.
    void noteCaptureListeners();

    XPString m_nodeName;
    XPString m_nodeValue;
    XPNode* m_firstChild;
    XPNode* m_lastChild;
    XPDocument* m_ownerDocument;
    XPNamedNodeMap* m_attributes;
    XPSibsList* m_childNodes;
    XPListenerItem* m_listeners;
    const XPNamespace* m_namespace;
    XPString m_prefix;
    XPString m_localName;
    bool m_inDocument;
};

#endif // XP_CONTAINER_NODE_H
