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
    for (uint32_t i = 0; child && i < index; ++i)
        child = child->getNextSibling();
    return child;
}

uint32_t XPSibsList::getLength()
{
    uint32_t count = 0;
    if (!m_node)
        return 0;
    for (XPNode* child = m_node->getFirstChild(); child; child = child->getNextSibling())
        ++count;
    return count;
}

XPDocument* XPSibsList::getXPOwnerDocument() const
{
    return documentOf(m_node);
}
