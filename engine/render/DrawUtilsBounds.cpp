// Device bounds of what the port is about to paint, within its clip.
#include "DrawUtils.h"

#include "SVGInt16Rect.h"
#include "SVGPort.h"

namespace {

// The part of `shape` inside the clip, in original device coordinates.
void clippedToOriginalDevice(SVGPort* port, const SVGInt16Rect& shape, SVGInt16Rect* out)
{
    SVGInt16Rect clip;
    port->CurrentClipBounds(clip);
    if (clip.isEmpty() || shape.isEmpty()) {
        out->makeEmpty();
        return;
    }
    *out = shape;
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
    if (stroke)
        port->CurrentStrokeBounds(bounds);
    else
        port->CurrentFillBounds(bounds, rule == kSVGFillRuleEvenOdd);
    clippedToOriginalDevice(port, bounds, out);
}
