/*
 * Implements the common base of DOM tree nodes: default answers for a node without children, links
 * to parent and owner document, and cloning, printing, normalizing and searching of whole
 * branches. One pointer field holds the parent while m_hasParent is set and the owner document
 * otherwise, so the flag and the field must change together. Branch work avoids one nested call
 * per tree level: it either steps through XPNextInBranch or keeps its own list of pending work.
 * For clones and printing, file-level pointers let a nested call hand its work to the outermost
 * one, which finishes it.
 */
#include "XPNode.h"

#include <vector>

#include "XPAttr.h"
#include "XPBranchWalk.h"
#include "XPCharacterData.h"
#include "XPContext.h"
#include "XPDOMStrings.h"
#include "XPDOMException.h"
#include "XPDocument.h"
#include "XPElement.h"
#include "XPEvent.h"
#include "XPNamedNodeMap.h"
#include "XPNodeList.h"
#include "XPRemovedNodeContainer.h"

namespace {

// Changes only A to Z, whatever the locale, so bytes of multibyte characters pass through
// untouched.
char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

enum EscapedCharacters : unsigned {
    kEscapeMarkup = 1u << 0,      // & < >
    kEscapeQuote = 1u << 1,       // "
    kEscapeCR = 1u << 2,
    kEscapeTabAndLF = 1u << 3,
    kEscapePercent = 1u << 4
};

// The reference that stands for c, or null when c is written as it is.
const char* escapeFor(char c, unsigned escaped)
{
    switch (c) {
    case '&': return escaped & kEscapeMarkup ? "&amp;" : nullptr;
    case '<': return escaped & kEscapeMarkup ? "&lt;" : nullptr;
    case '>': return escaped & kEscapeMarkup ? "&gt;" : nullptr;
    case '"': return escaped & kEscapeQuote ? "&quot;" : nullptr;
    // XML parsers turn a literal carriage return into a line feed, so only a reference brings it
    // back unchanged.
    case '\r': return escaped & kEscapeCR ? "&#13;" : nullptr;
    // In an attribute value a parser reads a literal tab or line feed as a space, so there both
    // need references.
    case '\t': return escaped & kEscapeTabAndLF ? "&#9;" : nullptr;
    case '\n': return escaped & kEscapeTabAndLF ? "&#10;" : nullptr;
    // Inside an entity value a percent sign begins a parameter entity reference.
    case '%': return escaped & kEscapePercent ? "&#37;" : nullptr;
    default: return nullptr;
    }
}

// One pass: the runs between escaped characters are appended whole.
void appendEscaped(XPString& output, const XPString& text, unsigned escaped)
{
    const char* const data = text.c_str();
    const XPString::size_type length = text.length();
    // Start of the run not yet written. For "a<b" the loop writes "a" and "&lt;" at index 1 and
    // sets this to 2, and the append after the loop writes "b".
    XPString::size_type runStart = 0;
    for (XPString::size_type i = 0; i < length; ++i) {
        const char* reference = escapeFor(data[i], escaped);
        if (!reference)
            continue;
        output.append(data + runStart, i - runStart);
        output += reference;
        runStart = i + 1;
    }
    // Writes what follows the last escaped character, which is the whole text if nothing was
    // escaped.
    output.append(data + runStart, length - runStart);
}

} // namespace

// Works on a copy and writes only the characters that change, so the argument stays as it was.
XPString XPLowerCaseASCII(const XPString& text)
{
    XPString lowered(text);
    for (XPString::size_type i = 0; i < lowered.length(); ++i) {
        const char c = lowered.c_str()[i];
        if (asciiLower(c) != c)
            lowered[i] = asciiLower(c);
    }
    return lowered;
}

// A new node has no parent, so the shared pointer field starts out holding the document. A node
// made with a null document is not registered anywhere.
XPNode::XPNode(XPDocument* document, uint16_t nodeType, uint16_t clientTypeInfo)
    : m_nodeType(static_cast<uint8_t>(nodeType))
    , m_clientTypeInfo(clientTypeInfo)
    , m_hasParent(false)
    , m_parentOrDocument(document)
    , m_previousSibling(nullptr)
    , m_nextSibling(nullptr)
    , m_removedNodeContainer(nullptr)
{
    if (document)
        document->createRemovedNodeContainer(this);
}

// The copy belongs to the same document as the source but starts detached, with no parent and no
// siblings, and gets its own registration.
XPNode::XPNode(const XPNode& other)
    : XPEventTarget(other)
    , m_nodeType(other.m_nodeType)
    , m_clientTypeInfo(other.m_clientTypeInfo)
    , m_hasParent(false)
    , m_parentOrDocument(other.getXPOwnerDocument())
    , m_previousSibling(nullptr)
    , m_nextSibling(nullptr)
    , m_removedNodeContainer(nullptr)
{
    if (m_parentOrDocument)
        static_cast<XPDocument*>(m_parentOrDocument)->createRemovedNodeContainer(this);
}

XPNode::~XPNode()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    // Not the virtual getXPOwnerDocument: the derived parts are gone.
    XPDocument* document = nullptr;
    if (!m_hasParent) {
        document = static_cast<XPDocument*>(m_parentOrDocument);
    } else {
        // Climbs to the topmost ancestor, the one without a parent. That is either the document
        // itself or the root of a detached branch, whose pointer field holds the document.
        for (XPNode* node = m_parentOrDocument; node; node = node->m_parentOrDocument) {
            if (!node->m_hasParent) {
                document = node->m_nodeType == DOCUMENT_NODE
                    ? static_cast<XPDocument*>(node)
                    : static_cast<XPDocument*>(node->m_parentOrDocument);
                break;
            }
        }
    }
    // A document node does not unregister itself, so the steps below that need a document are
    // skipped for it.
    if (m_nodeType == DOCUMENT_NODE)
        document = nullptr;

    XPEvent::nodeDeleted(this);
    // The context is told only about nodes that carry external data, and it is told before that
    // data is cleared.
    if (getExternalContextData()) {
        if (document && document->getXPContext())
            document->getXPContext()->nodeDeleted(this);
        setExternalContextData(nullptr);
    }
    if (document) {
        document->destroyRemovedNodeContainer(this);
        document->detachTagListsFromBasis(this);
    }
}

// Deletes the node only when neither a parent nor a framework peer still holds it. The object may
// be gone on return, so the caller must not use it afterwards.
void XPNode::cleanup()
{
    if (!m_hasParent && !hasPeers())
        delete this;
}

void XPNode::addEventListener(const XPString&, XPEventListener*, bool) {}

void XPNode::removeEventListener(const XPString&, XPEventListener*, bool, bool) {}

bool XPNode::dispatchEvent(XPEvent*)
{
    return false;
}

XPString XPNode::getNodeName() const
{
    return XPString();
}

XPString XPNode::getNodeValue() const
{
    return XPString();
}

// Refuses by default, so a node kind with a writable value has to override this.
void XPNode::setNodeValue(const XPString&)
{
    XPCheckErr::ThrowDOMException(NO_MODIFICATION_ALLOWED_ERR);
}

XPNode* XPNode::getParentNode() const
{
    return getXPParentNode();
}

XPNodeList* XPNode::getChildNodes()
{
    return EmptyNodeList::shared();
}

XPNode* XPNode::getFirstChild() const
{
    return nullptr;
}

XPNode* XPNode::getLastChild() const
{
    return nullptr;
}

XPNamedNodeMap* XPNode::getAttributes() const
{
    return nullptr;
}

// This method and the three child operations after it forward to their XP-named counterparts.
// Those throw HIERARCHY_REQUEST_ERR in this class, so a node kind accepts children by overriding
// them.
XPNode* XPNode::insertBefore(XPNode* newChild, XPNode* refChild)
{
    return insertXPBefore(newChild, refChild);
}

XPNode* XPNode::replaceChild(XPNode* newChild, XPNode* oldChild)
{
    return replaceXPChild(newChild, oldChild);
}

XPNode* XPNode::removeChild(XPNode* oldChild)
{
    return removeXPChild(oldChild);
}

XPNode* XPNode::appendChild(XPNode* newChild)
{
    return appendXPChild(newChild);
}

bool XPNode::hasChildNodes() const
{
    return false;
}

// The null document means that the clone keeps whatever document cloneNodeShallow gave it.
XPNode* XPNode::cloneNode(bool deep)
{
    return cloneXPNode(deep, nullptr);
}

// Starts at the first child, so a node without children has nothing to do.
void XPNode::normalize()
{
    normalizeAtLevel(getXPFirstChild(), true);
}

// The feature name is matched without regard to ASCII case, the version exactly, and an empty
// version accepts any. "XML" with "1.0" is supported, for example, while "Core" with "1.0" is not.
bool XPNode::supports(const XPString& feature, const XPString& version) const
{
    const XPString lowered = XPLowerCaseASCII(feature);
    if (lowered.compare("xml") == 0)
        return version.empty() || version.compare("2.0") == 0 || version.compare("1.0") == 0;
    if (lowered.compare("core") == 0)
        return version.empty() || version.compare("2.0") == 0;
    return false;
}

XPString XPNode::getNamespaceURI() const
{
    return XPString::emptyNonNullXPString();
}

XPString XPNode::getPrefix() const
{
    return XPString();
}

void XPNode::setPrefix(const XPString&) {}

XPString XPNode::getLocalName() const
{
    return XPString();
}

bool XPNode::hasAttributes() const
{
    return false;
}

const XPNamespace* XPNode::getNamespace() const
{
    return nullptr;
}

XPNode* XPNode::getXPFirstChild() const
{
    return nullptr;
}

XPNode* XPNode::getXPLastChild() const
{
    return nullptr;
}

XPNamedNodeMap* XPNode::getXPAttributes() const
{
    return nullptr;
}

// Asks upwards one parent at a time. For a text node in an element directly under a document, the
// element finds that the document reports no owner, sees that its parent is a document node, and
// returns that parent to the text node.
XPDocument* XPNode::getXPOwnerDocument() const
{
    if (!m_hasParent)
        return static_cast<XPDocument*>(m_parentOrDocument);
    // A set flag with a null parent breaks the rule for the shared field, so it is reported as an
    // error and not as a missing document.
    if (!m_parentOrDocument)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    if (XPDocument* document = m_parentOrDocument->getXPOwnerDocument())
        return document;
    // Only a document parent is its own owner; a container made without a
    // document has none.
    if (m_parentOrDocument->getXPNodeType() == DOCUMENT_NODE)
        return static_cast<XPDocument*>(m_parentOrDocument);
    return nullptr;
}

XPNode* XPNode::insertXPBefore(XPNode*, XPNode*)
{
    XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);
}

XPNode* XPNode::replaceXPChild(XPNode*, XPNode*)
{
    XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);
}

XPNode* XPNode::removeXPChild(XPNode*)
{
    XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);
}

XPNode* XPNode::appendXPChild(XPNode*)
{
    XPCheckErr::ThrowDOMException(HIERARCHY_REQUEST_ERR);
}

namespace {

// A clone whose children are still to be cloned. Deep clones asked for
// while another deep clone runs are finished by the outermost one, so a
// deep branch is copied without one nested call per tree level.
struct PendingClone {
    const XPNode* source;
    XPNode* clone;
    // Null leaves the clones with the document that cloneNodeShallow gave them.
    XPDocument* document;
};
// Two finished clones still to be joined. Links of one parent are recorded in the source's child
// order.
struct PendingLink {
    XPNode* parent;
    XPNode* child;
};
// Set only while a deep clone collects its nodes. It points to a local vector of the outermost
// call, so that call must reset it before the vector goes away, also when an exception passes
// through.
std::vector<PendingClone>* s_pendingClones = nullptr;

} // namespace

// A deep call does one of two jobs. The outermost one works through the queue and joins the
// clones, while a call made during that work only queues itself and returns a clone without
// children. The result is null if the node cannot be cloned, and the loop over children then
// leaves that child out.
XPNode* XPNode::cloneXPNode(bool deep, XPDocument* document)
{
    XPNode* clone = cloneNodeShallow();
    if (!clone)
        return nullptr;
    const bool outermost = deep && !s_pendingClones;
    std::vector<PendingClone> pending;
    std::vector<PendingLink> links;
    try {
        if (document)
            clone->setXPOwnerDocument(document);
        if (deep && !outermost) {
            s_pendingClones->push_back({this, clone, document});
            return clone;
        }
        if (deep) {
            pending.push_back({this, clone, document});
            s_pendingClones = &pending;
            // The size is read again on each round because the nested calls below append to this
            // vector. Iterators would not survive that growth.
            for (size_t i = 0; i < pending.size(); ++i) {
                const PendingClone item = pending[i];  // the vector grows below
                for (XPNode* child = item.source->getXPFirstChild(); child;
                     child = child->m_nextSibling) {
                    if (XPNode* childClone = child->cloneXPNode(true, item.document))
                        links.push_back({item.clone, childClone});
                }
            }
            // Collecting is over, so a deep clone started from here on would run as an outermost
            // one of its own.
            s_pendingClones = nullptr;
            // Deepest links first, each child before its parent's first:
            // every parent is still unattached when it gains its children,
            // so the insertion checks never walk a long ancestry, and each
            // parent ends with its children in the source's order.
            while (!links.empty()) {
                // For a root with children A and B, where A has child a1, the links are root-A,
                // root-B, A-a1. Taken from the back, a1 joins A, B joins the root, and A is then
                // inserted before B.
                const PendingLink link = links.back();
                link.parent->insertXPBefore(link.child, link.parent->getXPFirstChild());
                // The link is dropped only after the insertion has worked. If insertXPBefore
                // throws, the catch block still finds the child in the list.
                links.pop_back();
            }
        }
    } catch (...) {
        // A nested call leaves the pointer alone, since the outermost call still uses it and
        // resets it when the exception arrives there.
        if (outermost)
            s_pendingClones = nullptr;
        // Clones are registered with their document, which frees them
        // later; clones without a document are ours to free.
        // Deepest first: deleting a clone deletes only clones linked after it.
        for (auto link = links.rbegin(); link != links.rend(); ++link) {
            // A child that already has a parent is left out, because it goes when that parent is
            // deleted.
            if (!link->child->getXPParentNode() && !link->child->getXPOwnerDocument())
                delete link->child;
        }
        // Also covers a nested call that failed before returning its clone, which is in no link
        // yet.
        if (!clone->getXPOwnerDocument())
            delete clone;
        throw;
    }
    return clone;
}

// Passes this node's owner document on, so the whole copy is assigned to it.
XPNode* XPNode::cloneXPNode(bool deep)
{
    return cloneXPNode(deep, getXPOwnerDocument());
}

XPNode* XPNode::cloneXPNode_som(bool deep)
{
    XPNode* clone = cloneXPNode(deep);
    // The cast yields null both for other node kinds and for a failed clone, so only a cloned
    // document is marked as owned by the frameworks.
    if (XPDocument* copy = dynamic_cast<XPDocument*>(clone))
        copy->setOwnedByFrameworks();
    return clone;
}

void XPNode::removeAndDeleteAllChildren() {}

// Asks upwards. A detached branch ends at a node without a parent and answers false, so a true
// answer has to come from an override further up.
bool XPNode::isInDocument() const
{
    XPNode* parent = getXPParentNode();
    return parent && parent->isInDocument();
}

bool XPNode::isNodeNameEqual(const XPString&) const
{
    return false;
}

bool XPNode::isNodeValueEqual(const XPString&) const
{
    return false;
}

bool XPNode::isLocalNameEqual(const XPString&) const
{
    return false;
}

bool XPNode::isNamespaceURIEqual(const XPString&) const
{
    return false;
}

bool XPNode::isInNamespace(ENamespaceType) const
{
    return false;
}

bool XPNode::isInAnyRootElementNamespace() const
{
    return false;
}

bool XPNode::isInAnyXLinkNamespace() const
{
    return false;
}

bool XPNode::isInAnonymousNamespace() const
{
    return false;
}

bool XPNode::isInAnonymousOrAnyXLinkNamespace() const
{
    return false;
}

void XPNode::deleteAllChildren() {}

// Overwrites the document pointer, since from now on the owner is found through the parent.
// Sibling links are not touched here and remain the caller's task.
void XPNode::setParentNode(XPNode* parent)
{
    if (!parent)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    m_hasParent = true;
    m_parentOrDocument = parent;
    // The parent is stored before the notices go out, so a node can already reach its document
    // when OnInsertionInDocument runs.
    if (parent->isInDocument())
        InsertingBranchInDocument();
}

void XPNode::removeFromParent()
{
    if (!m_hasParent || !m_parentOrDocument)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    // The notices go out while the branch is still attached.
    if (isInDocument())
        RemovingBranchFromDocument();
    // The owner has to be looked up before the flag is cleared, because the way to it leads
    // through the parent about to be dropped.
    XPDocument* document = getXPOwnerDocument();
    m_hasParent = false;
    m_parentOrDocument = document;
}

bool XPNode::hasChild(const XPNode*) const
{
    return false;
}

void XPNode::setXPOwnerDocument(XPDocument* document)
{
    // A node with a parent takes its owner from there, and writing a document into the field would
    // destroy the parent link.
    if (m_hasParent)
        return;
    XPDocument* old = static_cast<XPDocument*>(m_parentOrDocument);
    // Read before the old registration is ended, because it also decides whether the node is
    // registered with the new document.
    const bool registered = m_removedNodeContainer != nullptr;
    if (registered && old)
        old->destroyRemovedNodeContainer(this);
    m_parentOrDocument = document;
    if (registered && document)
        document->createRemovedNodeContainer(this);
}

void XPNode::changeContext(XPContext*) {}

void XPNode::OnInsertionInDocument() {}

void XPNode::OnRemovalFromDocument() {}

void XPNode::fire(XPEvent*) {}

// A node counts as descended from itself. The climb stops at a node without a parent, so it does
// not pass from an attribute to its element as hangsBelow does.
bool XPNode::isDescendedFrom(const XPNode* other) const
{
    const XPNode* node = this;
    while (node) {
        if (node == other)
            return true;
        node = node->m_hasParent ? node->m_parentOrDocument : nullptr;
    }
    return false;
}

// Tells whether making other a child of this node would close a loop. A node hangs below itself,
// and an attribute hangs below its element, so text inside an attribute of E is below E. The
// argument must not be null.
bool XPNode::hangsBelow(const XPNode* other) const
{
    // Only a node with children or attribute nodes can have another node
    // below it. A fresh leaf, which is what a parser appends, needs no walk
    // up what may be a very deep ancestry, so building a deep tree stays
    // linear.
    if (other != this && !other->getXPFirstChild()) {
        // Attribute nodes count because the climb below passes through them to the owner element.
        const XPNamedNodeMap* attributes = other->getXPAttributes();
        if (!attributes || !attributes->getFirstAttr())
            return false;
    }
    const XPNode* node = this;
    while (node) {
        if (node == other)
            return true;
        if (node->m_hasParent)
            node = node->m_parentOrDocument;
        else if (node->m_nodeType == ATTRIBUTE_NODE)
            node = static_cast<const XPAttr*>(node)->getXPOwnerElement();
        else
            node = nullptr;
    }
    return false;
}

// Visits a node before its children. The next node is looked up after the handler returns, so
// OnInsertionInDocument must not take the node out of the branch.
void XPNode::InsertingBranchInDocument()
{
    for (XPNode* node = this; node; node = XPNextInBranch(node, this, true))
        node->OnInsertionInDocument();
}

void XPNode::RemovingBranchFromDocument()
{
    for (XPNode* node = this; node; node = XPNextInBranch(node, this, true))
        node->OnRemovalFromDocument();
}

// Begins with the node after this one, so this node's own context is left to the caller.
void XPNode::changeContextOfDecendents(XPContext* context)
{
    for (XPNode* node = XPNextInBranch(this, this, true); node;
         node = XPNextInBranch(node, this, true))
        node->changeContext(context);
}

void XPNode::setXPOwnerDocumentOfDecendents(XPDocument* document)
{
    for (XPNode* node = XPNextInBranch(this, this, true); node;
         node = XPNextInBranch(node, this, true))
        node->setXPOwnerDocument(document);
}

// Runs along the siblings from this node onwards and does not look into children, so it is meant
// to be called on a first child. Text "ab", a comment and a CDATA section "c" give "abc".
XPString XPNode::gatherTextFromNodes() const
{
    XPString text = XPString::emptyNonNullXPString();
    for (const XPNode* node = this; node; node = node->m_nextSibling) {
        const uint16_t type = node->getXPNodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
            text += node->getNodeValue();
    }
    return text;
}

namespace {

// A container whose children are being printed.
struct PrintFrame {
    // The child to print next, or null once only the closing text is left.
    const XPNode* next;
    XPString closing;
};
// The frames of the walk now running, null when there is none. The vector is local to that call,
// so the pointer must be put back before the call ends.
std::vector<PrintFrame>* s_printFrames = nullptr;
// The child the running walk is printing right now: only its own
// printChildrenThen may hand its children to the walk.
const XPNode* s_printedByWalk = nullptr;

} // namespace

// When a child calls this from its printNode, its children and closing text are only queued here
// and written by the walk after printNode returns. printNode must therefore write nothing after
// this call, and text due after the children has to be passed as closing.
void XPNode::printChildrenThen(XPString& output, const XPString& closing) const
{
    if (s_printFrames && s_printedByWalk == this) {
        // Cleared so that one printNode can hand over only once.
        s_printedByWalk = nullptr;
        s_printFrames->push_back({getXPFirstChild(), closing});
        return;
    }
    std::vector<PrintFrame> frames;
    frames.push_back({getXPFirstChild(), closing});
    // Printing may start on another node while a walk is running. That call gets frames of its
    // own, and the outer walk needs its two pointers back afterwards.
    std::vector<PrintFrame>* const outerFrames = s_printFrames;
    const XPNode* const outerPrinted = s_printedByWalk;
    s_printFrames = &frames;
    try {
        while (!frames.empty()) {
            const XPNode* child = frames.back().next;
            if (!child) {
                output += frames.back().closing;
                frames.pop_back();
                continue;
            }
            // Advanced before printing, because printNode may push a frame. After that, back() is
            // a different frame and references into the vector may no longer hold.
            frames.back().next = child->getXPNextSibling();
            s_printedByWalk = child;
            child->printNode(output);
            // A child that did not hand over its children must not stay marked.
            s_printedByWalk = nullptr;
        }
    } catch (...) {
        s_printFrames = outerFrames;
        s_printedByWalk = outerPrinted;
        throw;
    }
    s_printFrames = outerFrames;
    s_printedByWalk = outerPrinted;
}

// Replaces the text and returns the same object. It must run once per text: a second pass turns
// "&amp;" into "&amp;amp;".
XPString& XPNode::makeXMLStringLegal(XPString& text, bool escapeQuotes)
{
    // The source is read until the end of the pass, so the result is built in a separate string.
    XPString escaped;
    appendEscaped(escaped, text, kEscapeMarkup | (escapeQuotes ? kEscapeQuote : 0u));
    text = escaped;
    return text;
}

// Adds to output and keeps what is there. Quotes are escaped in attribute and entity values only,
// so 5% "x" becomes 5&#37; &quot;x&quot; as an entity value and stays as it is in other contexts.
void XPNode::appendEscapedMarkup(XPString& output, const XPString& text, MarkupContext context)
{
    unsigned escaped = kEscapeMarkup | kEscapeCR;
    if (context == kMarkupAttributeValue)
        escaped |= kEscapeQuote | kEscapeTabAndLF;
    else if (context == kMarkupEntityValue)
        escaped |= kEscapeQuote | kEscapePercent;
    appendEscaped(output, text, escaped);
}

// Joins neighbouring text nodes among the given node, its later siblings and their branches. A
// null node is an empty level. With withAttributes set, the attributes of elements met on the way
// are normalized too.
void XPNode::normalizeAtLevel(XPNode* node, bool withAttributes)
{
    // The level's nodes and their branches in document order, without
    // one nested call per tree level; the walk ends where it would climb
    // above the level.
    XPNode* const levelParent = node ? node->getXPParentNode() : nullptr;
    while (node) {
        if (withAttributes && node->getXPNodeType() == ELEMENT_NODE) {
            if (XPNamedNodeMap* attributes = node->getXPAttributes())
                attributes->normalize();
        }
        // Text nodes have no children, so merging before the node's
        // branch is walked changes nothing in the order of the work.
        while (node->getXPNodeType() == TEXT_NODE && node->m_nextSibling
               && node->m_nextSibling->getXPNodeType() == TEXT_NODE) {
            // For "a", "b", "c" the first node takes over "b", the removal makes "c" its next
            // sibling, and the loop repeats until the node holds "abc".
            XPNode* sibling = node->m_nextSibling;
            static_cast<XPCharacterData*>(node)->appendData(
                static_cast<XPCharacterData*>(sibling)->getData());
            XPNode* parent = node->getXPParentNode();
            XPNode* removed = parent ? parent->removeChild(sibling) : nullptr;
            if (removed)
                removed->cleanup();
            else
                break;
        }
        if (XPNode* first = node->getXPFirstChild()) {
            node = first;
            continue;
        }
        // Climbs until a node has a later sibling. Reaching the level's own parent ends the walk,
        // which keeps it from running into that parent's siblings.
        while (node && !node->m_nextSibling) {
            XPNode* parent = node->getXPParentNode();
            node = parent == levelParent ? nullptr : parent;
        }
        if (node)
            node = node->m_nextSibling;
    }
}

bool XPNode::elementMatchesTagName(const XPNode* node, const XPString& tagName)
{
    // Must come first, because the cast below is valid only for elements.
    if (node->getXPNodeType() != ELEMENT_NODE)
        return false;
    if (tagName.compare("*") == 0)
        return true;
    return static_cast<const XPElement*>(node)->getTagName() == tagName;
}

// An asterisk accepts any value for its part, so "*" with "item" finds "item" in whatever
// namespace. Nodes other than elements do not match even when both parts are asterisks.
bool XPNode::elementMatchesNSAndLocalName(const XPNode* node, const XPString& namespaceURI,
                                          const XPString& localName)
{
    if (node->getXPNodeType() != ELEMENT_NODE)
        return false;
    return (namespaceURI.compare("*") == 0 || node->isNamespaceURIEqual(namespaceURI))
        && (localName.compare("*") == 0 || node->isLocalNameEqual(localName));
}

namespace {

// Elements below `root`, reached through elements only (the branches of
// other children are skipped), in document order.
template <typename Visit>
void forEachDescendantElement(const XPNode* root, const Visit& visit)
{
    // Starts after the root, so the root itself is not visited even if it is an element.
    XPNode* node = XPNextInBranch(root, root, true);
    while (node) {
        const bool element = node->getXPNodeType() == ELEMENT_NODE;
        if (element && !visit(node))
            return;
        // The flag lets the walk enter the children of elements and step over those of other
        // nodes. The visitor ends the walk early by returning false.
        node = XPNextInBranch(node, root, element);
    }
}

// Forward: the first match in document order; backward: the last.
template <typename Match>
XPNode* searchDescendants(const XPNode* root, bool forward, const Match& matches)
{
    // A backward search goes through all the elements and overwrites this at each match. With
    // matches at the second and fifth element, forward stops at the second, while backward runs to
    // the end and returns the fifth.
    XPNode* found = nullptr;
    forEachDescendantElement(root, [&](XPNode* element) {
        if (!matches(element))
            return true;
        found = element;
        return !forward;
    });
    return found;
}

} // namespace

// Counts afresh on each call by walking the branch, without this node itself.
uint32_t XPNode::countDescendantsWithMatchingTagName(const XPString& tagName) const
{
    uint32_t count = 0;
    forEachDescendantElement(this, [&](XPNode* element) {
        if (elementMatchesTagName(element, tagName))
            ++count;
        return true;
    });
    return count;
}

uint32_t XPNode::countDescendantsWithMatchingNSAndLocalName(const XPString& namespaceURI,
                                                            const XPString& localName) const
{
    uint32_t count = 0;
    forEachDescendantElement(this, [&](XPNode* element) {
        if (elementMatchesNSAndLocalName(element, namespaceURI, localName))
            ++count;
        return true;
    });
    return count;
}

// Null means that no element below this node matches.
XPNode* XPNode::getDescendantElementMatchingTagName(const XPString& tagName, bool forward) const
{
    return searchDescendants(this, forward, [&](const XPNode* candidate) {
        return elementMatchesTagName(candidate, tagName);
    });
}

XPNode* XPNode::getDescendantElementMatchingNSAndLocalName(const XPString& namespaceURI,
                                                           const XPString& localName,
                                                           bool forward) const
{
    return searchDescendants(this, forward, [&](const XPNode* candidate) {
        return elementMatchesNSAndLocalName(candidate, namespaceURI, localName);
    });
}
