// Visits the attributes of an element in its map's order, each with the
// namespace type it is in (no namespace for an attribute without one).
#ifndef SVG_ATTRIBUTE_WALK_H
#define SVG_ATTRIBUTE_WALK_H

#include "XPElement.h"
#include "XPNamedNodeMap.h"

// visit(type, entry), with the entry's name, atom and value filled in: the
// map's records first, as they are (no copy: the visit must not change the
// attributes), then its attribute nodes from the last, as the map's
// iterator gives them.
template <class Visit>
void SVGVisitAttributes(const XPElement& element, Visit visit)
{
    const XPNamedNodeMap* attributes = element.getXPAttributes();
    if (!attributes)
        return;
    const auto typeOf = [](const XPNamespace* ns) {
        return ns ? ns->getType() : kNamespaceTypeAnonymous;
    };
    XPNode* node = attributes->getLastAttr();
    for (int32_t i = 0; i < attributes->getPairCount(); ++i) {
        const XPNameValuePair& pair = attributes->getPair(i);
        visit(typeOf(pair.m_namespace), pair);
    }
    while (node) {
        XPNodeOrNameValuePair entry;
        entry.m_node = node;
        node = node->getXPPreviousSibling();
        entry.fillNameValuePair(false);
        visit(typeOf(entry.m_namespace), static_cast<const XPNameValuePair&>(entry));
    }
}

#endif // SVG_ATTRIBUTE_WALK_H
