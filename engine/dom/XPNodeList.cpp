/*
 * Answers index and length queries on a node's children by following sibling links, copying none
 * of them. The last child found and the count are remembered, so a forward loop costs one step per
 * call; both hold only until childrenChanged() clears them.
 */
#include "XPNodeList.h"

#include "XPContext.h"
#include "XPDocument.h"
#include "XPNode.h"

EmptyNodeList* EmptyNodeList::shared()
{
    static EmptyNodeList s_instance;
    return &s_instance;
}

namespace {

XPDocument* documentOf(const XPNode* node)
{
    if (!node)
        return nullptr;
    if (XPDocument* document = node->getXPOwnerDocument())
        return document;
    // A document that reports no owner document is itself the answer.
    if (node->getXPNodeType() == DOCUMENT_NODE)
        return static_cast<XPDocument*>(const_cast<XPNode*>(node));
    return nullptr;
}

} // namespace

XPSibsList::XPSibsList(const XPNode* node)
    : m_node(node)
    , m_context(nullptr)
{
    if (XPDocument* document = documentOf(node))
        m_context = document->getXPContext();
}

XPSibsList::~XPSibsList()
{
    // From here on no framework reaches this object (SOMDeleteNotices.h).
    retirePeers();
    if (getExternalContextData()) {
        if (m_context)
            m_context->sibsListDeleted(this);
        setExternalContextData(nullptr);
    }
}

XPNode* XPSibsList::item(uint32_t index)
{
    if (!m_node)
        return nullptr;
    XPNode* child = m_node->getFirstChild();
    uint32_t at = 0;
    // Links are followed forward only, so a remembered place helps just for the same or a later
    // index: with 3 remembered, item(1) starts over at the first child.
    if (m_cachedChild && m_cachedIndex <= index) {
        child = m_cachedChild;
        at = m_cachedIndex;
    }
    for (; child && at < index; ++at)
        child = child->getNextSibling();
    // An index past the end leaves the remembered place as it was.
    if (child) {
        m_cachedChild = child;
        m_cachedIndex = index;
    }
    return child;
}

uint32_t XPSibsList::getLength()
{
    if (!m_node)
        return 0;
    if (m_cachedLength == kLengthUnknown) {
        uint32_t count = 0;
        for (XPNode* child = m_node->getFirstChild(); child; child = child->getNextSibling())
            ++count;
        m_cachedLength = count;
    }
    return m_cachedLength;
}

XPDocument* XPSibsList::getXPOwnerDocument() const
{
    return documentOf(m_node);
}
