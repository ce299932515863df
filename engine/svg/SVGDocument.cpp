/*
 * Answers what element values ask of their document. A URL lookup strips the "#" and becomes an id
 * lookup, which walks the tree, and the paint server test builds on that result. References are
 * kept in a plain list that registering and unregistering must use in pairs.
 */
#include "SVGDocument.h"

#include "SVGContext.h"
#include "SVGElementImpl.h"
#include "XPBranchWalk.h"

SVGDocument::SVGDocument(SVGContext* context)
    : XPDocument(context)
    , m_svgContext(context)
{
}

SVGDocument::~SVGDocument() = default;

void SVGDocument::addReferencingElement(Changeable* element, const XPString& id, SVGIdType type)
{
    m_references.push_back({element, id, type});
}

void SVGDocument::removeReferencingElement(Changeable* element, const XPString& id,
                                           SVGIdType type)
{
    // Duplicates are kept, so an element registered twice must be removed twice. Without a match
    // the list stays as it is.
    for (auto entry = m_references.begin(); entry != m_references.end(); ++entry) {
        if (entry->element == element && entry->type == type && entry->id == id) {
            m_references.erase(entry);
            return;
        }
    }
}

int32_t SVGDocument::getMainTimelineTime() const
{
    return m_animatorList.getMainTimelineTime();
}

XPElement* SVGDocument::getElementById(const XPString& id)
{
    // An empty id finds nothing, even if some element has an empty id attribute.
    if (id.empty())
        return nullptr;
    const XPString idName("id");
    for (XPNode* node = getXPFirstChild(); node; node = XPNextInBranch(node, this, true)) {
        if (node->getXPNodeType() != ELEMENT_NODE)
            continue;
        auto* element = static_cast<XPElement*>(node);
        if (element->getAttribute(idName) == id)
            return element;
    }
    return nullptr;
}

XPElement* SVGDocument::getElementByURL(const XPString& url)
{
    // "#a" looks up "a"; a lone "#" and "other.svg#a" both give null.
    if (url.length() < 2 || url[0] != '#')
        return nullptr;
    return getElementById(url.substr(1));
}

bool SVGDocument::urlIsValidPaintServer(const XPString& url)
{
    // The cast gives null both when nothing was found and when the element is no SVGElementImpl,
    // so either case answers false.
    const auto* element = dynamic_cast<const SVGElementImpl*>(getElementByURL(url));
    return element && element->isPaintServer();
}

bool SVGDocument::getColorProfileSRC(const XPString&, XPString&, XPString&, XPString&) const
{
    return false;
}

XPString SVGDocument::getColorProfileIntent(const XPString&) const
{
    return XPString();
}
