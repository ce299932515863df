// The DOM element and the base of every element class of the engine. Its
// attribute map is the container's; attribute changes reach subclasses
// through the one hook attributeChangedNS.
#ifndef XP_ELEMENT_H
#define XP_ELEMENT_H

#include "XPContainerNode.h"

class CSSStyleDeclaration;
class XPAttr;
class XPEventListener;
class XPTagList;
struct XPNameValuePair;

// A subclass that overrides one overload of getAttribute, getAttributeNS or attributeChangedNS
// hides the others of that name for calls made through the subclass type, unless it brings them in
// with a using declaration.
class XPElement : public XPContainerNode {
public:
    XPElement(XPDocument* document, const XPString& tagName, XPNamedNodeMap* attributes,
              const XPString& localName, const XPString& prefix, const XPNamespace* ns,
              uint16_t clientTypeInfo);
    XPElement(const XPElement& other);
    ~XPElement() override;

    int getClass() const override { return 8; }
    void normalize() override;
    bool supports(const XPString& feature, const XPString& version) const override;
    void printNode(XPString& output) const override;
    XPNode* cloneNodeShallow() const override;
    void cleanupChildrenAndDelete() override;

    virtual XPString getTagName() const { return getNodeName(); }
    virtual XPString getAttribute(const XPString& name) const;
    virtual XPString getAttributeNS(const XPString& namespaceURI,
                                    const XPString& localName) const;
    virtual void setAttribute(const XPString& name, const XPString& value);
    virtual void setAttributeNS(const XPString& namespaceURI, const XPString& qualifiedName,
                                const XPString& value);
    // Removing an attribute the element lacks does nothing and is not reported.
    virtual void removeAttribute(const XPString& name);
    virtual void removeAttributeNS(const XPString& namespaceURI, const XPString& localName);
    // Null if there is no such attribute. The call may turn a stored record into a node, so
    // positions among the map's records can shift.
    virtual XPAttr* getAttributeNode(const XPString& name);
    virtual XPAttr* getAttributeNodeNS(const XPString& namespaceURI, const XPString& localName);
    virtual XPAttr* getAttributeNodeNS_som(const XPString& namespaceURI,
                                           const XPString& localName);
    // Returns the attribute displaced, or null. Throws for a node of another document or one in
    // use on another element.
    virtual XPAttr* setAttributeNode(XPAttr* attribute);
    virtual XPAttr* setAttributeNodeNS(XPAttr* attribute);
    // Throws NOT_FOUND_ERR when the element has no map, and otherwise INVALID_ACCESS_ERR for null.
    virtual XPAttr* removeAttributeNode(XPAttr* attribute);
    virtual XPAttr* removeAttributeNodeNS(XPAttr* attribute);
    // Throws INVALID_ACCESS_ERR for an element without a document, since the document supplies the
    // list.
    virtual XPTagList* getElementsByTagName(const XPString& tagName);
    virtual XPTagList* getElementsByTagNameNS(const XPString& namespaceURI,
                                              const XPString& localName);
    virtual bool hasAttribute(const XPString& name) const;
    virtual bool hasAttributeNS(const XPString& namespaceURI, const XPString& localName) const;
    // The fast form the engine's elements use.
    virtual XPString getAttributeNS(ENamespaceType type, ENamespaceVersion version,
                                    const XPString& localName,
                                    const XPString* defaultValue) const;
    // For writers; code that only reads should use getXPAttributes(), which leaves an element
    // without a map as it is.
    virtual XPNamedNodeMap* getOrCreateAttributes();
    // Told of every attribute change; `removed` marks a removal (the value
    // is then the old one).
    virtual void attributeChangedNS(const XPNamespace* ns, const XPString& name,
                                    const XPString& value, bool removed);
    // The inline style block of elements that have one.
    virtual CSSStyleDeclaration* getStyle() { return nullptr; }
    virtual const CSSStyleDeclaration* getStyle() const { return nullptr; }

    // A null default stands for the empty string, and a missing attribute is not answered with a
    // null string.
    XPString getAttribute(const XPString& name, const XPString* defaultValue) const;
    XPString getAttributeNS(const XPString& namespaceURI, const XPString& localName,
                            const XPString* defaultValue) const;
    // Goes through the virtual getAttribute, so a subclass override applies here too.
    XPString getAttribute_som(const XPString& name) const { return getAttribute(name); }
    XPString getAttributeNS_som(const XPString& namespaceURI, const XPString& localName) const
    {
        return getAttributeNS(namespaceURI, localName);
    }
    XPAttr* getAttributeNodeNS(ENamespaceType type, ENamespaceVersion version,
                               const XPString& localName);
    // Fills in a value only where the attribute has none yet. The attribute stays marked as not
    // specified, and the hook is told of it.
    void setDefaultAttributeNS(ENamespaceType type, int16_t atomID, const XPString& value);
    // This form and the next unpack their argument for the virtual hook and throw
    // INVALID_ACCESS_ERR for null.
    void attributeChangedNS(const XPAttr* attribute, bool removed);
    void attributeChangedNS(const XPNameValuePair* pair, bool removed);

    // Replaces the default listener of that type; null just removes it.
    void setDefaultEventListener(const XPString& type, XPEventListener* listener);
    XPEventListener* getDefaultEventListener(const XPString& type) const;

    // Depth-first walkers over elements that never leave the basis.
    static XPElement* nextElementInDepthFirstOrder(const XPElement* element,
                                                   const XPNode* basis);
    // Passes over the element's own subtree, which nextElementInDepthFirstOrder would enter first.
    static XPElement* nextElementAfterChildrenInDepthFirstOrder(const XPElement* element,
                                                                const XPNode* basis);
    // Null when no earlier sibling element exists and the parent is the basis.
    static XPElement* previousElementInDepthFirstOrder(const XPElement* element,
                                                       const XPNode* basis);
    // The element must not be null; one without child elements is its own answer.
    static XPElement* lastElementDescendantIncludingSelfInDepthFirstOrder(
        const XPElement* element);
};

#endif // XP_ELEMENT_H
