// The document's zoom and pan gestures: the zoom rectangle while a zoom
// press is dragged, the zoom of a click or a dragged rectangle about its
// middle, and panning in steps relative to the last one.
#include "SVGDrawDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "SVGContext.h"
#include "SVGDeviceSteps.h"
#include "SVGElementImpl.h"
#include "SVGPort.h"
#include "SVGZoomAndPan.h"

namespace {

const char kZoomEvent[] = "SVGZoom";
// The zoom of a click; a drag's factor is worked out from its rectangle.
const float kClickZoomIn = 2.0f;
const float kClickZoomOut = 0.5f;

} // namespace

// With no root element nothing can forbid the gestures, so the answer is yes; otherwise the root
// alone decides.
bool SVGDrawDocument::allowZoomAndPan() const
{
    const SVGElementImpl* root = getDrawDocumentElement();
    return !root || SVGAllowsZoomAndPan(*root);
}

// Hands the drag to the context as left, top, width and height whichever way the pointer went. A
// drag from (30,40) back to (10,70) gives left 10, top 40, width 20 and height 30.
void SVGDrawDocument::drawDragRect(SVGPort*)
{
    SVGContext* context = getSVGContext();
    if (!context)
        return;
    // A press that has not moved sends -1 for width and height, the same values doZoom sends after
    // a zoom, rather than a rectangle of zero size.
    if (m_dragStartX == m_dragCurrentX && m_dragStartY == m_dragCurrentY) {
        context->setZoomRect(0, 0, -1, -1);
        return;
    }
    context->setZoomRect(std::min(m_dragStartX, m_dragCurrentX),
                         std::min(m_dragStartY, m_dragCurrentY),
                         static_cast<int>(std::llabs(int64_t(m_dragCurrentX) - m_dragStartX)),
                         static_cast<int>(std::llabs(int64_t(m_dragCurrentY) - m_dragStartY)));
}

void SVGDrawDocument::doZoom(SVGPort* port)
{
    SVGContext* context = getSVGContext();
    if (!context || !port)
        return;
    // Any mode other than zoom in is treated as zoom out.
    const bool zoomIn = m_mouseMode == kSVGCursorZoomIn;
    // Widened to 64 bits before subtracting, since the difference of two ints can overflow an int.
    const int64_t dx = std::llabs(int64_t(m_dragCurrentX) - m_dragStartX);
    const int64_t dy = std::llabs(int64_t(m_dragCurrentY) - m_dragStartY);
    const SVGInt16Rect visible = context->getVisibleRect(1.0f);
    const float width = float(visible.right) - float(visible.left);
    const float height = float(visible.bottom) - float(visible.top);
    if (!(width > 0) || !(height > 0))
        return;

    float factor = zoomIn ? kClickZoomIn : kClickZoomOut;
    const bool click = !beyondDragThreshold(dx) && !beyondDragThreshold(dy);
    if (!click) {
        // An axis the drag hardly moved on does not limit the zoom.
        const float byWidth = beyondDragThreshold(dx) ? (zoomIn ? width / dx : dx / width) : 1.0f;
        const float byHeight = beyondDragThreshold(dy) ? (zoomIn ? height / dy : dy / height) : 1.0f;
        // Take a 400 by 300 view and a 100 by 150 drag, with both axes beyond the threshold.
        // Zooming in yields 4 and 2 and uses 2; zooming out yields 0.25 and 0.5 and uses 0.5.
        if (zoomIn) {
            // The dragged rectangle fills the view.
            factor = std::min(byWidth, byHeight);
            // A rectangle larger than the view would turn zooming in into zooming out: 500 dragged
            // across a view of 400 gives 0.8. Such a gesture is dropped, and the branch below does
            // the same for the opposite case.
            if (factor < 1.0f)
                return;
        } else {
            // The view shrinks into the dragged rectangle.
            factor = std::max(byWidth, byHeight);
            if (factor > 1.0f)
                return;
        }
    }
    if (factor == 1.0f)
        return;

    const int64_t centreX = (int64_t(m_dragStartX) + m_dragCurrentX) / 2;
    const int64_t centreY = (int64_t(m_dragStartY) + m_dragCurrentY) / 2;
    const float oldScale = context->getViewportScale();
    // The old scale is a divisor below; written this way, the test turns away NaN as well as zero
    // and negative values.
    if (!(oldScale > 0))
        return;
    float scale = factor * oldScale;
    const float clamped = std::max(context->getMinScale(), std::min(context->getMaxScale(), scale));
    // The factor must follow the clamped scale, or the origin below would be worked out for a
    // scale that is never set. With an old scale of 4 and a maximum of 5, a factor of 2 asks for
    // 8, gets 5, and becomes 1.25.
    if (clamped != scale) {
        scale = clamped;
        factor = scale / oldScale;
    }
    const SVGInt16Point portOrigin = port->getOrigin();
    const SVGInt16Rect target = context->getVisibleRect(factor);
    const int64_t halfX = (int64_t(target.left) + target.right) / 2;
    const int64_t halfY = (int64_t(target.top) + target.bottom) / 2;
    SVGInt16Point origin;
    // Scales the position of the gesture's middle and subtracts half the view, so that point lands
    // in the middle. With port origin 100, middle 50, factor 2 and view middle 200, the result is
    // 2 * 150 - 200 = 100. The value is saturated because the origin holds 16-bit coordinates.
    origin.x = SVGSaturateToShort(std::trunc(double(factor) * double(portOrigin.x + centreX) - double(halfX)));
    origin.y = SVGSaturateToShort(std::trunc(double(factor) * double(portOrigin.y + centreY) - double(halfY)));
    context->setViewport(scale, &origin);
    context->setZoomRect(0, 0, -1, -1);
    // Fired last, so that handlers find the new viewport already set.
    fireDocumentEvent(XPString(kZoomEvent));
}

// Records the pointer for doPan, which turns the distance from the drag start into a scroll. With
// shift held, movement is confined to one axis: m_panState 1 means horizontal and 2 vertical.
void SVGDrawDocument::panStep(int flags, int x, int y)
{
    if (!(flags & kShiftKey)) {
        m_dragCurrentX = x;
        m_dragCurrentY = y;
        return;
    }
    // An axis once chosen is kept for later shifted steps until doPan sets another state. The
    // larger distance wins and a tie goes to horizontal.
    if (m_panState != 1 && m_panState != 2) {
        const int64_t dx = std::llabs(int64_t(x) - m_dragStartX);
        const int64_t dy = std::llabs(int64_t(y) - m_dragStartY);
        m_panState = dx >= dy ? 1 : 2;
    }
    // On the blocked axis start and current both follow the pointer, so their difference stays
    // zero and no jump is waiting when shift is released.
    if (m_panState == 1) {
        m_dragCurrentX = x;
        m_dragStartY = m_dragCurrentY = y;
    } else {
        m_dragStartX = m_dragCurrentX = x;
        m_dragCurrentY = y;
    }
}

void SVGDrawDocument::doPan(SVGPort*)
{
    const int64_t dx = int64_t(m_dragCurrentX) - m_dragStartX;
    const int64_t dy = int64_t(m_dragCurrentY) - m_dragStartY;
    const bool movesX = beyondDragThreshold(dx);
    const bool movesY = beyondDragThreshold(dy);
    // Only the current position snaps back; the start stays where it was. As panStep stores the
    // pointer's full position each time, small unshifted moves add up until they pass the
    // threshold.
    if (!movesX)
        m_dragCurrentX = m_dragStartX;
    if (!movesY)
        m_dragCurrentY = m_dragStartY;
    if (!movesX && !movesY)
        return;
    if (SVGContext* context = getSVGContext())
        context->scrollViewport(movesX ? SVGSaturateToShort(dx) : 0, movesY ? SVGSaturateToShort(dy) : 0);
    // State 3 stands for movement not confined to one axis. It is neither 1 nor 2, so the next
    // shifted step in panStep chooses an axis afresh.
    if ((movesX && movesY) || m_panState == 0 || (m_panState == 1 && movesY)
        || (m_panState == 2 && movesX))
        m_panState = 3;
    m_dragStartX = m_dragCurrentX;
    m_dragStartY = m_dragCurrentY;
}

