// The viewport: document device coordinates are client coordinates plus
// the origin, and the document lays itself out at the scale. A pan
// scrolls the pixels the host already has and redraws only the strips it
// exposes; a zoom lays the document out again and redraws everything.
#include "SVGScriptableRenderer.h"

#include <cmath>

#include "SVGDrawDocument.h"
#include "SVGDrawSVGElement.h"
#include "SVGMatrix.h"
#include "SVGScriptableMatrix.h"
#include "SVGViewGeometry.h"
#include "SVGZygPort.h"

namespace {

const char kResizeEvent[] = "SVGResize";
const char kScrollEvent[] = "SVGScroll";
const char kZoomEvent[] = "SVGZoom";

// A wide coordinate from a float edge; NaN counts as 0.
int64_t wideCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int64_t>(std::max(-1e9, std::min(1e9, value)));
}

bool usableScale(float scale)
{
    return std::isfinite(scale) && scale > 0;
}

} // namespace

// The client rectangle.

void SVGScriptableRenderer::setClientRect(long width, long height)
{
    m_clientSizeSet = true;
    const SVGInt16Rect old = m_clientRect;
    // Sizes outside the 16-bit plane of the device rectangle are held at
    // its edge.
    m_clientRect = SVGDeviceRect(0, 0, std::max(0L, width), std::max(0L, height));
    updateViewAndDrawRect();
    if (m_clientRect == old)
        return;
    m_changedAreas.addAreaToPaint(SVGOffsetRect(m_clientRect, m_origin), false);
    // The host's buffer is made anew for the size and drawn by the update
    // this asks for: drawn there, a long drawing is shown as it goes and
    // gives way to the next size, where one made at once would hold up
    // the host's events until it ends. Without a document there is nothing
    // to draw, and an update asked for now would find one that has only
    // begun to load.
    adjustChangedAreasVisibleArea(m_document != nullptr);

    SVGElementImpl* root = m_document ? m_document->getSVGDocumentElement() : nullptr;
    if (!root)
        return;
    if (layoutFollowsClientSize(root)) {
        beforeChange();
        m_document->resetDevInfo();
        m_document->resetAllSprites();
        afterChange();
    }
    m_document->fireDocumentEvent(XPString(kResizeEvent));
}

bool SVGScriptableRenderer::layoutFollowsClientSize(SVGElementImpl* root) const
{
    // A full-screen document of fixed size keeps its own size whatever the
    // window; only one sized in percentages of it is laid out again.
    if (!m_fullScreen)
        return true;
    const auto* svg = dynamic_cast<SVGDrawSVGElement*>(root);
    return svg && svg->getWidth().unit == kSVGLengthPercentage
           && svg->getHeight().unit == kSVGLengthPercentage;
}

// The view rectangle.

SVGInt16Rect SVGScriptableRenderer::getVisibleRect(float scale)
{
    if (!m_document)
        return m_clientRect;
    SVGRectangle viewport;
    m_document->getViewportRectangle(&viewport, true, scale);
    double x = viewport.x;
    double y = viewport.y;
    double width = viewport.width;
    double height = viewport.height;
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    const int64_t left = std::max<int64_t>(m_clientRect.left, wideCoordinate(std::floor(x)));
    const int64_t top = std::max<int64_t>(m_clientRect.top, wideCoordinate(std::floor(y)));
    const int64_t right = std::min<int64_t>(m_clientRect.right, wideCoordinate(std::ceil(x + width)));
    const int64_t bottom = std::min<int64_t>(m_clientRect.bottom, wideCoordinate(std::ceil(y + height)));
    if (left >= right || top >= bottom)
        return SVGDeviceRect(left, top, left, top);
    return SVGDeviceRect(left, top, right, bottom);
}

SVGInt16Rect SVGScriptableRenderer::viewRect() const
{
    return m_viewRectSent ? m_sentViewRect : m_clientRect;
}

void SVGScriptableRenderer::updateViewAndDrawRect()
{
    const SVGInt16Rect visible = getVisibleRect(1.0f);
    if (!m_offscreenManager || (m_viewRectSent && visible == m_sentViewRect))
        return;
    const bool hadOld = m_viewRectSent;
    const SVGInt16Rect old = m_sentViewRect;
    m_sentViewRect = visible;
    m_viewRectSent = true;
    m_offscreenManager->setViewRect(visible.left, visible.top, long(visible.right) - visible.left,
                                    long(visible.bottom) - visible.top);
    adjustChangedAreasVisibleArea(true);
    // The host clears what the document no longer covers.
    if (hadOld)
        m_changedAreas.addAreaToPaint(SVGOffsetRect(old, m_origin), false);
}

void SVGScriptableRenderer::adjustChangedAreasVisibleArea(bool all)
{
    const SVGInt16Rect moved = SVGOffsetRect(viewRect(), m_origin);
    m_changedAreas.setVisibleArea(moved);
    if (all) {
        m_changedAreas.addChangedArea(moved);
        scheduleUpdate(0);
    }
}

SVGRectangle SVGScriptableRenderer::getViewRect()
{
    return SVGRectangle{0, 0, m_scale * getWidth(), m_scale * getHeight()};
}

// Scale and origin.

void SVGScriptableRenderer::setViewport(float scale, const SVGInt16Point* origin)
{
    // A scale that is no positive finite number would make every later
    // layout meaningless: the current one stays.
    if (!usableScale(scale))
        scale = m_scale;
    const SVGInt16Point target = origin ? *origin : SVGInt16Point{};
    m_requestedScale = scale;
    m_requestedOrigin = target;
    if (scale == m_scale && target.x == m_origin.x && target.y == m_origin.y)
        return;
    const float oldScale = m_scale;
    const SVGInt16Point oldOrigin = m_origin;
    m_scale = scale;
    m_origin = target;
    if (!m_document)
        return;
    if (scale == oldScale)
        pan(int(oldOrigin.x) - m_origin.x, int(oldOrigin.y) - m_origin.y);
    else
        zoom(scale / oldScale);
}

void SVGScriptableRenderer::pan(int dx, int dy)
{
    // A drag in progress keeps its points on the same spot of the drawing.
    m_document->offsetDragCoords(-dx, -dy);
    if (!m_offscreenManager) {
        adjustChangedAreasVisibleArea(true);
    } else {
        adjustChangedAreasVisibleArea(false);
        m_offscreenManager->scroll(dx, dy);
        // Only the strips the scroll exposed are drawn again.
        const SVGInt16Rect moved = SVGOffsetRect(viewRect(), m_origin);
        int64_t left = moved.left;
        int64_t right = moved.right;
        const int64_t top = moved.top;
        const int64_t bottom = moved.bottom;
        if (dx > 0) {
            m_changedAreas.addChangedArea(SVGDeviceRect(left, top, left + dx, bottom));
            left += dx;
        } else if (dx < 0) {
            m_changedAreas.addChangedArea(SVGDeviceRect(right + dx, top, right, bottom));
            right += dx;
        }
        if (dy > 0)
            m_changedAreas.addChangedArea(SVGDeviceRect(left, top, right, top + dy));
        else if (dy < 0)
            m_changedAreas.addChangedArea(SVGDeviceRect(left, bottom + dy, right, bottom));
        scheduleUpdate(0);
        // The scrolled pixels reach the screen with the next blit.
        const SVGInt16Rect view = viewRect();
        schedule(new SVGBlitAction(long(view.left) + m_origin.x, long(view.top) + m_origin.y,
                                   long(view.right) - view.left, long(view.bottom) - view.top));
    }
    m_document->fireDocumentEvent(XPString(kScrollEvent));
}

void SVGScriptableRenderer::zoom(float ratio)
{
    SVGElementImpl* root = m_document->getSVGDocumentElement();
    if (root && m_port && dynamic_cast<SVGDrawSVGElement*>(root)) {
        const SVGMatrix scaling{ratio, 0, 0, ratio, 0, 0};
        m_document->transformLayout(*m_port, scaling);
        if (root->elementChanged())
            m_document->doLayout(m_port, &m_changedAreas, kAnimatedValues, 2);
    }
    adjustChangedAreasVisibleArea(true);
    m_document->fireDocumentEvent(XPString(kZoomEvent));
}

void SVGScriptableRenderer::scrollViewport(short dx, short dy)
{
    const SVGInt16Point origin{SVGSaturateToShort(int64_t(m_requestedOrigin.x) - dx),
                               SVGSaturateToShort(int64_t(m_requestedOrigin.y) - dy)};
    setViewport(m_scale, &origin);
}

void SVGScriptableRenderer::setViewportMatrix(SVGScriptableMatrix* matrix)
{
    const SVGMatrix& values = matrix ? matrix->getSVGMatrix() : SVGMatrix::identity;
    // The origin is held inside the 16-bit device plane.
    const SVGInt16Point origin{SVGSaturateToShort(double(values.e)), SVGSaturateToShort(double(values.f))};
    setViewport(values.a, &origin);
}

// The zoom drag's outline.

void SVGScriptableRenderer::setZoomRect(int x, int y, int width, int height)
{
    if (!m_offscreenManager)
        return;
    const ZoomRect old = m_zoomRect;
    m_zoomRect = ZoomRect{long(x) - m_origin.x, long(y) - m_origin.y, width, height};
    m_offscreenManager->setZoomRect(static_cast<long>(m_zoomRect.x), static_cast<long>(m_zoomRect.y), width,
                                    height);
    // The outline is repainted where it was and where it is, one pixel
    // wider and taller so that its right and bottom edges go too.
    for (const ZoomRect& outline : {old, m_zoomRect}) {
        if (outline.width > 0 && outline.height > 0)
            fireAreaChanged(outline.x + m_origin.x, outline.y + m_origin.y, outline.width + 1, outline.height + 1);
    }
}
