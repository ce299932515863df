// Drawing a span of a laid-out text, or measuring its device bounds: its
// decorations, then its runs of glyphs in record order. Span children
// that need something the runs cannot carry (a group for their opacity, a
// clip, a filter, decorations, a visibility of their own, an exporting
// port's callbacks) are handled as elements of their own and their records
// passed over; the others are drawn in line.
#include "SVGDrawTextContainerElement.h"

#include <optional>

#include "DrawUtils.h"
#include "ParentLinksScope.h"
#include "SVGDescentGuard.h"
#include "SVGFilterElementBase.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextFillAndStrokeImpl.h"
#include "SVGTextLayoutPlace.h"
#include "SVGTextUDirectoryEntry.h"

namespace {

// Bits of text-decoration that draw a line.
const unsigned char kDecorationLines = 2 | 4 | 8;

bool hasClipPath(const SVGElementImpl& element, const CParentLink* link)
{
    const XPString* uri = element.getClipPath(link);
    return uri && !uri->empty();
}

bool isVertical(SVGWritingMode mode)
{
    return mode == kSVGWritingModeTbRl || mode == kSVGWritingModeTb;
}

// The half-open range of the span's records, when the record indexes the
// span at all (a span moved since the layout has an index into it no
// more), limited to the record.
bool recordRangeOf(const SVGTextDrawRecord* record, const SVGGenericTextSpan* span,
                   int32_t& first, int32_t& stop)
{
    if (!span->initStartAndStopSpan(record, first, stop)
        || record->elementRecords[span->getElementIndex()].span != span)
        return false;
    const int32_t count = record->spanRecords.count();
    first = first < 0 ? 0 : first;
    stop = stop > count ? count : stop;
    return first < stop;
}

// The spans below a span in document order: the first span child, then
// the next span siblings, climbing back up towards the root when a level
// is done. A walk never goes deeper than spans are indexed.
class SpanWalk {
public:
    explicit SpanWalk(const SVGGenericTextSpan* root)
        : m_root(root), m_current(root->getFirstTextSpanChild())
    {
    }

    SVGGenericTextSpan* current() const { return m_current; }
    // How many levels the current span lies below the root.
    int depth() const { return m_depth; }
    // The next span, below the current one unless `skipChildren`.
    void next(bool skipChildren)
    {
        if (!m_current)
            return;
        if (!skipChildren && m_depth + 1 < SVGGenericTextSpan::kMaxSpanDepth) {
            if (SVGGenericTextSpan* child = m_current->getFirstTextSpanChild()) {
                ++m_depth;
                m_current = child;
                return;
            }
        }
        const SVGGenericTextSpan* span = m_current;
        while (span && span != m_root) {
            if (SVGGenericTextSpan* sibling = span->getNextTextSpanSibling()) {
                m_current = sibling;
                return;
            }
            span = SVGGenericTextSpan::fromNode(span->getSVGDrawNode()->getParentNode());
            --m_depth;
        }
        m_current = nullptr;
    }

private:
    const SVGGenericTextSpan* m_root;
    SVGGenericTextSpan* m_current;
    int m_depth = 1;
};

// A span child drawn as an element of its own, or laid out as one with its
// cached bounds united into `layout`.
void handleAsElement(SVGPort* port, ValuesBlockSelector block, SVGLayout* layout,
                     SVGGenericTextSpan* child, bool forced, SVGLayoutStatusValue status)
{
    SVGElementImpl* element = child->getSVGElementImpl();
    if (!layout) {
        element->draw(port, block);
        return;
    }
    // An anchor's own layout is that of a container; its span role's is
    // the text's.
    if (dynamic_cast<SVGDrawTextContainerElement*>(element))
        element->doLayout(port, nullptr, block, forced, status);
    else
        child->textDoLayout(port, block, forced, status);
    layout->unionWith(SVGTextLayoutPlace(element, port).layout());
}

} // namespace

void SVGDrawTextContainerElement::innerDraw(SVGPort* port, ValuesBlockSelector block,
                                            SVGGenericTextSpan* span)
{
    innerDrawOrDoLayout(port, block, nullptr, span, false, 3);
}

SVGLayout SVGDrawTextContainerElement::innerDoLayout(SVGPort* port, ValuesBlockSelector block,
                                                     SVGGenericTextSpan* span, bool forced,
                                                     SVGLayoutStatusValue status)
{
    SVGLayout layout = SVGLayout::tightEmptyLayout;
    innerDrawOrDoLayout(port, block, &layout, span, forced, status);
    return layout;
}

bool SVGDrawTextContainerElement::innerDrawOrDoLayout(SVGPort* port, ValuesBlockSelector block,
                                                      SVGLayout* layout,
                                                      SVGGenericTextSpan* span, bool forced,
                                                      SVGLayoutStatusValue status)
{
    if (!port || !span)
        return false;
    const CParentLink* link = textParentLink(port);
    const ParentLinksScope chain(port, link, link);

    SVGTextDrawRecord* record = nullptr;
    CTextParentTree tree;
    bool changed = false;
    SVGTextUDirectoryEntry* entry = nullptr;
    int32_t first = 0;
    int32_t stop = 0;
    if (!setupDrawRecord(port, record, link, tree, changed, entry, false)
        || !recordRangeOf(record, span, first, stop))
        return false;

    port->GSave();
    const bool exporting = port->isImport();
    SVGElementImpl* spanElement = span->getSVGElementImpl();
    const CParentLink* spanLink = tree.elementLink(span->getElementIndex());
    const bool visible = spanElement->getVisibility(spanLink) == kSVGVisibilityVisible;
    if ((spanElement->getTextDecoration(spanLink) & kDecorationLines) && visible
        && !isVertical(getWritingMode(link)))
        drawOrLayoutTextDecoration(port, block, span, record, tree, layout);

    const SVGTextFillAndStrokeImpl policy(this);
    // The walk enters only spans drawn in line, each enabled: a child is
    // enabled when it is itself and lies no deeper than walks go. Asking
    // each child for its whole chain up to the text cost the walk the
    // square of its depth.
    const int spanLevel = span->enabledLevel(spanLink);
    const auto childEnabled = [&](const SVGGenericTextSpan& child, const CParentLink* childLink,
                                  int depth) {
        return spanLevel >= 0 && spanLevel + depth < SVGGenericTextSpan::kMaxSpanDepth
            && child.isOwnEnabled(childLink);
    };
    // Children drawn as elements of their own draw their own children: the
    // nesting is bounded as that of containers is.
    const SVGDescentGuard nesting;
    SpanWalk children(span);
    int32_t index = first;
    while (index < stop) {
        // The next child whose records lie ahead; those without any, or
        // passed by, are done.
        SVGGenericTextSpan* child = children.current();
        int32_t childFirst = 0;
        int32_t childStop = 0;
        if (child
            && (!recordRangeOf(record, child, childFirst, childStop) || childStop <= index)) {
            children.next(true);
            continue;
        }
        if (child && childFirst <= index) {
            SVGElementImpl* childElement = child->getSVGElementImpl();
            const CParentLink* childLink = tree.elementLink(child->getElementIndex());
            const ParentLinksScope childLinks(port, childLink, childLink);
            bool ownElement = true;
            if (child->getTextType() == kSVGTextTypeText
                || !childEnabled(*child, childLink, children.depth())) {
                // Passed over.
            } else if (SVGFilterElementBase* filter = childElement->getFilterElement(childLink)) {
                if (!nesting.allowed()) {
                    // Passed over.
                } else if (layout) {
                    SVGLayout filtered = SVGLayout::tightEmptyLayout;
                    filter->doLayoutFilteredElement(childElement, port, block, filtered, forced,
                                                    status);
                    layout->unionWith(SVGTextLayoutPlace(childElement, port).layout());
                } else {
                    filter->drawFilteredElement(childElement, port, block);
                }
            } else if (exporting || hasClipPath(*childElement, childLink)
                       || childElement->getOpacity(childLink) < 1.0f
                       || (childElement->getTextDecoration(childLink) & kDecorationLines)
                       || childElement->getVisibility(childLink) != kSVGVisibilityVisible) {
                const bool clipped = hasClipPath(*childElement, childLink);
                if (nesting.allowed()) {
                    if (clipped) {
                        port->GSave();
                        DrawUtils::doClip(*childElement, port, block);
                    }
                    handleAsElement(port, block, layout, child, forced, status);
                    if (clipped)
                        port->GRestore();
                }
            } else {
                ownElement = false;
            }
            if (ownElement) {
                index = childStop;
                children.next(true);
            } else {
                // Drawn in line: its own children may start here too.
                children.next(false);
            }
            continue;
        }

        const SVGTextSpanRecord& spanRecord = record->spanRecords[index];
        const _SVGFloatTextRecord* graphics = spanRecord.graphicsRecord;
        if (!graphics || !spanRecord.span) {
            ++index;
            continue;
        }
        // The run reaches the records whose glyphs its graphics record
        // carries.
        const int64_t glyphEnd = int64_t(spanRecord.firstGlyph) + graphics->glyphCount;
        int32_t runStop = index + 1;
        while (runStop < stop && !record->spanRecords[runStop].graphicsRecord
               && record->spanRecords[runStop].span == spanRecord.span
               && record->spanRecords[runStop].firstGlyph < glyphEnd)
            ++runStop;
        SVGElementImpl* runElement = spanRecord.span->getSVGElementImpl();
        const CParentLink* runLink = tree.elementLink(spanRecord.span->getElementIndex());
        const bool runVisible = runElement->getVisibility(runLink) == kSVGVisibilityVisible;
        if (runVisible || exporting) {
            if (!layout) {
                if (exporting)
                    port->SetVisibility(runVisible && spanRecord.span->isEnabled(runLink)
                                            ? kSVGVisibilityVisible
                                            : kSVGVisibilityHidden);
                if (exporting
                    || !runLiesOutsideClip(port, record, tree, graphics, index, runStop))
                    port->Show(graphics, tree, &policy);
            } else {
                if (runElement->isFill(runLink) || runElement->isStroke(runLink)) {
                    SVGGenericTextSpan* hit = nullptr;
                    playPaths(port, record, tree, kPlayPathBounds, layout, nullptr, index,
                              runStop, hit);
                }
                // Glyphs of SVG fonts draw their graphics whatever the
                // text's own paint.
                SVGInt16Rect glyphs;
                port->UnionWithIrregularShowBounds(graphics, tree, &policy, &glyphs);
                layout->unionWith(SVGLayout{glyphs, 3});
            }
        }
        index = runStop;
    }
    port->GRestore();
    return true;
}
