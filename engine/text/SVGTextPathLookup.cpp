/*
 * Two lookups without state of their own: one climbs parent nodes from a span until it meets a
 * textPath, the other turns a textPath's reference into a path element.
 */
#include "SVGTextPathLookup.h"

#include "SVGDrawPathElement.h"
#include "SVGGenericTextSpan.h"
#include "SVGTextAtoms.h"
#include "XPString.h"

SVGGenericTextSpan* SVGTextPathLookup::enclosingTextPath(SVGGenericTextSpan* span)
{
    // The limit itself is included, so up to kMaxSpanDepth + 1 spans are looked at, the given one
    // first.
    for (int depth = 0; span && depth <= SVGGenericTextSpan::kMaxSpanDepth; ++depth) {
        if (span->getTextType() == kSVGTextTypeTextPath)
            return span;
        XPNode* node = span->getSVGDrawNode();
        span = node ? SVGGenericTextSpan::fromNode(node->getParentNode()) : nullptr;
    }
    return nullptr;
}

SVGDrawPathElement* SVGTextPathLookup::pathOf(SVGElementImpl* textPath)
{
    if (!textPath)
        return nullptr;
    const auto* href = static_cast<const XPString*>(
        textPath->getTraitList().getTraitValueOrDefault(kAnimatedValues, kTextAtomHref, false));
    if (!href || href->length() == 0)
        return nullptr;
    return dynamic_cast<SVGDrawPathElement*>(textPath->getElementByURL(*href));
}
