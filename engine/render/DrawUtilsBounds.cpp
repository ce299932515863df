// Device bounds of what the port is about to paint, within its clip.
#include "DrawUtils.h"

#include <algorithm>

#include "SVGElementImpl.h"
#include "SVGInt16Rect.h"
#include "SVGRectangle.h"
#include "SVGPort.h"

namespace {

// The part of `shape` inside the clip, in original device coordinates.
void clippedToOriginalDevice(SVGPort* port, const SVGInt16Rect& shape, SVGInt16Rect* out)
{
    SVGInt16Rect clip;
    port->CurrentClipBounds(clip);
    // An empty clip or shape ends here, so no empty rectangle reaches the coordinate conversion
    // below.
    if (clip.isEmpty() || shape.isEmpty()) {
        out->makeEmpty();
        return;
    }
    *out = shape;
    // Shape and clip are both in current device coordinates, so they must be intersected before
    // the result is converted.
    out->intersectWith(clip);
    if (out->isEmpty())
        out->makeEmpty();
    else
        port->transformCurrentDeviceToOriginalDevice(*out);
}

} // namespace

void DrawUtils::getRunBoundsDev(SVGPort* port, SVGCachedZygRun* run, SVGInt16Rect* out)
{
    SVGInt16Rect bounds;
    port->GetRunBounds(run, &bounds);
    clippedToOriginalDevice(port, bounds, out);
}

void DrawUtils::getPathBoundsDev(SVGPort* port, bool stroke, SVGFillRule rule, SVGInt16Rect* out)
{
    SVGInt16Rect bounds;
    // The fill rule plays no part in stroke bounds; for a fill, any rule but even-odd passes
    // false.
    if (stroke)
        port->CurrentStrokeBounds(bounds);
    else
        port->CurrentFillBounds(bounds, rule == kSVGFillRuleEvenOdd);
    clippedToOriginalDevice(port, bounds, out);
}

void DrawUtils::ExpandBBoxForContainerUserSpaceBBox(SVGElementImpl* boxOf,
                                                    SVGElementImpl* transformOf, SVGPort* port,
                                                    SVGRectangle& box, ValuesBlockSelector block)
{
    const SVGMatrix* transform = transformOf->getTransform(block);
    if (transform) {
        // Saved only when there is a transform, under the same test as the restore at the end.
        port->GSave();
        port->Concat(transform);
    }
    SVGRectangle child{0, 0, 0, 0};
    if (boxOf->getUserSpaceUnclippedBBox(port, child, block) && child.width > 0
        && child.height > 0) {
        if (transform)
            SVGElementImpl::transformBBox(*transform, child.x, child.y, child.x + child.width,
                                          child.y + child.height, child);
        // An empty accumulated box is replaced, not united, so its origin cannot stretch the
        // result; the negated tests also count NaN sides as empty.
        if (!(box.width > 0) || !(box.height > 0)) {
            box = child;
        } else {
            // The far edges are taken before x and y move: a box at 10 of width 20 and a child at
            // 5 of width 10 give right 30, x 5, width 25.
            const float right = std::max(box.x + box.width, child.x + child.width);
            const float bottom = std::max(box.y + box.height, child.y + child.height);
            box.x = std::min(box.x, child.x);
            box.y = std::min(box.y, child.y);
            box.width = right - box.x;
            box.height = bottom - box.y;
        }
    }
    if (transform)
        port->GRestore();
}
