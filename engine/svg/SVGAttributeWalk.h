// Visits the attributes of an element in its map's order, each with the
// namespace type it is in (no namespace for an attribute without one).
#ifndef SVG_ATTRIBUTE_WALK_H
#define SVG_ATTRIBUTE_WALK_H

#include "XPElement.h"
#include "XPNamedNodeMap.h"

// visit(type, entry), with the entry's name, atom and value filled in.
template <class Visit>
void SVGVisitAttributes(const XPElement& element, Visit visit)
{
    const XPNamedNodeMap* attributes = element.getXPAttributes();
    if (!attributes)
        return;
    XPNamedNodeMapIterator iterator(attributes);
    for (XPNodeOrNameValuePair entry; iterator.nextNodeOrNameValuePair(entry);
         entry = XPNodeOrNameValuePair()) {
        entry.fillNameValuePair(false);
        visit(entry.m_namespace ? entry.m_namespace->getType() : kNamespaceTypeAnonymous,
              static_cast<const XPNameValuePair&>(entry));
    }
}

#endif // SVG_ATTRIBUTE_WALK_H
