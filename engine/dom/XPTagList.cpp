/*
 * Keeps a live, countable view of matching elements without storing them. The constructor counts
 * the matches below the basis once; after that adjust adds or subtracts the matches of each branch
 * reported as entering or leaving. Indexed access walks the tree from a cached element and its
 * index, or from whichever end is nearer. Because a change can shift positions or remove the
 * cached element, adjust drops the cache whenever it changes the count.
 */
#include "XPTagList.h"

#include "XPContext.h"
#include "XPDOMException.h"
#include "XPDocument.h"
#include "XPElement.h"

XPTagList::XPTagList(const XPDocument* document, const XPString& namespaceURI,
                     const XPString& localName, const XPString& tagName, const XPNode* basis)
    : m_document(document)
    , m_allTags(false)
    , m_allNamespaces(false)
    , m_allLocalNames(false)
    , m_tagName(tagName)
    , m_localName(localName)
    , m_namespaceURI(namespaceURI)
    , m_basisNode(basis)
    , m_length(0)
    , m_cachedIndex(0)
    , m_cachedElement(nullptr)
    , m_nextList(nullptr)
{
    if (!document)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    if (!isNamespaceMode()) {
        m_allTags = tagName.compare("*") == 0;
    } else {
        m_allLocalNames = localName.compare("*") == 0;
        m_allNamespaces = namespaceURI.compare("*") == 0;
    }

    // countBelow leaves out the node it is given, so the document element is tested on its own.
    // With any other basis the basis itself is not part of the list.
    if (basis == static_cast<const XPNode*>(document)) {
        if (const XPElement* root = document->getXPDocumentElement()) {
            if (elementMatches(root))
                ++m_length;
            m_length += countBelow(root);
        }
    } else {
        if (!basis)
            XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
        m_length = countBelow(basis);
    }
}

XPTagList::~XPTagList()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    if (getExternalContextData()) {
        // The context is reached through the document, so a document with data attached here must
        // still be valid when the list is destroyed.
        if (m_document && m_document->getXPContext())
            m_document->getXPContext()->tagListDeleted(this);
        setExternalContextData(nullptr);
    }
}

bool XPTagList::elementMatches(const XPElement* element) const
{
    if (!isNamespaceMode())
        return m_allTags || element->getTagName() == m_tagName;
    return (m_allNamespaces || element->isNamespaceURIEqual(m_namespaceURI))
        && (m_allLocalNames || element->isLocalNameEqual(m_localName));
}

// Only the names of the list's own mode are compared, and the basis is not looked at: callers that
// care about it have getBasisNode.
bool XPTagList::doesTagListMatch(const XPString& namespaceURI, const XPString& localName,
                                 const XPString& tagName) const
{
    if (!isNamespaceMode())
        return m_allTags || tagName == m_tagName;
    return (m_allNamespaces || namespaceURI == m_namespaceURI)
        && (m_allLocalNames || localName == m_localName);
}

uint32_t XPTagList::countBelow(const XPNode* node) const
{
    // A "*" is handed on as it is; the m_all flags serve only the comparisons made in this class.
    if (!isNamespaceMode())
        return node->countDescendantsWithMatchingTagName(m_tagName);
    return node->countDescendantsWithMatchingNSAndLocalName(m_namespaceURI, m_localName);
}

XPElement* XPTagList::findBelowBasis(bool forward) const
{
    if (!m_basisNode)
        return nullptr;
    XPNode* found = !isNamespaceMode()
        ? m_basisNode->getDescendantElementMatchingTagName(m_tagName, forward)
        : m_basisNode->getDescendantElementMatchingNSAndLocalName(m_namespaceURI, m_localName,
                                                                  forward);
    return static_cast<XPElement*>(found);
}

void XPTagList::clearCache()
{
    m_cachedElement = nullptr;
    m_cachedIndex = 0;
}

// The second argument is ignored, as the mode comes from the list's own names. Cached index and
// element move together, so they always describe the same match; running off either end clears
// both.
XPElement* XPTagList::getNextElementMatchingTagName(bool forward, bool)
{
    if (!m_cachedElement)
        return nullptr;
    XPElement* element = m_cachedElement;
    for (;;) {
        element = forward ? XPElement::nextElementInDepthFirstOrder(element, m_basisNode)
                          : XPElement::previousElementInDepthFirstOrder(element, m_basisNode);
        if (!element) {
            clearCache();
            return nullptr;
        }
        if (elementMatches(element)) {
            m_cachedIndex = forward ? m_cachedIndex + 1 : m_cachedIndex - 1;
            m_cachedElement = element;
            return element;
        }
    }
}

XPNode* XPTagList::item(uint32_t index)
{
    // Past this check m_length is at least 1, so m_length - 1 below cannot wrap around.
    if (!m_document || !m_basisNode || index >= m_length)
        return nullptr;
    if (!m_cachedElement)
        m_cachedIndex = 0;

    // Chooses the shortest walk from the front, the back or the cached position. With 6 matches
    // and index 0 cached, half is 3, so item(5) starts from the last match. With 5 cached, item(4)
    // steps back once, since 4 lies between 5 / 2 = 2 and 5. With 3 cached, item(1) restarts at
    // the front, since 1 is not above 3 / 2 = 1.
    const uint32_t half = m_length / 2 + m_cachedIndex / 2;
    bool forward;
    if (m_cachedIndex <= index && index <= half) {
        forward = true;
    } else if (m_cachedIndex / 2 < index && index < m_cachedIndex) {
        forward = false;
    } else if (index > half) {
        if (m_cachedIndex != m_length - 1) {
            m_cachedElement = findBelowBasis(false);
            m_cachedIndex = m_length - 1;
        }
        forward = false;
    } else {
        if (m_cachedIndex != 0)
            m_cachedElement = nullptr;
        forward = true;
    }

    if (!m_cachedElement) {
        m_cachedElement = findBelowBasis(true);
        m_cachedIndex = 0;
    }
    const bool namespaceMode = isNamespaceMode();
    // A walk that runs out of elements clears the cache, which ends this loop and yields null.
    while (m_cachedElement && m_cachedIndex != index)
        getNextElementMatchingTagName(forward, namespaceMode);
    return m_cachedElement;
}

// A removal has to be reported while the element still hangs below the basis, or the descent test
// skips it and the count stays too high.
void XPTagList::adjust(XPElement* element, bool added)
{
    if (!element)
        XPCheckErr::ThrowDOMException(INVALID_ACCESS_ERR);
    if (!m_basisNode)
        return;
    // The basis itself entering or leaving a tree changes nothing below
    // it, so only elements strictly below the basis count.
    if (static_cast<const XPNode*>(element) == m_basisNode
        || !element->isDescendedFrom(m_basisNode))
        return;
    uint32_t n = countBelow(element);
    if (elementMatches(element))
        ++n;
    if (added)
        m_length += n;
    else
        m_length = n > m_length ? 0 : m_length - n;
    clearCache();
}

void XPTagList::addElementAndDescendentElements(XPElement* element)
{
    adjust(element, true);
}

void XPTagList::removeElementAndDescendentElements(XPElement* element)
{
    adjust(element, false);
}

void XPTagList::detachFromBasis()
{
    // With no basis, item and adjust return early, so the length stays 0 whatever changes later.
    m_basisNode = nullptr;
    m_length = 0;
    clearCache();
}
