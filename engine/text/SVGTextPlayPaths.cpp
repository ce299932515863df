// The boxes of laid-out glyph runs as paths: their device bounds for
// layout, and hit tests by box rather than by glyph outline, so that the
// space between two letters of one span is part of it.
#include "SVGDrawTextContainerElement.h"

#include <algorithm>

#include "DrawUtils.h"
#include "PathOp.h"
#include "SVGBasePathElementImpl.h"
#include "SVGTextDrawRecord.h"

namespace {

// The four corners of an ink box, closed.
const PathOp s_textRectPathOps[] = {kPathOpMoveTo, kPathOpLineTo, kPathOpLineTo, kPathOpLineTo,
                                    kPathOpClosePath, kPathOpEnd};

// Parts of the pointer-events codes.
const int32_t kEventsVisibleOnly = 0x8;

int16_t saturated(int32_t value)
{
    return int16_t(std::clamp(value, -32768, 32767));
}

// One pixel more on every side, up to the ends of the 16-bit range.
SVGInt16Rect grownByAPixel(const SVGInt16Rect& rect)
{
    return SVGInt16Rect(saturated(rect.left - 1), saturated(rect.top - 1),
                        saturated(rect.right + 1), saturated(rect.bottom + 1));
}

} // namespace

bool SVGDrawTextContainerElement::playPaths(SVGPort* port, const SVGTextDrawRecord* record,
                                            const CTextParentTree& tree, PlayPathOp op,
                                            SVGLayout* layout, SVGInt16Rect* area, int32_t first,
                                            int32_t stop, SVGGenericTextSpan*& hitSpan)
{
    hitSpan = nullptr;
    if (!port || !record || (op == kPlayPathBounds && !layout) || (op == kPlayPathHitTest && !area))
        return false;
    first = std::max(first, 0);
    stop = std::min(stop, record->spanRecords.count());
    const SVGGenericTextSpan* currentSpan = nullptr;
    bool used = false;
    for (int32_t index = first; index < stop; ++index) {
        const SVGTextSpanRecord& span = record->spanRecords[index];
        if (span.hidden || !span.span)
            continue;
        if (span.span != currentSpan) {
            currentSpan = span.span;
            const SVGElementImpl* element = currentSpan->getSVGElementImpl();
            const CParentLink* link = tree.elementLink(currentSpan->getElementIndex());
            const bool enabled = currentSpan->isEnabled(link);
            const bool painted = enabled
                && element->getVisibility(link) == kSVGVisibilityVisible
                && (element->isFill(link) || element->isStroke(link));
            if (op == kPlayPathBounds) {
                used = painted;
            } else {
                // Text whose pointer-events need no visibility is hit when
                // hidden too; none is never hit.
                const SVGPointerEvents events = element->getPointerEvents(link);
                used = events != kSVGPointerEventsNone
                    && (painted || (enabled && !(events & kEventsVisibleOnly)));
            }
        }
        if (!used || !(span.inkMinX <= span.inkMaxX) || !(span.inkMinY <= span.inkMaxY))
            continue;

        const float corners[] = {span.inkMinX, span.inkMaxY, span.inkMinX, span.inkMinY,
                                 span.inkMaxX, span.inkMinY, span.inkMaxX, span.inkMaxY};
        // The path stays in the port for the measure after the matrix is
        // put back, so no graphics state is saved around it.
        SVGMatrix matrix = SVGMatrix::identity;
        port->GetMatrix(&matrix);
        port->Translate(span.originX, span.originY);
        if (span.rotation != 0)
            port->Rotate(span.rotation);
        SVGBasePathElementImpl::playPath(port, s_textRectPathOps, corners, nullptr);
        port->SetMatrix(&matrix);

        if (op == kPlayPathBounds) {
            SVGInt16Rect bounds;
            DrawUtils::getPathBoundsDev(port, false, kSVGFillRuleNonZero, &bounds);
            if (!bounds.isEmpty())
                layout->unionWith(SVGLayout{grownByAPixel(bounds), 3});
        } else if (port->ClipClassDev(area) != 2 && port->InFill(area)) {
            hitSpan = span.span;
            return true;
        }
    }
    return false;
}
