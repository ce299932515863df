/*
 * Implements the document node, which makes the nodes of a tree and owns what they share: document
 * type, namespace catalogue, factory table, live tag lists and the chain of detached nodes.
 * Creating an element resolves a namespace record, picks a factory by that record and the local
 * name, and falls back to the default factory; the other node kinds go straight to the default
 * one. Entity expansion calls back into the document type through a hook and counts its lookups in
 * file-wide state. Teardown follows a fixed order, because nodes still use the namespace records
 * and the chain while they are deleted.
 */
#include "XPDocument.h"

#include <cstring>

#include "XPAttr.h"
#include "XPCharacterData.h"
#include "XPComment.h"
#include "XPContext.h"
#include "XPDOMException.h"
#include "XPDocumentFragment.h"
#include "XPDocumentType.h"
#include "XPElement.h"
#include "XPElementFactory.h"
#include "XPEntity.h"
#include "XPEntityReference.h"
#include "XPHashtable.h"
#include "XPNamedNodeMap.h"
#include "XPProcessingInstruction.h"
#include "XPStringUtils.h"
#include "XPTagList.h"
#include "XPText.h"

namespace {

// Entity texts may refer to each other; besides the nesting and size
// bounds of the expansion itself, one expansion may look up only so many
// entities, so a wide fan-out of entities with empty text cannot spin for
// ever.
const uint32_t kMaxEntityLookups = 10000;
// Set while an expansion is running. The call that sets it owns the budget and clears it again; a
// call made meanwhile finds it set and draws on the same count instead of starting a new one.
bool s_entityBudgetArmed = false;
uint32_t s_entityLookups = 0;
// Kept apart from the lookup's own answer, so that expandEntities fails after a refused lookup
// even if the expansion itself reports success.
bool s_entityBudgetExhausted = false;

// The hook through which XPStringUtils asks for an entity's replacement text. It answers true only
// when the document type has an entity of that name whose first child is a plain text node;
// otherwise it leaves the output untouched and answers false.
bool documentEntityText(const XPDocument* document, const XPString& name, XPString* text)
{
    // The count rises before the comparison, so lookups 1 to 10000 are served and number 10001 is
    // the first one refused.
    if (s_entityBudgetArmed && ++s_entityLookups > kMaxEntityLookups) {
        s_entityBudgetExhausted = true;
        return false;
    }
    if (!document || !text)
        return false;
    XPDocumentType* doctype = document->getXPDoctype();
    XPNamedNodeMap* entities = doctype ? doctype->getEntities() : nullptr;
    if (!entities)
        return false;
    XPNode* entity = entities->getXPNamedItem(name, false);
    if (!entity || entity->getXPNodeType() != ENTITY_NODE)
        return false;
    XPNode* first = entity->getXPFirstChild();
    if (!first || first->getXPNodeType() != TEXT_NODE)
        return false;
    *text = static_cast<XPCharacterData*>(first)->getData();
    return true;
}

// Builds the factory table's key, for example "urn:a" and "rect" give "urn:a:rect"; a null name
// gives "urn:a:". The stack-built key in getXPElementFactory must keep this same form, or long and
// short names would be registered and sought differently.
XPString keyOf(const XPString& uri, const char* name)
{
    XPString key(uri);
    key += ':';
    key += name ? name : "";
    return key;
}

} // namespace

// The last colon decides: "a:b:c" gives the prefix "a:b" and the local name "c", and ":x" gives an
// empty prefix and "x". An absent prefix is the empty non-null string, so callers can compare it
// without a null test.
void XPSplitQualifiedName(const XPString& qualifiedName, XPString& prefix, XPString& localName)
{
    const XPString::size_type colon = qualifiedName.rfind(':');
    if (colon == XPString::npos) {
        prefix = XPString::emptyNonNullXPString();
        localName = qualifiedName;
        return;
    }
    prefix = colon == 0 ? XPString::emptyNonNullXPString() : qualifiedName.substr(0, colon);
    localName = qualifiedName.substr(colon + 1);
}

// The dispatch counter is a separate allocation because a running event dispatch may outlive the
// document and must still be able to read it. No default factory is set here, so until one is
// installed the creators of text, comments and attributes return null.
XPDocument::XPDocument(XPContext* context)
    : XPContainerNode(nullptr, DOCUMENT_NODE, XPString("#document"), XPString(""), XPString(""),
                      nullptr, nullptr, nullptr, 0)
    , m_context(context)
    , m_doctype(nullptr)
    , m_implementation(context ? context->getDOMImplementation() : nullptr)
    , m_factories(new XPHashtable(64, true))
    , m_defaultFactory(nullptr)
    , m_firstTagList(nullptr)
    , m_namespaces(new XPNamespaceCollection())
    , m_removedNodes()
    , m_spareContainer(nullptr)
    , m_beingDestroyed(false)
    , m_dispatchLevel(new int32_t(0))
    , m_acceptAny(false)
    , m_standalone(-1)
{
    // The document is the root that "in the document" is measured from, so it carries the flag
    // from the start.
    setInDocumentFlag(true);
    registerStandardNamespaces();
    // The hook is shared by all documents and gets the document as an argument, so setting it
    // again for each new document changes nothing.
    XPStringUtils::setEntityTextProc(documentEntityText);
}

// Copies the context, namespace catalogue and declaration values, but starts with an empty factory
// table, no default factory, no tag lists and its own chain and dispatch counter. The children are
// not copied here; cloneXPNode adds them.
XPDocument::XPDocument(const XPDocument& other)
    : XPContainerNode(other)
    , m_context(other.m_context)
    , m_doctype(nullptr)
    , m_implementation(other.m_implementation)
    , m_factories(new XPHashtable(64, true))
    , m_defaultFactory(nullptr)
    , m_firstTagList(nullptr)
    , m_namespaces(new XPNamespaceCollection(*other.m_namespaces))
    , m_removedNodes()
    , m_spareContainer(nullptr)
    , m_beingDestroyed(false)
    , m_dispatchLevel(new int32_t(0))
    , m_acceptAny(other.m_acceptAny)
    , m_version(other.m_version)
    , m_encoding(other.m_encoding)
    , m_standalone(other.m_standalone)
{
    setInDocumentFlag(true);
    if (other.m_doctype) {
        // The document type lives outside the child list, so the loop over children in cloneXPNode
        // would miss it. It is cloned here with the new document as its owner.
        XPNode* clone = other.m_doctype->cloneXPNode(true, this);
        if (clone)
            setDoctype(static_cast<XPDocumentType*>(clone));
    }
}

XPDocument::~XPDocument()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    // Must be set before the first node goes: nodes can ask isBeingDestructed, and
    // registerInNewContainer then stops making spare records.
    m_beingDestroyed = true;
    removeAndDeleteAllChildren();

    delete m_doctype;
    m_doctype = nullptr;
    // The head moves on before each delete, so m_firstTagList never points at a list that is
    // already gone.
    while (XPTagList* list = m_firstTagList) {
        m_firstTagList = list->getNextList();
        delete list;
    }
    delete m_factories;
    m_factories = nullptr;
    delete m_spareContainer;
    m_spareContainer = nullptr;

    if (getExternalContextData()) {
        if (m_context)
            m_context->nodeDeleted(this);
        setExternalContextData(nullptr);
    }

    // Every node still registered goes now, while the catalogue their
    // namespace records live in still exists.
    m_removedNodes.garbageCollect(false);
    // Freed a second time because the collection just above can hand a record back through
    // destroyRemovedNodeContainer, which keeps it as the new spare.
    delete m_spareContainer;
    m_spareContainer = nullptr;

    delete m_namespaces;
    m_namespaces = nullptr;

    // Zero means no dispatch is running, so the counter can go now. Otherwise -1 tells the running
    // dispatch that the document is gone, and the ownership of the counter passes to it.
    if (*m_dispatchLevel == 0)
        delete m_dispatchLevel;
    else
        *m_dispatchLevel = -1;  // the running dispatch frees it
    m_dispatchLevel = nullptr;
}

// Registers only the namespaces common to all documents. The root-element namespace is left to the
// derived class; while it is missing, getXPElementFactory finds no record for it and answers with
// the default factory.
void XPDocument::registerStandardNamespaces()
{
    const XPString empty = XPString::emptyNonNullXPString();
    m_namespaces->addFamiliarNamespace(empty, empty, kNamespaceTypeAnonymous, 1);
    // Both XLink URIs share one prefix and one type; the version, 1 for the draft and 2 for the
    // other, keeps their records apart.
    m_namespaces->addFamiliarNamespace(XPString("xlink"), XPString(kXLinkDraftNamespaceURI),
                                       kNamespaceTypeXLink, 1);
    m_namespaces->addFamiliarNamespace(XPString("xlink"), XPString(kXLinkNamespaceURI),
                                       kNamespaceTypeXLink, 2);
    m_namespaces->addFamiliarNamespace(XPString("xmlns"), XPString(kXMLNSNamespaceURI),
                                       kNamespaceTypeXMLNS, 1);
    m_namespaces->addFamiliarNamespace(XPString("xml"), XPString(kXMLNamespaceURI),
                                       kNamespaceTypeXML, 1);
}

// The implementation object comes from the context, so the two change together, and a null context
// clears both. The document's own node is told first, then everything below it.
void XPDocument::setXPContext(XPContext* context)
{
    if (context == m_context)
        return;
    m_context = context;
    m_implementation = context ? context->getDOMImplementation() : nullptr;
    changeContext(context);
    changeContextOfDecendents(context);
}

void XPDocument::setDoctype(XPDocumentType* doctype)
{
    // Without this test, setting the current type again would delete it below and then store the
    // dangling pointer.
    if (doctype == m_doctype)
        return;
    if (doctype) {
        // The document owns its type outside the tree.
        if (XPNode* parent = doctype->getXPParentNode())
            parent->removeXPChild(doctype);
        // A type taken from elsewhere must name this document as owner, and so must the nodes
        // below it.
        if (doctype->getXPOwnerDocument() != this) {
            doctype->setXPOwnerDocument(this);
            doctype->setXPOwnerDocumentOfDecendents(this);
        }
    }
    delete m_doctype;
    m_doctype = doctype;
    // The type now has an owner, so it leaves the removed-node chain; if it stayed registered, a
    // later garbageCollect could delete it while m_doctype still points to it.
    if (doctype)
        destroyRemovedNodeContainer(doctype);
}

// Returns the first child element that belongs to a root-element namespace. Comments, processing
// instructions and elements of other namespaces are passed over, and the answer is null when
// nothing fits.
XPElement* XPDocument::getDocumentElement() const
{
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        if (child->getXPNodeType() == ELEMENT_NODE && child->isInAnyRootElementNamespace())
            return static_cast<XPElement*>(child);
    }
    return nullptr;
}

void XPDocument::setXPElementFactory(XPElementFactory* factory, const XPString& key)
{
    m_factories->put(key, factory);
}

XPElementFactory* XPDocument::findXPElementFactory(const XPString& key) const
{
    return static_cast<XPElementFactory*>(m_factories->get(key));
}

XPElementFactory* XPDocument::findXPElementFactory(const char* key) const
{
    return static_cast<XPElementFactory*>(m_factories->get(key));
}

// Looks for a factory registered for exactly this URI and name. A missing record or key is no
// error: both lead to the default factory, which can itself be null, so callers must test the
// result.
XPElementFactory* XPDocument::getXPElementFactory(ENamespaceType type, ENamespaceVersion version,
                                                  const char* name)
{
    // Every element of a parse asks: without registered factories there is
    // nothing to look up.
    if (m_factories->getCount() == 0)
        return m_defaultFactory;
    const XPNamespace* record = m_namespaces->getNamespace(type, version);
    if (!record)
        return m_defaultFactory;
    // The key "URI:name" is built on the stack when it fits.
    const XPString& uri = record->getURI();
    const std::size_t nameLength = name ? std::strlen(name) : 0;
    char key[256];
    void* factory;
    // The 1 stands for the colon, and the strict comparison leaves room for the terminator: a key
    // of 255 characters still fits in the 256 bytes, one of 256 takes the slower path through
    // keyOf.
    if (uri.length() + 1 + nameLength < sizeof key) {
        std::memcpy(key, uri.c_str(), uri.length());
        key[uri.length()] = ':';
        std::memcpy(key + uri.length() + 1, name ? name : "", nameLength);
        key[uri.length() + 1 + nameLength] = '\0';
        factory = m_factories->get(key, uri.length() + 1 + nameLength);
    } else {
        factory = m_factories->get(keyOf(uri, name));
    }
    return factory ? static_cast<XPElementFactory*>(factory) : m_defaultFactory;
}

XPElementFactory* XPDocument::getXPElementFactory(ENamespaceType type, ENamespaceVersion version,
                                                  const XPString& name)
{
    return getXPElementFactory(type, version, name.c_str());
}

XPElement* XPDocument::createElement(const XPString& tagName)
{
    XPElementFactory* factory = getXPElementFactory(kNamespaceTypeRootElement, 0, tagName);
    // Tested before the attribute map is made, so the throw leaves nothing allocated behind.
    if (!factory)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    const XPNamespace* ns = m_namespaces->find(kNamespaceTypeRootElement, 0);
    // The new attribute map is handed over to the factory, which answers for it even when it makes
    // no element.
    return factory->createElement(tagName, new XPNamedNodeMap(this),
                                  XPString::emptyNonNullXPString(), ns);
}

// Finds or adds the record for a name. Without a URI, the prefix "xml" selects the XML namespace
// and any other prefix the caller's fallback type: root element for elements, anonymous for
// attributes. With a URI, the pair is looked up in the catalogue, which gains a record if needed.
const XPNamespace* XPDocument::namespaceForQualifiedName(const XPString& namespaceURI,
                                                         const XPString& prefix,
                                                         ENamespaceType typeWithoutURI)
{
    const bool xmlPrefix = prefix.compare("xml") == 0;
    if (namespaceURI.empty())
        return m_namespaces->find(xmlPrefix ? kNamespaceTypeXML : typeWithoutURI, 0);
    // The prefix "xml" is bound to one URI; pairing it with another throws NAMESPACE_ERR before
    // the catalogue can take the wrong pair.
    if (xmlPrefix && namespaceURI.compare(kXMLNamespaceURI) != 0)
        XPCheckErr::ThrowDOMException(NAMESPACE_ERR);
    return m_namespaces->addUnfamiliarNamespace(prefix, namespaceURI, true);
}

XPElement* XPDocument::createElementNS(const XPString& namespaceURI,
                                       const XPString& qualifiedName)
{
    XPString prefix;
    XPString localName;
    XPSplitQualifiedName(qualifiedName, prefix, localName);
    // Resolved first because the record's type and version choose the factory. An element without
    // a URI thus gets the same root-element lookup as in createElement, but by its local name.
    const XPNamespace* ns =
        namespaceForQualifiedName(namespaceURI, prefix, kNamespaceTypeRootElement);
    XPElementFactory* factory = ns
        ? getXPElementFactory(ns->getType(), ns->getVersion(), localName)
        : m_defaultFactory;
    if (!factory)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    return factory->createElement(localName, new XPNamedNodeMap(this), prefix, ns);
}

XPAttr* XPDocument::createAttribute(const XPString& name)
{
    if (!m_defaultFactory)
        return nullptr;
    return m_defaultFactory->createAttr(name, XPString::emptyNonNullXPString(),
                                        m_namespaces->find(kNamespaceTypeAnonymous, 0));
}

XPAttr* XPDocument::createAttributeNS(const XPString& namespaceURI,
                                      const XPString& qualifiedName)
{
    XPString prefix;
    XPString localName;
    XPSplitQualifiedName(qualifiedName, prefix, localName);
    // Runs before the factory test, so a misused "xml" prefix throws even in a document that has
    // no default factory.
    const XPNamespace* ns =
        namespaceForQualifiedName(namespaceURI, prefix, kNamespaceTypeAnonymous);
    if (!m_defaultFactory)
        return nullptr;
    return m_defaultFactory->createAttr(localName, prefix, ns);
}

XPDocumentFragment* XPDocument::createDocumentFragment()
{
    return m_defaultFactory ? m_defaultFactory->createDocumentFragment() : nullptr;
}

XPText* XPDocument::createTextNode(const XPString& data)
{
    if (!m_defaultFactory)
        return nullptr;
    return m_defaultFactory->createText(data.c_str(), static_cast<int32_t>(data.length()));
}

XPComment* XPDocument::createComment(const XPString& data)
{
    return m_defaultFactory ? m_defaultFactory->createComment(data) : nullptr;
}

XPText* XPDocument::createCDATASection(const XPString& data)
{
    if (!m_defaultFactory)
        return nullptr;
    return m_defaultFactory->createCDATASection(data.c_str(),
                                                static_cast<int32_t>(data.length()));
}

XPProcessingInstruction* XPDocument::createProcessingInstruction(const XPString& target,
                                                                 const XPString& data)
{
    return m_defaultFactory ? m_defaultFactory->createProcessingInstruction(target, data)
                            : nullptr;
}

// Works on a copy and assigns it back only on success, which is what keeps the caller's text
// intact on failure. Only the outermost call resets the lookup count and disarms it, so nested
// expansions cannot renew their allowance.
bool XPDocument::expandEntities(XPString& text, bool scan) const
{
    const bool outer = !s_entityBudgetArmed;
    if (outer) {
        s_entityBudgetArmed = true;
        s_entityLookups = 0;
        s_entityBudgetExhausted = false;
    }
    XPString expanded(text);
    bool ok = XPStringUtils::expandEntities(expanded, scan, true, this);
    ok = ok && !s_entityBudgetExhausted;
    if (outer)
        s_entityBudgetArmed = false;
    if (ok)
        text = expanded;
    return ok;
}

// Builds the reference node with its expanded text as a child. When the expansion fails, the
// half-made node is deleted and the caller gets null, so no reference without its text gets out.
XPEntityReference* XPDocument::createEntityReference(const XPString& name)
{
    if (!m_defaultFactory)
        return nullptr;
    XPEntityReference* reference = m_defaultFactory->createEntityReference(name);
    if (!reference)
        return nullptr;
    XPString text(name);
    if (!expandEntities(text, false)) {
        delete reference;
        return nullptr;
    }
    if (XPText* child = createTextNode(text))
        reference->appendChild(child);
    return reference;
}

// Asking the same query twice on the same basis returns the same list object. The document keeps
// the list in its chain and deletes it in the destructor, so callers must not treat it as their
// own copy.
XPTagList* XPDocument::findOrMakeTagList(const XPString& namespaceURI, const XPString& localName,
                                         const XPString& tagName, const XPNode* basis)
{
    if (XPTagList* list = findTagList(namespaceURI, localName, tagName, basis))
        return list;
    XPTagList* list = new XPTagList(this, namespaceURI, localName, tagName, basis);
    addTagList(list);
    return list;
}

XPTagList* XPDocument::getElementsByTagName(const XPString& tagName)
{
    // The empty local name marks this as a query by tag name; findTagList uses it to tell the two
    // kinds apart.
    return findOrMakeTagList(XPString(), XPString(), tagName, this);
}

XPTagList* XPDocument::getElementsByTagNameNS(const XPString& namespaceURI,
                                              const XPString& localName)
{
    return findOrMakeTagList(namespaceURI, localName, XPString::emptyNonNullXPString(), this);
}

XPNode* XPDocument::importNode(XPNode*, bool)
{
    XPCheckErr::ThrowDOMException(UNIMPLEMENTED_DOM_ERR);
}

XPElement* XPDocument::getElementById(const XPString&)
{
    return nullptr;
}

void XPDocument::garbageCollect()
{
    // Nodes a framework still names stay registered until it lets go of
    // them (their cleanup deletes them) or the document goes.
    m_removedNodes.garbageCollect(true);
}

void XPDocument::registerInNewContainer(XPNode* node)
{
    // The result is not stored because the record is attached to the node and the chain by its
    // constructor.
    new XPRemovedNodeContainer(node, &m_removedNodes);
    // Only reached when there is no spare, so the assignment overwrites nothing. During
    // destruction no spare is made in advance; records given back by deleted nodes are reused
    // instead.
    if (!m_beingDestroyed)
        m_spareContainer = new XPRemovedNodeContainer();
}

XPTagList* XPDocument::findTagList(const XPString& namespaceURI, const XPString& localName,
                                   const XPString& tagName, const XPNode* basis) const
{
    for (XPTagList* list = m_firstTagList; list; list = list->getNextList()) {
        bool matches;
        // An empty local name compares tag names, and only with lists that have no local name
        // either. Otherwise the URI and local name must both agree, and the tag name is ignored. A
        // null basis accepts a list of any basis.
        if (localName.empty())
            matches = list->getLocalName().empty() && list->getTagName() == tagName;
        else
            matches = list->getNamespaceURI() == namespaceURI
                && list->getLocalName() == localName;
        if (matches && (!basis || list->getBasisNode() == basis))
            return list;
    }
    return nullptr;
}

void XPDocument::addTagList(XPTagList* list)
{
    if (!list)
        return;
    if (list->getXPOwnerDocument() != this)
        XPCheckErr::ThrowDOMException(WRONG_DOCUMENT_ERR);
    // The list must not be in the chain yet: clearing its link would cut off the lists behind it.
    // New lists go to the end, so older ones are found and updated first.
    list->setNextList(nullptr);
    if (!m_firstTagList) {
        m_firstTagList = list;
        return;
    }
    XPTagList* last = m_firstTagList;
    while (last->getNextList())
        last = last->getNextList();
    last->setNextList(list);
}

// Unlinks the list without deleting it; whoever removes it becomes responsible for it. A list that
// is not in the chain is left as it is.
void XPDocument::removeTagList(XPTagList* list)
{
    if (!list)
        return;
    if (m_firstTagList == list) {
        m_firstTagList = list->getNextList();
        list->setNextList(nullptr);
        return;
    }
    for (XPTagList* previous = m_firstTagList; previous; previous = previous->getNextList()) {
        if (previous->getNextList() == list) {
            previous->setNextList(list->getNextList());
            list->setNextList(nullptr);
            return;
        }
    }
}

// Hands the whole changed branch to each list in turn; which elements of it count is left to the
// list.
void XPDocument::adjustTagLists(XPElement* element, EHowChanged how)
{
    for (XPTagList* list = m_firstTagList; list; list = list->getNextList()) {
        if (how == kElementRemoved)
            list->removeElementAndDescendentElements(element);
        else
            list->addElementAndDescendentElements(element);
    }
}

void XPDocument::detachListsFromBasis(const XPNode* basis)
{
    for (XPTagList* list = m_firstTagList; list; list = list->getNextList()) {
        // The list stays in the chain and only loses its basis, so holders of the list keep a
        // usable object after the node is gone.
        if (list->getBasisNode() == basis)
            list->detachFromBasis();
    }
}

// Both conditions are needed: an ordinary document belongs to its creator, and a framework's copy
// must survive until its last peer has gone.
void XPDocument::cleanup()
{
    if (m_ownedByFrameworks && !hasPeers())
        delete this;
}

// The document argument is ignored, since a cloned document is its own owner. Even a shallow clone
// includes the document type, which the copy constructor brings along.
XPNode* XPDocument::cloneXPNode(bool deep, XPDocument*)
{
    XPNode* clone = cloneNodeShallow();
    if (!clone || !deep)
        return clone;
    XPDocument* copy = static_cast<XPDocument*>(clone);
    try {
        for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
            // Each child is cloned with the copy as its document and appended at the end, which
            // keeps the order; a child that yields no clone is skipped.
            if (XPNode* childClone = child->cloneXPNode(true, copy))
                copy->insertXPBefore(childClone, nullptr);
        }
    } catch (...) {
        // Nobody has the copy yet; its chain holds what was cloned so far.
        delete copy;
        throw;
    }
    return clone;
}

XPNode* XPDocument::cloneNodeShallow() const
{
    return new XPDocument(*this);
}

void XPDocument::printNode(XPString& output) const
{
    output += "<?xml version=\"1.0\" standalone=\"no\"?>\n";
    // Printed on its own because the document type is not among the children.
    if (m_doctype)
        m_doctype->printNode(output);
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        child->printNode(output);
        output += '\n';
    }
}
