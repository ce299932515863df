/*
 * Resolves a run's span to its tree element and swaps in the root parent links for as long as the
 * object lives.
 */
#include "SVGTextSpanPaintScope.h"

#include "SVGGenericTextSpan.h"
#include "SVGPort.h"
#include "SVGTextRecord.h"

SVGTextSpanPaintScope::SVGTextSpanPaintScope(SVGPort* port, const CTextParentTree& tree,
                                             const _SVGFloatTextRecord* record)
{
    if (!port || !record || !record->span)
        return;
    const CParentLink* node = tree.node(record->span->getElementIndex());
    auto* element = node ? dynamic_cast<SVGElementImpl*>(node->parent) : nullptr;
    if (!element)
        return;
    m_element = element;
    // The node's own entry names the element, so its properties resolve from the next link up.
    m_link = node->next;
    const CParentLink* root = tree.elementLink(0);
    m_links.emplace(port, root, root);
}
