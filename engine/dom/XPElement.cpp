/*
 * Gives an element its attribute access, markup, default listeners and steps through the tree. The
 * attribute map may be null: getters then answer with the caller's default or an empty string,
 * while setters obtain a map from getOrCreateAttributes. Calls that take a namespace URI mostly
 * resolve it to a type and version in the document's catalog and search the map by those. Changes
 * in the map come back to the element through attributeChangedNS, which is empty here for
 * subclasses to override. The walkers are static and keep no state between steps.
 */
#include "XPElement.h"

#include "XPAttr.h"
#include "XPContext.h"
#include "XPDOMException.h"
#include "XPDOMStrings.h"
#include "XPDocument.h"
#include "XPEventListener.h"
#include "XPListenerItem.h"
#include "XPNamedNodeMap.h"
#include "XPTagList.h"

namespace {

// Callers may test a result with isNull(), and a missing attribute must not look null to them, so
// an empty value is swapped for the non-null empty string.
XPString orEmpty(const XPString& value)
{
    return value.empty() ? XPString::emptyNonNullXPString() : value;
}

XPString defaultOrEmpty(const XPString* defaultValue)
{
    return defaultValue ? orEmpty(*defaultValue) : XPString::emptyNonNullXPString();
}

// The node handed in is itself a candidate, so callers pass a child or a neighbour, not the
// element they stand on. A null start gives null.
XPElement* firstElementFrom(XPNode* node, bool forward)
{
    for (; node; node = forward ? node->getXPNextSibling() : node->getXPPreviousSibling()) {
        if (node->getXPNodeType() == ELEMENT_NODE)
            return static_cast<XPElement*>(node);
    }
    return nullptr;
}

} // namespace

// The map may be null. One filled before the element existed has no owner yet, and without an
// owner it would have no element to report its changes to.
XPElement::XPElement(XPDocument* document, const XPString& tagName, XPNamedNodeMap* attributes,
                     const XPString& localName, const XPString& prefix, const XPNamespace* ns,
                     uint16_t clientTypeInfo)
    : XPContainerNode(document, ELEMENT_NODE, tagName, localName, prefix, ns, nullptr,
                      attributes, clientTypeInfo)
{
    if (attributes)
        attributes->setXPOwnerElement(this);
}

// The owner is set again so that the copied map points at the copy and not at the source element.
XPElement::XPElement(const XPElement& other)
    : XPContainerNode(other)
{
    if (XPNamedNodeMap* attributes = getXPAttributes())
        attributes->setXPOwnerElement(this);
}

XPElement::~XPElement() = default;

void XPElement::normalize()
{
    normalizeAtLevel(getXPFirstChild(), false);
}

// Answers three event features here and leaves the rest to the base class. "MouseEvents" with
// version "2.0" or an empty version is true at once; with "3.0" the question goes to
// XPContainerNode.
bool XPElement::supports(const XPString& feature, const XPString& version) const
{
    if (version.empty() || version.compare("2.0") == 0) {
        const XPString lowered = XPLowerCaseASCII(feature);
        if (lowered.compare("events") == 0 || lowered.compare("uievents") == 0
            || lowered.compare("mouseevents") == 0)
            return true;
    }
    return XPContainerNode::supports(feature, version);
}

void XPElement::printNode(XPString& output) const
{
    const XPString name = getNodeName();
    output += '<';
    output += name;
    XPNamedNodeMapIterator iterator(getXPAttributes());
    XPNodeOrNameValuePair entry;
    // An entry is either an attribute node or a name and value record not yet turned into one;
    // m_node tells which.
    while (iterator.nextNodeOrNameValuePair(entry)) {
        if (entry.m_node)
            entry.m_node->printNode(output);
        else
            XPAttr::printNode(output, entry.m_name, entry.m_value);
    }
    if (!getXPFirstChild()) {
        output += "/>";
        return;
    }
    output += '>';
    XPString closing("</");
    closing += name;
    closing += '>';
    printChildrenThen(output, closing);
}

// Relies on the copy constructor, which also sets the map's owner. A subclass that does not
// override this is cloned as a plain XPElement.
XPNode* XPElement::cloneNodeShallow() const
{
    return new XPElement(*this);
}

void XPElement::cleanupChildrenAndDelete()
{
    XPContainerNode::cleanupChildrenAndDelete();
}

XPString XPElement::getAttribute(const XPString& name) const
{
    return getAttribute(name, nullptr);
}

XPString XPElement::getAttribute(const XPString& name, const XPString* defaultValue) const
{
    const XPNamedNodeMap* attributes = getXPAttributes();
    if (!attributes)
        return defaultOrEmpty(defaultValue);
    return orEmpty(attributes->getXPNamedItemValue(name, defaultValue));
}

XPString XPElement::getAttributeNS(const XPString& namespaceURI,
                                   const XPString& localName) const
{
    return getAttributeNS(namespaceURI, localName, nullptr);
}

XPString XPElement::getAttributeNS(const XPString& namespaceURI, const XPString& localName,
                                   const XPString* defaultValue) const
{
    const XPNamedNodeMap* attributes = getXPAttributes();
    XPDocument* document = getXPOwnerDocument();
    if (attributes && document) {
        // A URI the catalog does not find leaves no type or version to search by, so it is
        // answered like a missing attribute.
        if (const XPNamespace* ns = document->getNamespaceCatalog()->find(namespaceURI))
            return orEmpty(attributes->getXPNamedItemValueNS(ns->getType(), ns->getVersion(),
                                                             localName, defaultValue));
    }
    return defaultOrEmpty(defaultValue);
}

// Needs no catalog, so it also works without a document. The version goes to the map as it stands:
// -1 matches any version, while 1 does not match an attribute stored with version 0.
XPString XPElement::getAttributeNS(ENamespaceType type, ENamespaceVersion version,
                                   const XPString& localName,
                                   const XPString* defaultValue) const
{
    const XPNamedNodeMap* attributes = getXPAttributes();
    if (!attributes)
        return defaultOrEmpty(defaultValue);
    return orEmpty(attributes->getXPNamedItemValueNS(type, version, localName, defaultValue));
}

// Makes the map on the first write, so an element that has only been read carries none. The new
// map is given its owner at once.
XPNamedNodeMap* XPElement::getOrCreateAttributes()
{
    if (!getXPAttributes())
        setAttributesInPlace(new XPNamedNodeMap(getXPOwnerDocument(), this));
    return getXPAttributes();
}

void XPElement::setAttribute(const XPString& name, const XPString& value)
{
    getOrCreateAttributes()->setXPNamedItemValue(name, value);
}

// Works out the type and version the map files the attribute under. With an empty URI the prefix
// decides: "xml:lang" gets the XML type and "a" the anonymous one. With a URI the catalog decides,
// so "n:a" and then "m:a" in "urn:new" name one attribute, and the second value replaces the
// first.
void XPElement::setAttributeNS(const XPString& namespaceURI, const XPString& qualifiedName,
                               const XPString& value)
{
    XPString prefix;
    XPString localName;
    XPSplitQualifiedName(qualifiedName, prefix, localName);
    const bool xmlPrefix = prefix.compare("xml") == 0;

    XPDocument* document = getXPOwnerDocument();
    XPNamespaceCollection* catalog = document ? document->getNamespaceCatalog() : nullptr;
    ENamespaceType type = kNamespaceTypeAnonymous;
    ENamespaceVersion version = 0;
    if (namespaceURI.empty()) {
        type = xmlPrefix ? kNamespaceTypeXML : kNamespaceTypeAnonymous;
        if (catalog) {
            if (const XPNamespace* ns = catalog->getNamespace(type, 0))
                version = ns->getVersion();
        }
    } else {
        // The xml prefix goes only with its own URI. The throw comes before the catalog or the map
        // is touched, so a refused call changes neither.
        if (xmlPrefix && namespaceURI.compare(kXMLNamespaceURI) != 0)
            XPCheckErr::ThrowDOMException(NAMESPACE_ERR);
        if (catalog) {
            const XPNamespace* ns = catalog->addUnfamiliarNamespace(prefix, namespaceURI, true);
            type = ns->getType();
            version = ns->getVersion();
        }
    }
    getOrCreateAttributes()->setXPNamedItemValueNS(type, version, qualifiedName, prefix,
                                                   localName, value);
}

// Names the attribute by atom number and uses version 1 unless the catalog has an entry for the
// type. The map keeps a value already there: default "black" and then default "red" leaves
// "black".
void XPElement::setDefaultAttributeNS(ENamespaceType type, int16_t atomID, const XPString& value)
{
    XPNamedNodeMap* attributes = getOrCreateAttributes();
    ENamespaceVersion version = 1;
    if (XPDocument* document = getXPOwnerDocument()) {
        if (const XPNamespace* ns = document->getNamespaceCatalog()->getNamespace(type, 0))
            version = ns->getVersion();
    }
    attributes->setXPDefaultNamedItemValueNS(type, version, atomID, value);
}

void XPElement::removeAttribute(const XPString& name)
{
    XPNamedNodeMap* attributes = getXPAttributes();
    if (attributes && attributes->hasXPNamedItem(name))
        attributes->removeXPNamedItem(name);
}

void XPElement::removeAttributeNS(const XPString& namespaceURI, const XPString& localName)
{
    XPNamedNodeMap* attributes = getXPAttributes();
    XPDocument* document = getXPOwnerDocument();
    if (!attributes || !document)
        return;
    const XPNamespace* ns = document->getNamespaceCatalog()->find(namespaceURI);
    if (ns && attributes->hasXPNamedItemNS(ns->getType(), ns->getVersion(), localName))
        attributes->removeXPNamedItemNS(ns->getType(), ns->getVersion(), localName);
}

// The true asks the map for a real node, so an attribute still held as a record is turned into
// one. The hook is not told, but the attribute may print in a different place afterwards.
XPAttr* XPElement::getAttributeNode(const XPString& name)
{
    XPNamedNodeMap* attributes = getXPAttributes();
    return attributes ? static_cast<XPAttr*>(attributes->getXPNamedItem(name, true)) : nullptr;
}

XPAttr* XPElement::getAttributeNodeNS(const XPString& namespaceURI, const XPString& localName)
{
    XPNamedNodeMap* attributes = getXPAttributes();
    return attributes
        ? static_cast<XPAttr*>(attributes->getXPNamedItemNS(namespaceURI, localName, true))
        : nullptr;
}

XPAttr* XPElement::getAttributeNodeNS_som(const XPString& namespaceURI,
                                          const XPString& localName)
{
    return getAttributeNodeNS(namespaceURI, localName);
}

XPAttr* XPElement::getAttributeNodeNS(ENamespaceType type, ENamespaceVersion version,
                                      const XPString& localName)
{
    XPNamedNodeMap* attributes = getXPAttributes();
    return attributes
        ? static_cast<XPAttr*>(attributes->getXPNamedItemNS(type, version, localName, true))
        : nullptr;
}

namespace {

// The checks of setXPNamedItem, made before anything is removed, so a
// refused attribute leaves the element as it was.
void checkAttributeToSet(const XPElement* element, XPAttr* attribute)
{
    if (attribute->getXPOwnerDocument() != element->getXPOwnerDocument())
        XPCheckErr::ThrowDOMException(WRONG_DOCUMENT_ERR);
    // An attribute this very element owns passes, which lets a caller set it again.
    if (attribute->getXPOwnerElement() && attribute->getXPOwnerElement() != element)
        XPCheckErr::ThrowDOMException(INUSE_ATTRIBUTE_ERR);
}

} // namespace

// Returns the attribute displaced, or null if the name was free. The lookup turns an existing
// record into a node, so there is something to return. Removing before adding means the hook hears
// of the removal first and of the new value second.
XPAttr* XPElement::setAttributeNode(XPAttr* attribute)
{
    if (!attribute)
        return nullptr;
    checkAttributeToSet(this, attribute);
    XPAttr* removed = nullptr;
    if (XPAttr* existing = getAttributeNode(attribute->getName()))
        removed = removeAttributeNode(existing);
    getOrCreateAttributes()->setXPNamedItem(attribute);
    // An attribute set again on its own element comes back as the node
    // removed, although the map holds it again.
    return removed;
}

// Matches by namespace and local name and not by prefix: "l:href" displaces "xlink:href" when both
// are in the same namespace.
XPAttr* XPElement::setAttributeNodeNS(XPAttr* attribute)
{
    if (!attribute)
        return nullptr;
    checkAttributeToSet(this, attribute);
    XPAttr* removed = nullptr;
    if (XPAttr* existing =
            getAttributeNodeNS(attribute->getNamespaceURI(), attribute->getLocalName()))
        removed = removeAttributeNodeNS(existing);
    getOrCreateAttributes()->setXPNamedItemNS(attribute);
    return removed;
}

// The map is checked before the argument, so null gives NOT_FOUND_ERR on an element without a map
// and INVALID_ACCESS_ERR on one that has a map.
XPAttr* XPElement::removeAttributeNode(XPAttr* attribute)
{
    XPNamedNodeMap* attributes = getXPAttributes();
    if (!attributes)
        XPCheckErr::ThrowDOMException(NOT_FOUND_ERR);
    if (!attribute)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    return static_cast<XPAttr*>(attributes->removeXPNamedItem(attribute->getName()));
}

XPAttr* XPElement::removeAttributeNodeNS(XPAttr* attribute)
{
    XPNamedNodeMap* attributes = getXPAttributes();
    if (!attributes)
        XPCheckErr::ThrowDOMException(NOT_FOUND_ERR);
    if (!attribute)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    // An attribute without a namespace is removed as unbound with version -1, which stands for any
    // version; others use their own type and version.
    const XPNamespace* ns = attribute->getNamespace();
    if (!ns)
        return static_cast<XPAttr*>(
            attributes->removeXPNamedItemNS(kNamespaceTypeUnbound, -1, attribute->getLocalName()));
    return static_cast<XPAttr*>(attributes->removeXPNamedItemNS(
        ns->getType(), ns->getVersion(), attribute->getLocalName()));
}

// The list comes from the document, so an element without one throws. The two empty strings leave
// the namespace form unused, and the search goes by tag name alone.
XPTagList* XPElement::getElementsByTagName(const XPString& tagName)
{
    XPDocument* document = getXPOwnerDocument();
    if (!document)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    const XPString empty = XPString::emptyNonNullXPString();
    return document->findOrMakeTagList(empty, empty, tagName, this);
}

XPTagList* XPElement::getElementsByTagNameNS(const XPString& namespaceURI,
                                             const XPString& localName)
{
    XPDocument* document = getXPOwnerDocument();
    if (!document)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    return document->findOrMakeTagList(namespaceURI, localName, XPString::emptyNonNullXPString(),
                                       this);
}

bool XPElement::hasAttribute(const XPString& name) const
{
    const XPNamedNodeMap* attributes = getXPAttributes();
    return attributes && attributes->hasXPNamedItem(name);
}

bool XPElement::hasAttributeNS(const XPString& namespaceURI, const XPString& localName) const
{
    const XPNamedNodeMap* attributes = getXPAttributes();
    XPDocument* document = getXPOwnerDocument();
    if (!attributes || !document)
        return false;
    const XPNamespace* ns = document->getNamespaceCatalog()->find(namespaceURI);
    return ns && attributes->hasXPNamedItemNS(ns->getType(), ns->getVersion(), localName);
}

// Empty so that a plain element ignores changes. The two overloads below unpack a node or a record
// and end here, so a subclass overrides this form alone.
void XPElement::attributeChangedNS(const XPNamespace*, const XPString&, const XPString&, bool) {}

void XPElement::attributeChangedNS(const XPAttr* attribute, bool removed)
{
    if (!attribute)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    attributeChangedNS(attribute->getNamespace(), attribute->getName(), attribute->getValue(),
                       removed);
}

void XPElement::attributeChangedNS(const XPNameValuePair* pair, bool removed)
{
    if (!pair)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    attributeChangedNS(pair->m_namespace, pair->m_name, pair->m_value, removed);
}

// Keeps one default listener per type by removing the old one before adding the new one. A null
// listener only removes.
void XPElement::setDefaultEventListener(const XPString& type, XPEventListener* listener)
{
    XPListenerItem* list = getListeners();
    if (!listener) {
        if (list)
            setListeners(list->removeDefault(type));
        return;
    }
    if (list)
        list = list->removeDefault(type);
    // The removal may have left no list, so the pointer is tested again and a new list is created,
    // as for an element's first listener.
    if (list) {
        list = list->add(type, listener, false, true);
    } else {
        XPDocument* document = getXPOwnerDocument();
        list = XPListenerItem::createList(document ? document->getXPContext() : nullptr, type,
                                          listener, false, true);
    }
    setListeners(list);
}

XPEventListener* XPElement::getDefaultEventListener(const XPString& type) const
{
    const XPListenerItem* list = getListeners();
    return list ? list->getDefault(type) : nullptr;
}

// Goes to the first child element, or else to whatever follows the subtree. If r holds a and c,
// and a holds b, then steps from a with basis r give b, c and null.
XPElement* XPElement::nextElementInDepthFirstOrder(const XPElement* element,
                                                   const XPNode* basis)
{
    if (!element)
        return nullptr;
    if (XPElement* child = firstElementFrom(element->getXPFirstChild(), true))
        return child;
    return nextElementAfterChildrenInDepthFirstOrder(element, basis);
}

// Looks for a following sibling, then climbs and tries again. From b in the example above there is
// no sibling, so the loop moves to the parent a and returns its sibling c.
XPElement* XPElement::nextElementAfterChildrenInDepthFirstOrder(const XPElement* element,
                                                                const XPNode* basis)
{
    const XPNode* node = element;
    while (node) {
        if (XPElement* sibling = firstElementFrom(node->getXPNextSibling(), true))
            return sibling;
        const XPNode* parent = node->getXPParentNode();
        // The parent is tested before the climb, so a walk coming from below the basis ends there
        // and does not go on to the siblings of the basis.
        if (!parent || parent == basis || parent->getXPNodeType() != ELEMENT_NODE)
            return nullptr;
        node = parent;
    }
    return nullptr;
}

// From c in the same example, the sibling a leads down to b; from b the answer is the parent a;
// from a it is null, because the basis r is not returned.
XPElement* XPElement::previousElementInDepthFirstOrder(const XPElement* element,
                                                       const XPNode* basis)
{
    if (!element)
        return nullptr;
    if (XPElement* sibling = firstElementFrom(element->getXPPreviousSibling(), false))
        return lastElementDescendantIncludingSelfInDepthFirstOrder(sibling);
    XPNode* parent = element->getXPParentNode();
    if (parent && parent != basis && parent->getXPNodeType() == ELEMENT_NODE)
        return static_cast<XPElement*>(parent);
    return nullptr;
}

// Follows the last child element down until there is none, so an element without child elements
// answers itself. The argument is dereferenced at once and must not be null.
XPElement* XPElement::lastElementDescendantIncludingSelfInDepthFirstOrder(
    const XPElement* element)
{
    const XPElement* current = element;
    while (XPElement* last = firstElementFrom(current->getXPLastChild(), false))
        current = last;
    return const_cast<XPElement*>(current);
}
