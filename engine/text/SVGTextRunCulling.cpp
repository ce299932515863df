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
#include "SVGInt16Rect.h"
#include "SVGTextDrawRecord.h"
#include "SVGTextRecord.h"
#include "SVGTextStrokeWidth.h"

namespace {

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

// The device extent of a run: the corners of its span records' ink boxes
// in the port's own device pixels, unclipped and unlimited (a long text
// reaches far beyond the 16-bit range of device rectangles).
struct DeviceExtent {
    double minX = HUGE_VAL;
    double minY = HUGE_VAL;
    double maxX = -HUGE_VAL;
    double maxY = -HUGE_VAL;

    bool isEmpty() const { return !(minX <= maxX && minY <= maxY); }
    void add(double x, double y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

// The extent of the ink boxes of the span records from `first` to `stop`
// that lie on their path; empty when a corner is not a number.
DeviceExtent inkExtentOf(SVGPort* port, const SVGTextDrawRecord& record, int32_t first,
                         int32_t stop)
{
    SVGMatrix m = SVGMatrix::identity;
    port->GetMatrix(&m);
    DeviceExtent extent;
    for (int32_t index = std::max(first, 0); index < std::min(stop, record.spanRecords.count());
         ++index) {
        const SVGTextSpanRecord& span = record.spanRecords[index];
        if (span.hidden || !(span.inkMinX <= span.inkMaxX) || !(span.inkMinY <= span.inkMaxY))
            continue;
        const double angle = double(span.rotation) * (6.283185307179586 / 360);
        const double c = span.rotation != 0 ? std::cos(angle) : 1;
        const double s = span.rotation != 0 ? std::sin(angle) : 0;
        const double corners[4][2] = {{span.inkMinX, span.inkMinY}, {span.inkMaxX, span.inkMinY},
                                      {span.inkMaxX, span.inkMaxY}, {span.inkMinX, span.inkMaxY}};
        for (const auto& corner : corners) {
            const double x = span.originX + corner[0] * c - corner[1] * s;
            const double y = span.originY + corner[0] * s + corner[1] * c;
            const double dx = m.a * x + m.c * y + m.e;
            const double dy = m.b * x + m.d * y + m.f;
            if (!std::isfinite(dx) || !std::isfinite(dy))
                return DeviceExtent();
            extent.add(dx, dy);
        }
    }
    return extent;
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
    DeviceExtent area = inkExtentOf(port, *record, first, stop);
    if (area.isEmpty())
        return false;
    // Pixels more for the antialiased edge and for outlines that hinting
    // moves off the ink of their glyph.
    const double margin = reach + 2;
    area.minX -= margin;
    area.minY -= margin;
    area.maxX += margin;
    area.maxY += margin;
    // Beyond the port's pixels nothing can be marked; within them, the
    // clip may still leave the run nothing.
    const _SVGImageRecord* pixels = port->getImageRecord();
    if (pixels && pixels->baseAddress && !pixels->bounds.isEmpty()
        && (area.maxX <= pixels->bounds.left || area.minX >= pixels->bounds.right
            || area.maxY <= pixels->bounds.top || area.minY >= pixels->bounds.bottom))
        return true;
    SVGInt16Rect asked(saturateToInt16(std::floor(area.minX)),
                       saturateToInt16(std::floor(area.minY)),
                       saturateToInt16(std::ceil(area.maxX)), saturateToInt16(std::ceil(area.maxY)));
    return port->ClipClassDev(&asked) == 2;
}
