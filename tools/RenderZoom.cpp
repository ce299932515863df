#include "RenderZoom.h"

#include <algorithm>
#include <cmath>

#include "SVGDrawDocument.h"
#include "SVGDrawSVGElement.h"

namespace {

// The root's length in its own units, or 0 when it has none of its own: a
// percentage is a share of the view, not a size.
float ownLength(const SVGDrawSVGElement& root, const SVGLength& length, SVGPort::LengthType type)
{
    if (length.unit == kSVGLengthPercentage)
        return 0;
    const float value = root.convertSVGLength(nullptr, length, type);
    return std::isfinite(value) && value > 0 ? value : 0;
}

} // namespace

RenderZoom renderZoomOf(const SVGDrawDocument& document, int width, int height)
{
    const RenderZoom unzoomed{SVGRectangle{0, 0, float(width), float(height)}, SVGMatrix::identity};
    const auto* root = dynamic_cast<const SVGDrawSVGElement*>(document.getDrawDocumentElement());
    if (!root)
        return unzoomed;
    const float ownWidth = ownLength(*root, root->getWidth(), SVGPort::kLengthHorizontal);
    const float ownHeight = ownLength(*root, root->getHeight(), SVGPort::kLengthVertical);
    if (ownWidth == 0 || ownHeight == 0)
        return unzoomed;
    const double scale = std::min(double(width) / ownWidth, double(height) / ownHeight);
    if (!std::isfinite(scale) || !(scale > 0) || scale > 3.0e38)
        return unzoomed;
    // The margins of the other side split evenly, on whole pixels as a
    // view's origin is.
    const double left = std::round((width - scale * ownWidth) / 2);
    const double top = std::round((height - scale * ownHeight) / 2);
    return RenderZoom{SVGRectangle{0, 0, ownWidth, ownHeight},
                      SVGMatrix{float(scale), 0, 0, float(scale), float(left), float(top)}};
}
