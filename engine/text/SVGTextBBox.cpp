// The user-space bounding box of laid-out text: the ink of its displayed
// glyphs, without the stroke. Hidden glyphs count: visibility only keeps
// them from being drawn, their geometry stays.
#include "SVGDrawTextContainerElement.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ParentLinksScope.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextStrokeWidth.h"
#include "SVGTextUDirectoryEntry.h"

namespace {

const double kRadiansPerDegree = 3.141592653589793 / 180.0;

// The extremes of the points collected.
struct Extent {
    // Inverted infinities let the first point set all four sides, and an extent that got no point
    // still answers empty.
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;

    void add(double x, double y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    bool empty() const { return !(minX <= maxX && minY <= maxY); }
};

} // namespace

bool SVGDrawTextContainerElement::innerGetUserSpaceUnclippedBBox(SVGPort* port,
                                                                 SVGRectangle& box,
                                                                 ValuesBlockSelector,
                                                                 SVGGenericTextSpan* span)
{
    // Set before the first return, so that a false answer leaves the caller with the empty
    // rectangle.
    box = SVGRectangle::emptyRect;
    if (!span)
        return false;
    const CParentLink* link = textParentLink(port);
    const ParentLinksScope chain(port, link, link);

    SVGTextDrawRecord* record = nullptr;
    CTextParentTree tree;
    bool changed = false;
    SVGTextUDirectoryEntry* entry = nullptr;
    // Without a port of the caller's the record is laid out on one of its
    // own and goes afterwards.
    std::unique_ptr<SVGTextDrawRecord> temporary;
    if (!port || !setupDrawRecord(port, record, link, tree, changed, entry, false)) {
        bool made = false;
        record = createTemporaryDrawRecord(made);
        // Only a record made by the call is owned here; one that existed before must outlive this
        // method.
        if (made)
            temporary.reset(record);
        // The loop below takes each element's parent link from the tree, so the tree has to be
        // built for this record as well.
        if (!record || !tree.buildTree(record->elementRecords, link))
            return false;
    }
    int32_t first = 0;
    int32_t stop = 0;
    // The index is used only after initStartAndStopSpan has succeeded. Comparing the span itself
    // then rejects an index that now belongs to another element's record.
    if (!span->initStartAndStopSpan(record, first, stop)
        || record->elementRecords[span->getElementIndex()].span != span)
        return false;
    stop = std::min(stop, record->spanRecords.count());

    Extent extent;
    const SVGGenericTextSpan* currentSpan = nullptr;
    bool counted = false;
    float halfStroke = 0;
    for (int32_t index = std::max(first, 0); index < stop; ++index) {
        const SVGTextSpanRecord& spanRecord = record->spanRecords[index];
        if (spanRecord.hidden || !spanRecord.span)
            continue;
        // Consecutive runs of one element share these answers, so they are worked out only when
        // the span changes.
        if (spanRecord.span != currentSpan) {
            currentSpan = spanRecord.span;
            const SVGElementImpl* element = currentSpan->getSVGElementImpl();
            const CParentLink* elementLink = tree.elementLink(currentSpan->getElementIndex());
            counted = currentSpan->isEnabled(elementLink);
            halfStroke = counted ? SVGTextHalfStrokeWidth(element, port, elementLink) : 0;
        }
        if (!counted)
            continue;
        // The ink box holds half the stroke on every side.
        const double minX = double(spanRecord.inkMinX) + halfStroke;
        const double maxX = double(spanRecord.inkMaxX) - halfStroke;
        const double minY = double(spanRecord.inkMinY) + halfStroke;
        const double maxY = double(spanRecord.inkMaxY) - halfStroke;
        // A half stroke of 3 on an ink box from 0 to 5 gives 3 to 2, and such an inverted box is
        // left out. The negated test drops NaN too, while a box of zero width or height still
        // counts.
        if (!(minX <= maxX && minY <= maxY))
            continue;
        const double angle = double(spanRecord.rotation) * kRadiansPerDegree;
        // The box turns about the run's origin: at 90 degrees the corner (10, 0) lands at
        // (originX, originY + 10). After a turn any corner may be the outermost, so all four are
        // added.
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double corners[4][2] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
        for (const auto& corner : corners)
            extent.add(spanRecord.originX + corner[0] * c - corner[1] * s,
                       spanRecord.originY + corner[0] * s + corner[1] * c);
    }
    if (extent.empty() || !std::isfinite(extent.minX) || !std::isfinite(extent.maxX)
        || !std::isfinite(extent.minY) || !std::isfinite(extent.maxY))
        return false;
    box.x = float(extent.minX);
    box.y = float(extent.minY);
    // Subtracted as doubles and narrowed afterwards, so the size does not pick up the rounding of
    // two float coordinates.
    box.width = float(extent.maxX - extent.minX);
    box.height = float(extent.maxY - extent.minY);
    return true;
}
