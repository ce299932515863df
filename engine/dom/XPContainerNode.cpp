/*
 * Implements nodes that own a doubly linked list of children, together with their names,
 * namespace, attributes and listeners. Insertion funnels through insertXPBefore and removal
 * through removeXPChild, which keep the sibling links, parent link, cached child list and the
 * document's tag lists in step. Deletion has separate paths: cleanup spares nodes that are still
 * held, while the destructor takes the whole branch with it. These paths avoid recursion, so the
 * depth of a tree does not use up the stack.
 */
#include "XPContainerNode.h"

#include <vector>

#include "XPContext.h"
#include "XPDOMException.h"
#include "XPDocument.h"
#include "XPDocumentType.h"
#include "XPElement.h"
#include "XPListenerItem.h"
#include "XPNamedNodeMap.h"
#include "XPNodeList.h"
#include "XPSiblingChain.h"
#include "XPTagList.h"

// Takes over the attribute map, which the destructor deletes. The namespace record is only pointed
// to and is not deleted here.
XPContainerNode::XPContainerNode(XPDocument* document, uint16_t nodeType,
                                 const XPString& nodeName, const XPString& localName,
                                 const XPString& prefix, const XPNamespace* ns,
                                 const XPString* nodeValue, XPNamedNodeMap* attributes,
                                 uint16_t clientTypeInfo)
    : XPNode(document, nodeType, clientTypeInfo)
    , m_nodeName(nodeName)
    , m_nodeValue(nodeValue ? *nodeValue : XPString())
    , m_firstChild(nullptr)
    , m_lastChild(nullptr)
    , m_ownerDocument(document)
    , m_attributes(attributes)
    , m_childNodes(nullptr)
    , m_listeners(nullptr)
    , m_namespace(ns)
    , m_prefix(prefix)
    , m_localName(localName)
    , m_inDocument(false)
{
    // Only an element given no qualified name has one composed: prefix "a" and local name "b" give
    // "a:b", and without a prefix the name is just "b".
    if (nodeType == ELEMENT_NODE && nodeName.empty()) {
        if (prefix.empty()) {
            m_nodeName = localName;
        } else {
            m_nodeName = prefix;
            m_nodeName += ':';
            m_nodeName += localName;
        }
    }
}

// Copies the node without its children; a subclass or the cloning code has to add them. The copy
// starts outside any tree and gets its own child list object on demand.
XPContainerNode::XPContainerNode(const XPContainerNode& other)
    : XPNode(other)
    , m_nodeName(other.m_nodeName)
    , m_nodeValue(other.m_nodeValue)
    , m_firstChild(nullptr)
    , m_lastChild(nullptr)
    , m_ownerDocument(other.m_ownerDocument)
    , m_attributes(nullptr)
    , m_childNodes(nullptr)
    , m_listeners(nullptr)
    , m_namespace(other.m_namespace)
    , m_prefix(other.m_prefix)
    , m_localName(other.m_localName)
    , m_inDocument(false)
{
    // Each element deletes its own map, so the copy needs a new one; sharing the pointer would
    // delete the map twice.
    if (other.getXPNodeType() == ELEMENT_NODE && other.m_attributes)
        m_attributes = new XPNamedNodeMap(*other.m_attributes);
    if (other.m_listeners)
        m_listeners = XPListenerItem::cloneList(*other.m_listeners, true);
}

XPContainerNode::~XPContainerNode()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    // This must come before the child list object is deleted, because deleteAllChildren still
    // calls childrenChanged on it.
    deleteAllChildren();
    delete m_attributes;
    m_attributes = nullptr;
    delete m_childNodes;
    m_childNodes = nullptr;
    if (m_listeners)
        m_listeners->deleteList();
    m_listeners = nullptr;
}

// Does nothing while a parent or a peer still holds the node, so it may be called on a node that
// is still in use.
void XPContainerNode::cleanup()
{
    if (!hasParent() && !hasPeers())
        cleanupChildrenAndDelete();
}

namespace {

// Containers whose cleanup was asked for while another one was running;
// the outermost call works through them, so a deep branch is released
// without one nested call per level.
std::vector<XPContainerNode*>* s_pendingCleanups = nullptr;

} // namespace

void XPContainerNode::cleanupChildrenAndDelete()
{
    // A call made while another is running only queues the node, so the node still exists when
    // this returns and is deleted later by the outermost call.
    if (s_pendingCleanups) {
        s_pendingCleanups->push_back(this);
        return;
    }
    // For A with container children B and C, the list starts as A. Releasing A queues B and C and
    // deletes A; C is then taken first, from the back, and B last.
    std::vector<XPContainerNode*> pending{this};
    s_pendingCleanups = &pending;
    try {
        while (!pending.empty()) {
            XPContainerNode* node = pending.back();
            pending.pop_back();
            node->releaseChildrenAndDelete();
        }
    } catch (...) {
        // The vector is local to this call, so the static pointer must be reset before it goes out
        // of scope; otherwise the next cleanup would push into a dead vector.
        s_pendingCleanups = nullptr;
        throw;
    }
    s_pendingCleanups = nullptr;
}

void XPContainerNode::releaseChildrenAndDelete()
{
    while (XPNode* child = m_firstChild) {
        // The child has to be detached first, since its cleanup does nothing while it has a
        // parent.
        removeXPChild(child);
        // A child that a framework still holds stays alive, detached.
        child->cleanup();
    }
    delete this;
}

void XPContainerNode::addEventListener(const XPString& type, XPEventListener* listener,
                                       bool useCapture)
{
    if (!m_listeners) {
        XPContext* context = m_ownerDocument ? m_ownerDocument->getXPContext() : nullptr;
        m_listeners = XPListenerItem::createList(context, type, listener, useCapture, false);
    } else if (XPListenerItem* head = m_listeners->add(type, listener, useCapture, false)) {
        m_listeners = head;
    }
    if (useCapture)
        noteCaptureListeners();
}

void XPContainerNode::noteCaptureListeners()
{
    // A document is its own target here; other nodes report to their owner document. Once the
    // document has been told, the list is not searched again.
    XPDocument* document = getXPNodeType() == DOCUMENT_NODE ? static_cast<XPDocument*>(this)
                                                             : m_ownerDocument;
    if (!document || document->mayHaveCaptureListeners())
        return;
    for (const XPListenerItem* item = m_listeners; item; item = item->getNext()) {
        if (item->isCapture()) {
            document->noteCaptureListener();
            return;
        }
    }
}

void XPContainerNode::removeEventListener(const XPString& type, XPEventListener* listener,
                                          bool useCapture, bool release)
{
    // The returned head must be stored, because the removed item may have been the first one.
    if (m_listeners)
        m_listeners = m_listeners->remove(type, listener, useCapture, false, release);
}

void XPContainerNode::setNodeValue(const XPString&)
{
    XPCheckErr::ThrowDOMException(NO_MODIFICATION_ALLOWED_ERR);
}

XPNodeList* XPContainerNode::getChildNodes()
{
    // Created on first request and then kept, so repeated calls return the same object. Changes to
    // the children reach it through childrenChanged.
    if (!m_childNodes)
        m_childNodes = new XPSibsList(this);
    return m_childNodes;
}

XPString XPContainerNode::getNamespaceURI() const
{
    if (!m_namespace)
        return XPString::emptyNonNullXPString();
    return m_namespace->getURI();
}

bool XPContainerNode::hasAttributes() const
{
    // A map can exist and be empty, so the pointer alone does not answer the question.
    return m_attributes && m_attributes->getLength() != 0;
}

// Inserts before refChild, or at the end when refChild is null. The checks come before the child
// leaves its old parent, so a rejected single node stays where it was. Returns the inserted node,
// or for a fragment its first child, which is null when the fragment is empty.
XPNode* XPContainerNode::insertXPBefore(XPNode* newChild, XPNode* refChild)
{
    if (!newChild)
        return nullptr;
    const uint16_t type = getXPNodeType();
    if (type == PROCESSING_INSTRUCTION_NODE || type == DOCUMENT_TYPE_NODE)
        XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);
    XPDocument* oldOwner = newChild->getXPOwnerDocument();
    // The second comparison serves a document as parent: its children name the document itself as
    // owner, which need not equal its own m_ownerDocument.
    if (oldOwner != m_ownerDocument && oldOwner != static_cast<XPNode*>(this))
        XPCheckErr::ThrowDOMException(WRONG_DOCUMENT_ERR);
    if (newChild == refChild)
        XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);
    const uint16_t childType = newChild->getXPNodeType();
    // Entities and notations live in their document type's maps, whose
    // lists reuse the sibling links; they never hang in a tree.
    if (childType == ATTRIBUTE_NODE || childType == DOCUMENT_NODE || childType == ENTITY_NODE
        || childType == NOTATION_NODE)
        XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);
    // The document owns its document type outside the tree; hanging it in
    // the tree as well would give it two owners.
    if (childType == DOCUMENT_TYPE_NODE && oldOwner
        && static_cast<XPNode*>(oldOwner->getXPDoctype()) == newChild)
        XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);
    if (hangsBelow(newChild))
        XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);
    if (refChild && !hasChild(refChild))
        XPCheckErr::ThrowDOMException(NOT_FOUND_ERR);

    if (childType == DOCUMENT_FRAGMENT_NODE) {
        XPNode* first = newChild->getXPFirstChild();
        uint32_t count = 0;
        for (XPNode* child = first; child; child = child->getXPNextSibling())
            ++count;
        // Each pass takes the fragment's current first child, because inserting it removes it from
        // the fragment. With children A and B and reference R, the list becomes A R and then A B
        // R, so the order is kept.
        for (uint32_t i = 0; i < count; ++i) {
            XPNode* child = newChild->getXPFirstChild();
            if (!child)
                break;
            insertXPBefore(child, refChild);
        }
        return first;
    }

    // A move is a removal followed by an insertion, so the old parent's lists are updated too.
    // refChild stays valid even under the same parent, as it was checked to be a different node.
    if (XPNode* oldParent = newChild->getXPParentNode())
        oldParent->removeXPChild(newChild);

    XPInsertSibling(m_firstChild, m_lastChild, newChild, refChild);
    if (m_childNodes)
        m_childNodes->childrenChanged();

    newChild->setParentNode(this);
    // Counterpart of the createRemovedNodeContainer call in removeXPChild; it comes once the child
    // has a parent again.
    if (oldOwner)
        oldOwner->destroyRemovedNodeContainer(newChild);

    if (childType == ELEMENT_NODE) {
        XPDocument* document = m_ownerDocument;
        if (!document && type == DOCUMENT_NODE)
            document = static_cast<XPDocument*>(static_cast<XPNode*>(this));
        if (document) {
            if (static_cast<XPNode*>(document) == this && document->isAcceptAny()
                && !newChild->isInAnyRootElementNamespace()) {
                // An accepted foreign root becomes the root-element vocabulary.
                if (XPNamespace* record = const_cast<XPNamespace*>(newChild->getNamespace()))
                    document->getNamespaceCatalog()->retype(record, kNamespaceTypeRootElement, 1);
            }
            // The tag lists are told after linking here and before unlinking in removeXPChild, so
            // both times the element is found at its place in the tree.
            document->updateTagLists(static_cast<XPElement*>(newChild), kElementAdded);
        }
    }
    return newChild;
}

// Inserts the new child in front of the old one and then removes the old one, so no position has
// to be remembered. A null oldChild skips the insertion and makes removeXPChild raise
// NOT_FOUND_ERR.
XPNode* XPContainerNode::replaceXPChild(XPNode* newChild, XPNode* oldChild)
{
    if (!newChild)
        XPCheckErr::ThrowDOMException(WRONG_DOCUMENT_ERR);
    if (newChild == oldChild)
        return oldChild;
    if (oldChild)
        insertXPBefore(newChild, oldChild);
    removeXPChild(oldChild);
    return oldChild;
}

XPNode* XPContainerNode::removeXPChild(XPNode* oldChild)
{
    if (!oldChild || !hasChild(oldChild))
        XPCheckErr::ThrowDOMException(NOT_FOUND_ERR);

    if (oldChild->getXPNodeType() == ELEMENT_NODE) {
        XPDocument* document = m_ownerDocument;
        if (!document && getXPNodeType() == DOCUMENT_NODE)
            document = static_cast<XPDocument*>(static_cast<XPNode*>(this));
        if (document)
            document->updateTagLists(static_cast<XPElement*>(oldChild), kElementRemoved);
    }

    oldChild->removeFromParent();

    XPReplaceSibling(m_firstChild, m_lastChild, oldChild, nullptr);
    if (m_childNodes)
        m_childNodes->childrenChanged();

    // Done last, when the child is fully out of the list and no longer has a parent.
    if (XPDocument* owner = oldChild->getXPOwnerDocument())
        owner->createRemovedNodeContainer(oldChild);
    return oldChild;
}

XPNode* XPContainerNode::appendXPChild(XPNode* newChild)
{
    insertXPBefore(newChild, nullptr);
    return newChild;
}

void XPContainerNode::removeAndDeleteAllChildren()
{
    // Deepest first children first, without recursion: each node is
    // emptied, then removed through removeChild (so overrides and
    // notifications run) and deleted.
    XPNode* node = this;
    for (;;) {
        if (XPNode* first = node->getXPFirstChild()) {
            node = first;
            continue;
        }
        if (node == this)
            return;
        // The parent is read before the removal, which clears the link. For this node over A over
        // B, B is removed from A first, then A from this node, and the loop ends.
        XPNode* parent = node->getXPParentNode();
        delete parent->removeChild(node);
        node = parent;
    }
}

bool XPContainerNode::isNamespaceURIEqual(const XPString& uri) const
{
    // A node without a namespace matches the empty URI.
    if (!m_namespace)
        return uri.empty();
    return m_namespace->getURI() == uri;
}

bool XPContainerNode::isInNamespace(ENamespaceType type) const
{
    return m_namespace && m_namespace->getType() == type;
}

bool XPContainerNode::isInAnyRootElementNamespace() const
{
    return isInNamespace(kNamespaceTypeRootElement);
}

bool XPContainerNode::isInAnyXLinkNamespace() const
{
    return isInNamespace(kNamespaceTypeXLink);
}

bool XPContainerNode::isInAnonymousNamespace() const
{
    return isInNamespace(kNamespaceTypeAnonymous);
}

bool XPContainerNode::isInAnonymousOrAnyXLinkNamespace() const
{
    return isInNamespace(kNamespaceTypeAnonymous) || isInNamespace(kNamespaceTypeXLink);
}

// Edits the links directly and runs no removeChild, unlike removeAndDeleteAllChildren. For
// children A and D, where A holds B and C, the list becomes A D B C; A is deleted, and then D, B
// and C in turn.
void XPContainerNode::deleteAllChildren()
{
    while (XPNode* child = m_firstChild) {
        // The child's own children move to the end of this list first, so
        // deleting it never recurses, however deep the tree.
        if (child->getXPFirstChild()) {
            auto* container = static_cast<XPContainerNode*>(child);
            // The grandchildren need this node as parent, because the one they point to is about
            // to be deleted.
            for (XPNode* grandchild = container->m_firstChild; grandchild;
                 grandchild = grandchild->m_nextSibling)
                grandchild->m_parentOrDocument = this;
            // When the child is the only one, m_lastChild is the child itself, so its next link
            // now leads to its own first child and the loop carries on from there.
            m_lastChild->m_nextSibling = container->m_firstChild;
            container->m_firstChild->m_previousSibling = m_lastChild;
            m_lastChild = container->m_lastChild;
            // Emptying the child keeps its destructor from deleting the nodes that have just been
            // moved.
            container->m_firstChild = nullptr;
            container->m_lastChild = nullptr;
        }
        m_firstChild = child->m_nextSibling;
        if (m_firstChild)
            m_firstChild->m_previousSibling = nullptr;
        else
            m_lastChild = nullptr;
        child->m_previousSibling = nullptr;
        child->m_nextSibling = nullptr;
        delete child;
    }
    m_lastChild = nullptr;
    if (m_childNodes)
        m_childNodes->childrenChanged();
}

bool XPContainerNode::hasChild(const XPNode* node) const
{
    // A node lies in exactly the child list of its parent, so its parent
    // link answers without walking the list: removing or inserting before
    // the last of many children stays cheap.
    return node && node->getXPParentNode() == this;
}

void XPContainerNode::setXPOwnerDocument(XPDocument* document)
{
    XPDocument* old = m_ownerDocument;
    // Lists of the old document can no longer follow this branch.
    if (old && old != document)
        old->detachTagListsFromBasis(this);
    m_ownerDocument = document;
    if (m_namespace && document)
        m_namespace = document->getNamespaceCatalog()->find(m_namespace->getURI());
    if (m_attributes)
        m_attributes->setXPOwnerDocument(document);
    XPNode::setXPOwnerDocument(document);
    // The branch may bring capturing listeners along, and the new document has to learn of them.
    // It reads m_ownerDocument, so it must follow the assignment.
    noteCaptureListeners();
}

// Listeners were created with the context of the time, so the whole list is dropped rather than
// carried over to another context.
void XPContainerNode::changeContext(XPContext*)
{
    if (m_listeners)
        m_listeners->deleteList();
    m_listeners = nullptr;
}

// Looks at direct children only; an element inside an entity reference child, for example, does
// not count.
bool XPContainerNode::hasChildElement() const
{
    for (const XPNode* child = m_firstChild; child; child = child->getXPNextSibling()) {
        if (child->getXPNodeType() == ELEMENT_NODE)
            return true;
    }
    return false;
}
