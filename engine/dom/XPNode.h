// The base of every DOM node: tree links, the owner document, the link to
// the document's removed-node chain while detached, and the two families
// of tree operations. The DOM-named ones (insertBefore, getFirstChild, ...)
// are what scripts reach; the XP ones are what engine code calls and what
// subclasses override. DOM-named child operations forward to the XP ones.
#ifndef XP_NODE_H
#define XP_NODE_H

#include <cstdint>

#include "XPMemory.h"
#include "XPEventTarget.h"
#include "XPNamespace.h"
#include "XPString.h"

class XPContext;
class XPDocument;
class XPEvent;
class XPMutationEvent;
class XPUIEvent;
class XPNamedNodeMap;
class XPNodeList;
class XPRemovedNodeContainer;

enum XPNodeType : uint16_t {
    ELEMENT_NODE = 1,
    ATTRIBUTE_NODE = 2,
    TEXT_NODE = 3,
    CDATA_SECTION_NODE = 4,
    ENTITY_REFERENCE_NODE = 5,
    ENTITY_NODE = 6,
    PROCESSING_INSTRUCTION_NODE = 7,
    COMMENT_NODE = 8,
    DOCUMENT_NODE = 9,
    DOCUMENT_TYPE_NODE = 10,
    DOCUMENT_FRAGMENT_NODE = 11,
    NOTATION_NODE = 12
};

class XPNode : public XPEventTarget, public XPAllocated {
public:
    // A node made with a document starts detached and registered in the
    // document's removed-node chain, which keeps it alive.
    XPNode(XPDocument* document, uint16_t nodeType, uint16_t clientTypeInfo);
    // Copies the type and client word only; the copy is detached.
    XPNode(const XPNode& other);
    XPNode& operator=(const XPNode&) = delete;
    ~XPNode() override;

    // Object model.
    int getClass() const override { return 3; }
    void cleanup() override;

    // Events: a leaf node keeps no listeners and dispatches nothing.
    void addEventListener(const XPString& type, XPEventListener* listener,
                          bool useCapture) override;
    void removeEventListener(const XPString& type, XPEventListener* listener, bool useCapture,
                             bool release) override;
    bool dispatchEvent(XPEvent* event) override;

    // DOM-named operations.
    virtual XPString getNodeName() const;
    virtual XPString getNodeValue() const;
    virtual void setNodeValue(const XPString& value);
    virtual uint16_t getNodeType() const { return m_nodeType; }
    virtual XPNode* getParentNode() const;
    virtual XPNodeList* getChildNodes();
    virtual XPNode* getFirstChild() const;
    virtual XPNode* getLastChild() const;
    virtual XPNode* getPreviousSibling() const { return m_previousSibling; }
    virtual XPNode* getNextSibling() const { return m_nextSibling; }
    virtual XPNamedNodeMap* getAttributes() const;
    virtual XPDocument* getOwnerDocument() const { return getXPOwnerDocument(); }
    virtual XPNode* insertBefore(XPNode* newChild, XPNode* refChild);
    virtual XPNode* replaceChild(XPNode* newChild, XPNode* oldChild);
    virtual XPNode* removeChild(XPNode* oldChild);
    virtual XPNode* appendChild(XPNode* newChild);
    virtual bool hasChildNodes() const;
    virtual XPNode* cloneNode(bool deep);
    virtual void normalize();
    virtual bool supports(const XPString& feature, const XPString& version) const;
    virtual XPString getNamespaceURI() const;
    virtual XPString getPrefix() const;
    virtual void setPrefix(const XPString& prefix);
    virtual XPString getLocalName() const;
    virtual bool hasAttributes() const;
    virtual const XPNamespace* getNamespace() const;

    // Engine operations.
    virtual XPNode* getXPFirstChild() const;
    virtual XPNode* getXPLastChild() const;
    virtual XPNamedNodeMap* getXPAttributes() const;
    virtual XPDocument* getXPOwnerDocument() const;
    virtual XPNode* insertXPBefore(XPNode* newChild, XPNode* refChild);
    virtual XPNode* replaceXPChild(XPNode* newChild, XPNode* oldChild);
    virtual XPNode* removeXPChild(XPNode* oldChild);
    virtual XPNode* appendXPChild(XPNode* newChild);
    // A null document keeps the owner the copy constructor gave the clone.
    // A deep clone asked for while another deep clone runs gets its
    // children when the outermost one finishes.
    virtual XPNode* cloneXPNode(bool deep, XPDocument* document);
    virtual void removeAndDeleteAllChildren();
    virtual bool isInDocument() const;
    virtual bool isNodeNameEqual(const XPString& name) const;
    virtual bool isNodeValueEqual(const XPString& value) const;
    virtual bool isLocalNameEqual(const XPString& name) const;
    virtual bool isNamespaceURIEqual(const XPString& uri) const;
    // Events with this node as target; the caller deletes them with
    // deleteEvent.
    virtual XPUIEvent* createUIEvent(const XPString& type, bool bubbles, bool cancelable,
                                     long time, unsigned int timeSecond);
    virtual void deleteEvent(XPEvent* event);
    // Appends this node's markup.
    virtual void printNode(XPString& output) const = 0;
    virtual bool isInNamespace(ENamespaceType type) const;
    virtual bool isInAnyRootElementNamespace() const;
    virtual bool isInAnyXLinkNamespace() const;
    virtual bool isInAnonymousNamespace() const;
    virtual bool isInAnonymousOrAnyXLinkNamespace() const;
    virtual void deleteAllChildren();
    virtual void setParentNode(XPNode* parent);
    virtual void removeFromParent();
    virtual bool hasChild(const XPNode* node) const;
    virtual void setXPOwnerDocument(XPDocument* document);
    virtual void changeContext(XPContext* context);
    // Told once per entry into and exit from the document's tree.
    virtual void OnInsertionInDocument();
    virtual void OnRemovalFromDocument();
    virtual void fire(XPEvent* event);
    // Runs the capture listeners of this node and its ancestors, topmost
    // first.
    virtual void captureEvent(XPEvent* event);
    virtual XPNode* cloneNodeShallow() const = 0;

    // Event factories (see createUIEvent above). The form with an event
    // re-targets that event to this node instead of making one.
    XPUIEvent* createErrorEvent();
    XPEvent* createUIEvent(XPEvent* event, const XPString& type, bool bubbles, bool cancelable,
                           long time, unsigned int timeSecond);
    XPUIEvent* createUIEvent(const XPString& type, long screenX, long screenY, long clientX,
                             long clientY, bool altKey, bool ctrlKey, bool shiftKey,
                             unsigned long keyCode, unsigned long charCode, short button,
                             short detail, bool bubbles, bool cancelable,
                             XPEventTarget* relatedTarget, long time, unsigned int timeSecond);
    XPMutationEvent* createMutationEvent(const XPString& type, bool bubbles);
    XPMutationEvent* createMutationEvent(const XPString& type, XPNode* relatedNode);
    XPMutationEvent* createMutationEvent(const XPString& type, const XPString& prevValue,
                                         const XPString& newValue, const XPString& attrName);

    // Non-virtual helpers.
    XPNode* getXPParentNode() const { return m_hasParent ? m_parentOrDocument : nullptr; }
    XPNode* getXPPreviousSibling() const { return m_previousSibling; }
    XPNode* getXPNextSibling() const { return m_nextSibling; }
    uint16_t getXPNodeType() const { return m_nodeType; }
    uint16_t getClientTypeInfo() const { return m_clientTypeInfo; }
    // Clones into the owner document.
    XPNode* cloneXPNode(bool deep);
    // A copy of a document made here belongs to the framework that asked.
    XPNode* cloneXPNode_som(bool deep);
    // True when `other` is this node or one of its ancestors.
    bool isDescendedFrom(const XPNode* other) const;
    // The same walk, also climbing from an attribute to its owner element:
    // the test that keeps an element out of its own attributes' values,
    // where it would own itself.
    bool hangsBelow(const XPNode* other) const;
    void InsertingBranchInDocument();
    void RemovingBranchFromDocument();
    void changeContextOfDecendents(XPContext* context);
    void setXPOwnerDocumentOfDecendents(XPDocument* document);
    // The data of this text or CDATA node and of the ones that follow it.
    XPString gatherTextFromNodes() const;
    static XPString& makeXMLStringLegal(XPString& text, bool escapeQuotes);
    // Where escaped text goes in printed markup. Each place escapes what
    // would otherwise end the markup or read back as other characters: a
    // parser turns CR into LF everywhere, and tab, LF and CR into blanks in
    // attribute values, and "%" starts a reference in an entity value.
    enum MarkupContext { kMarkupText, kMarkupAttributeValue, kMarkupEntityValue };
    static void appendEscapedMarkup(XPString& output, const XPString& text, MarkupContext context);
    static void normalizeAtLevel(XPNode* node, bool withAttributes);
    uint32_t countDescendantsWithMatchingTagName(const XPString& tagName) const;
    uint32_t countDescendantsWithMatchingNSAndLocalName(const XPString& namespaceURI,
                                                        const XPString& localName) const;
    XPNode* getDescendantElementMatchingTagName(const XPString& tagName, bool forward) const;
    XPNode* getDescendantElementMatchingNSAndLocalName(const XPString& namespaceURI,
                                                       const XPString& localName,
                                                       bool forward) const;

    // Removed-node chain bookkeeping (used by the document and the chain).
    XPRemovedNodeContainer* getRemovedNodeContainer() const { return m_removedNodeContainer; }
    void setRemovedNodeContainer(XPRemovedNodeContainer* container)
    {
        m_removedNodeContainer = container;
    }
    // Attribute nodes keep their place in an attribute map through the
    // sibling links; the map sets them.
    void setSiblings(XPNode* previous, XPNode* next)
    {
        m_previousSibling = previous;
        m_nextSibling = next;
    }
    void setXPPreviousSibling(XPNode* previous) { m_previousSibling = previous; }
    void setXPNextSibling(XPNode* next) { m_nextSibling = next; }
    bool hasParent() const { return m_hasParent; }

protected:
    void setNodeTypeInPlace(uint16_t nodeType) { m_nodeType = static_cast<uint8_t>(nodeType); }
    // For node classes that tell their kind by the client word (set once,
    // in their constructor).
    void setClientTypeInfo(uint16_t clientTypeInfo) { m_clientTypeInfo = clientTypeInfo; }
    // Appends the markup of each child, then `closing`. Containers print
    // their children through it: a container printed by a running walk
    // hands its children to that walk, so a deep branch prints without one
    // nested call per tree level (so an override of printNode that calls a
    // container's printNode must append nothing after that call).
    void printChildrenThen(XPString& output, const XPString& closing) const;
    // Matching rules shared with the tag lists.
    static bool elementMatchesTagName(const XPNode* node, const XPString& tagName);
    static bool elementMatchesNSAndLocalName(const XPNode* node, const XPString& namespaceURI,
                                             const XPString& localName);

private:
    friend class XPContainerNode;

    uint8_t m_nodeType;
    uint16_t m_clientTypeInfo;
    bool m_hasParent;
    // The parent while attached, otherwise the owner document.
    XPNode* m_parentOrDocument;
    XPNode* m_previousSibling;
    XPNode* m_nextSibling;
    XPRemovedNodeContainer* m_removedNodeContainer;
};

#endif // XP_NODE_H
