// Runs of a text that lie wholly outside the pixels being drawn are not
// shown: the graphics manager would otherwise make the outline of every
// glyph of a long text, line after line that no pixel shows. The draw
// record stays whole, as layout, hit tests, bounds and the text-content
// methods read every glyph of it.
#include "SVGDrawTextContainerElement.h"

#include <algorithm>
#include <cmath>

#include "SVGAbstractFont.h"
#include "SVGImageRecord.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextRecord.h"
#include "SVGTextStrokeWidth.h"

namespace {

int16_t saturated(double value)
{
    return int16_t(std::clamp(value, -32768.0, 32767.0));
}

// How far, in device pixels, the stroke of the run's element reaches
// beyond the half width its span boxes already hold: a mitred corner
// reaches out to the miter limit times the half width. Negative when it
// cannot be told.
double strokeReach(SVGPort* port, const SVGElementImpl* element, const CParentLink* link)
{
    if (!element->isStroke(link))
        return 0;
    const double half = SVGTextHalfStrokeWidth(element, port, link);
    const double miter = std::max(double(element->getStrokeMiterLimit(link)), 1.0);
    SVGMatrix matrix = SVGMatrix::identity;
    port->GetMatrix(&matrix);
    // No pen grows by more than this in any direction on the device.
    const double scale = std::fabs(matrix.a) + std::fabs(matrix.b) + std::fabs(matrix.c)
        + std::fabs(matrix.d);
    const double reach = half * (miter - 1) * scale;
    return std::isfinite(reach) ? std::ceil(reach) : -1;
}

// The bounds, in the port's own device pixels and not cut by its clip, of
// the ink boxes of the span records from `first` to `stop` that lie on
// their path.
SVGInt16Rect inkBoundsOf(SVGPort* port, const SVGTextDrawRecord& record, int32_t first,
                         int32_t stop)
{
    SVGMatrix matrix = SVGMatrix::identity;
    port->GetMatrix(&matrix);
    port->NewPath();
    bool any = false;
    for (int32_t index = std::max(first, 0); index < std::min(stop, record.spanRecords.count());
         ++index) {
        const SVGTextSpanRecord& span = record.spanRecords[index];
        if (span.hidden || !(span.inkMinX <= span.inkMaxX) || !(span.inkMinY <= span.inkMaxY))
            continue;
        port->Translate(span.originX, span.originY);
        if (span.rotation != 0)
            port->Rotate(span.rotation);
        port->MoveTo(span.inkMinX, span.inkMaxY);
        port->LineTo(span.inkMinX, span.inkMinY);
        port->LineTo(span.inkMaxX, span.inkMinY);
        port->LineTo(span.inkMaxX, span.inkMaxY);
        port->ClosePath();
        port->SetMatrix(&matrix);
        any = true;
    }
    SVGInt16Rect bounds;
    if (any)
        port->CurrentFillBounds(bounds, false);
    port->NewPath();
    return bounds;
}

} // namespace

bool SVGDrawTextContainerElement::runLiesOutsideClip(SVGPort* port,
                                                     const SVGTextDrawRecord* record,
                                                     const CTextParentTree& tree,
                                                     const _SVGFloatTextRecord* run, int32_t first,
                                                     int32_t stop)
{
    // Glyphs of SVG fonts draw graphics of their own, which their boxes
    // need not hold.
    if (!port || !record || !run || !run->font || !run->span
        || !run->font->getWynFont(nullptr, nullptr, nullptr))
        return false;
    const SVGElementImpl* element = run->span->getSVGElementImpl();
    if (!element)
        return false;
    const double reach =
        strokeReach(port, element, tree.elementLink(run->span->getElementIndex()));
    if (reach < 0)
        return false;
    port->GSave();
    const SVGInt16Rect ink = inkBoundsOf(port, *record, first, stop);
    port->GRestore();
    if (ink.isEmpty())
        return false;
    // A pixel more for the antialiased edge.
    const SVGInt16Rect area(saturated(ink.left - reach - 1), saturated(ink.top - reach - 1),
                            saturated(ink.right + reach + 1), saturated(ink.bottom + reach + 1));
    // Beyond the port's pixels nothing can be marked; within them, the
    // clip may still leave the run nothing.
    const _SVGImageRecord* pixels = port->getImageRecord();
    if (pixels && pixels->baseAddress && !pixels->bounds.isEmpty()
        && !pixels->bounds.intersects(area))
        return true;
    SVGInt16Rect asked = area;
    return port->ClipClassDev(&asked) == 2;
}
