// Rectangles between the device spaces of a chain of sub-ports: a
// sub-port's pixels map into the first port's through the
// current-device-to-original-device transform, then the first port's
// origin is added.
#include "SVGElementImpl.h"
#include "SVGPortRecords.h"

namespace {

// Converts rectangles between a sub-port's device pixels, the first port's device pixels and user
// space, with a shared helper that returns an upright box even under a rotating matrix. Going
// outward, the matrix is applied first and the first port's origin added afterwards; going inward,
// the origin is subtracted before the inverse is applied. The transform methods turn empty input
// into an empty result, and a matrix without an inverse gives an empty rectangle too.
SVGRectangle cornersBox(const SVGMatrix& m, float x0, float y0, float x1, float y1)
{
    SVGRectangle box;
    SVGElementImpl::transformBBox(m, x0, y0, x1, y1, box);
    return box;
}

SVGRectangle moved(SVGRectangle box, const SVGInt16Point& by)
{
    box.x += by.x;
    box.y += by.y;
    return box;
}

} // namespace

void SVGPort::transformCurrentDeviceToOriginalDevice(SVGInt16Rect& rect) const
{
    if (rect.isEmpty()) {
        rect.makeEmpty();
        return;
    }
    const SVGRectangle box =
        cornersBox(m_currentToOriginal, rect.left, rect.top, rect.right, rect.bottom);
    rect = SVGInt16Rect(moved(box, m_firstPort->getOrigin()));
}

void SVGPort::transformOriginalDeviceToCurrentDevice(SVGInt16Rect& rect) const
{
    SVGMatrix inverse;
    if (rect.isEmpty() || !m_currentToOriginal.calculateInverse(&inverse)) {
        rect.makeEmpty();
        return;
    }
    // With an origin of (10, 20) and a transform that doubles, the edges 30, 40, 50, 60 become 20,
    // 20, 40, 40 here and 10, 10, 20, 20 after the inverse.
    const SVGInt16Point origin = m_firstPort->getOrigin();
    const SVGRectangle box =
        cornersBox(inverse, float(rect.left - origin.x), float(rect.top - origin.y),
                   float(rect.right - origin.x), float(rect.bottom - origin.y));
    rect = SVGInt16Rect(box);
}

void SVGPort::transformOriginalDeviceToCurrentDevice(SVGRectangle& rect) const
{
    SVGMatrix inverse;
    if (rect.isEmpty() || !m_currentToOriginal.calculateInverse(&inverse)) {
        rect.makeEmpty();
        return;
    }
    const SVGInt16Point origin = m_firstPort->getOrigin();
    const float x = rect.x - origin.x;
    const float y = rect.y - origin.y;
    rect = cornersBox(inverse, x, y, x + rect.width, y + rect.height);
}

void SVGPort::transformUserSpaceToOriginalDevice(const SVGRectangle& in, SVGRectangle* out)
{
    if (in.isEmpty()) {
        out->makeEmpty();
        return;
    }
    SVGMatrix userToOriginal = m_currentToOriginal;
    // A point meets the current matrix first and m_currentToOriginal second, so user units become
    // this port's pixels before they become the first port's.
    userToOriginal.concat(currentMatrix());
    *out = moved(cornersBox(userToOriginal, in.x, in.y, in.x + in.width, in.y + in.height),
                 m_firstPort->getOrigin());
}

SVGInt16Rect SVGPort::getClipRectInOriginalDeviceCoords() const
{
    SVGInt16Rect clip = getClipRect();
    transformCurrentDeviceToOriginalDevice(clip);
    return clip;
}

SVGRectangle SVGPort::getViewRectInPhysicalCoords()
{
    SVGMatrix toPhysical;
    if (!currentMatrix().calculateInverse(&toPhysical))
        return SVGRectangle::emptyRect;
    const ViewportRecord* top = topViewport();
    // The view goes through the matrix saved when its viewport began, then back through the
    // inverse of the current one. With an identity saved and a current scale of 2, a 100 by 50
    // view comes out as 50 by 25.
    toPhysical.concat(top->saved);
    const SVGRectangle& view = top->view;
    return cornersBox(toPhysical, view.x, view.y, view.x + view.width, view.y + view.height);
}
