/*
 * Turns an element's stroke settings into one outward distance.
 */
#include "SVGTextStrokeWidth.h"

#include <cmath>

#include "SVGElementImpl.h"
#include "SVGLength.h"

float SVGTextHalfStrokeWidth(const SVGElementImpl* element, SVGPort* port,
                             const CParentLink* link)
{
    if (!element || !element->isStroke(link))
        return 0;
    const SVGLength* width = element->getStrokeWidth(link);
    // With no width given, the SVG initial value of 1 applies, giving 0.5.
    const float value =
        width ? element->convertSVGLength(port, link, *width, SVGPort::kLengthDiagonal) : 1.0f;
    return std::isfinite(value) && value > 0 ? value / 2 : 0;
}
