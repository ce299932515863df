/*
 * Finds a text span's place in the element tree and its part of the text element's draw record.
 * The upward walks go from parent to parent until they reach a text element, meet a parent without
 * the span role, or have visited kMaxSpanDepth spans. The enabling walk also carries a
 * use-instance link, which it moves up together with the element. Child and sibling lookups serve
 * walks downwards, and the element index selects the span's range once layout has set it.
 */
#include "SVGGenericTextSpan.h"

#include "SVGDrawTextContainerElement.h"
#include "SVGTextDrawRecord.h"

namespace {

// The link to read the parent's values with, after `link` was this
// element's: the chain moves up only while it runs along the tree.
const CParentLink* parentLinkOf(const CParentLink* link, const SVGElementImpl* parent)
{
    // A null link stays null at the levels above, so once the chain has parted from the tree it is
    // not picked up again.
    return link && link->parent == parent ? link->next : nullptr;
}

} // namespace

SVGGenericTextSpan* SVGGenericTextSpan::fromNode(const XPNode* node)
{
    const SVGElementImpl* element = SVGElementImpl::toSVGElementImpl(node);
    return element ? dynamic_cast<SVGGenericTextSpan*>(const_cast<SVGElementImpl*>(element))
                   : nullptr;
}

SVGDrawTextContainerElement* SVGGenericTextSpan::getTextElement() const
{
    // A span further below its text than any walk goes is in none of its
    // records: it has no text to act on.
    const SVGGenericTextSpan* span = this;
    for (int level = 0; span && level < kMaxSpanDepth; ++level) {
        const XPNode* parent = span->getSVGDrawNode()->getParentNode();
        if (span->getTextType() == kSVGTextTypeText) {
            // A text element nested directly in another text container ends the walk with null, so
            // the spans inside it have no text element either.
            if (dynamic_cast<const SVGDrawTextContainerElement*>(
                    SVGElementImpl::toSVGElementImpl(parent)))
                return nullptr;
            return dynamic_cast<SVGDrawTextContainerElement*>(span->getSVGElementImpl());
        }
        span = fromNode(parent);
    }
    return nullptr;
}

bool SVGGenericTextSpan::isOwnEnabled(const CParentLink* link) const
{
    const SVGElementImpl* element = getSVGElementImpl();
    return element->getDisplay(link) != kSVGDisplayNone && !element->elementIsDisabled();
}

int SVGGenericTextSpan::enabledLevel(const CParentLink* link) const
{
    const SVGGenericTextSpan* span = this;
    // A span deeper below its text than any walk goes takes no part.
    for (int level = 0; level < kMaxSpanDepth; ++level) {
        // Tested before the type, so the text element's own display and conditions count too. For
        // a tspan in a tspan in a text, all enabled, the levels run 0, 1, 2 and the answer is 2.
        if (!span->isOwnEnabled(link))
            return -1;
        if (span->getTextType() == kSVGTextTypeText)
            return level;
        const SVGElementImpl* element = span->getSVGElementImpl();
        const SVGElementImpl* parent = element->getParentSVGElementImpl();
        span = fromNode(element->getParentNode());
        if (!span)
            return -1;
        // The link must step in the same turn as the span, or the next getDisplay would read
        // values in the wrong context.
        link = parentLinkOf(link, parent);
    }
    return -1;
}

bool SVGGenericTextSpan::initStartAndStopSpan(const SVGTextDrawRecord* record, int32_t& first,
                                              int32_t& stop) const
{
    first = stop = 0;
    // The index may come from another layout than this record, so it is checked against the
    // record's own count; on failure the range stays empty.
    if (!record || m_elementIndex < 0 || m_elementIndex >= record->elementRecords.count())
        return false;
    const SVGTextElementRecord& element = record->elementRecords[m_elementIndex];
    first = element.firstSpan;
    stop = element.stopSpan;
    return true;
}

SVGGenericTextSpan* SVGGenericTextSpan::getFirstTextSpanChild() const
{
    if (getTextType() == kSVGTextTypeTRef)
        return nullptr;
    // Nodes without the span role are passed over, not entered: a span inside such a child is not
    // found here.
    for (const XPNode* child = getSVGDrawNode()->getFirstChild(); child;
         child = child->getNextSibling()) {
        if (SVGGenericTextSpan* span = fromNode(child))
            return span;
    }
    return nullptr;
}

SVGGenericTextSpan* SVGGenericTextSpan::getNextTextSpanSibling() const
{
    for (const XPNode* sibling = getSVGDrawNode()->getNextSibling(); sibling;
         sibling = sibling->getNextSibling()) {
        if (SVGGenericTextSpan* span = fromNode(sibling))
            return span;
    }
    return nullptr;
}
