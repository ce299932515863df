// Hit testing laid-out text by the boxes of its spans.
#include "SVGDrawTextContainerElement.h"

#include <algorithm>

#include "DrawUtils.h"
#include "HitDetails.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextLayoutPlace.h"
#include "SVGTextUDirectoryEntry.h"

namespace {

// Clamps where a plain cast would wrap: 40000 becomes 32767 and not -25536.
int16_t saturated(int32_t value)
{
    return int16_t(std::clamp(value, -32768, 32767));
}

} // namespace

bool SVGDrawTextContainerElement::hitTest(SVGPort* port, short x, short y, HitDetails* details)
{
    // Only the text element itself answers; spans inside it are found through its runs.
    if (!port || m_textType != kSVGTextTypeText || getTextElement() != this)
        return false;
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    const SVGPointerEvents events = getPointerEvents(link);
    if (getDisplay(link) == kSVGDisplayNone || events == kSVGPointerEventsNone)
        return false;
    // A quick way out by the cached bounds, edges included. It applies only while the layout is
    // unchanged, as stale bounds could reject a real hit.
    if (events == kSVGPointerEventsVisiblePainted) {
        const SVGTextLayoutPlace place(this, port);
        const SVGInt16Rect bounds = place.layout().rect;
        if (!place.changed()
            && (x < bounds.left || x > bounds.right || y < bounds.top || y > bounds.bottom))
            return false;
    }

    const SVGInt16Point origin = port->getOrigin();
    // Taken in 32 bits, because the difference of two 16-bit values may not fit in 16.
    const int32_t px = int32_t(x) - origin.x;
    const int32_t py = int32_t(y) - origin.y;
    // Reaches one unit to each side of the point: 10, 20 gives 9, 19, 11, 21.
    SVGInt16Rect area(saturated(px - 1), saturated(py - 1), saturated(px + 1), saturated(py + 1));

    // Nothing returns before the matching GRestore, so the transform and clip never outlast the
    // test.
    port->GSave();
    DrawUtils::doConcat(*this, port, kAnimatedValues);
    DrawUtils::doClip(*this, port, kAnimatedValues);
    SVGTextDrawRecord* record = nullptr;
    CTextParentTree tree;
    bool changed = false;
    SVGTextUDirectoryEntry* entry = nullptr;
    SVGGenericTextSpan* hit = nullptr;
    int32_t first = 0;
    // If either setup step fails, `hit` stays null and the answer is false.
    int32_t stop = 0;
    if (setupDrawRecord(port, record, link, tree, changed, entry, false)
        && initStartAndStopSpan(record, first, stop))
        playPaths(port, record, tree, kPlayPathHitTest, nullptr, &area, first, stop, hit);
    port->GRestore();
    if (!hit)
        return false;
    if (details) {
        // The text handles the pointer (its cursor, its selection); the
        // span hit is the element the document reports.
        details->setAll(this, entry);
        details->reportedElement = hit->getSVGElementImpl();
    }
    return true;
}
