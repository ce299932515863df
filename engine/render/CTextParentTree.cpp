#include "SVGTextRecord.h"

void CTextParentTree::freeTree()
{
    svg_free(m_owned);
    m_owned = nullptr;
    m_nodes = nullptr;
    m_count = 0;
}

bool CTextParentTree::allocate(int32_t count)
{
    freeTree();
    if (count <= 0)
        return true;
    m_owned = static_cast<CParentLink*>(svg_calloc(size_t(count), sizeof(CParentLink)));
    if (!m_owned)
        return false;
    m_nodes = m_owned;
    m_count = count;
    return true;
}

void CTextParentTree::setNode(int32_t index, SVGElementImpl* element, const CParentLink* link)
{
    const CParentLink* parent = link;
    if (index > 0) {
        // The records come in document order, so the parent is the previous
        // element or one of its ancestors in the tree; an element that is
        // none of those (a record made wrongly) hangs under the first one.
        const XPNode* parentNode = element ? element->getParentNode() : nullptr;
        parent = &m_owned[index - 1];
        while (parent && (!parentNode || parent->parent != parentNode))
            parent = parent->next;
        if (!parent)
            parent = &m_owned[0];
    }
    m_owned[index] = CParentLink{element, nullptr, parent};
}
