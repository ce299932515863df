// Sub-ports: intermediate images pushed on a port, which share the first
// port's viewport stack and composite back into their parent when popped.
#include <cstring>

#include "SVGPortRecords.h"

// Pushes an intermediate image as a child port, hands it the parent's drawing state, and later has
// it composited back. Both pushPort forms meet in pushPortInternal, which passes on a requested
// size or derives an area from the clip, then links the child through adoptSubPort. The caller
// draws on the returned port, if it is not null, and ends with popPort on that same port,
// innermost first, because popping gives it up for destruction. buildBackgroundImage follows the
// same parent links.
SVGPort* SVGPort::pushPort(float opacity, SVGColorInterpolation interpolation, bool boundary,
                           const SVGInt16Rect* deviceRect, ePortTypeRequest request)
{
    return pushPortInternal(opacity, interpolation, boundary, deviceRect, false, 0, 0, 0, 0, 1, 1,
                            request);
}

SVGPort* SVGPort::pushPort(float opacity, SVGColorInterpolation interpolation, bool boundary,
                           int width, int height, float tx, float ty, float sx, float sy)
{
    return pushPortInternal(opacity, interpolation, boundary, nullptr, true, width, height, tx, ty,
                            sx, sy, kPortTypeColor);
}

SVGPort* SVGPort::pushPortInternal(float opacity, SVGColorInterpolation interpolation,
                                   bool boundary, const SVGInt16Rect* deviceRect, bool sized,
                                   int width, int height, float tx, float ty, float sx, float sy,
                                   ePortTypeRequest request)
{
    SVGPort* sub = nullptr;
    if (sized) {
        sub = beginIntermediateImage(width, height, tx, ty, sx, sy, request);
    } else {
        SVGInt16Rect area = getClipRect();
        if (deviceRect) {
            SVGInt16Rect current = *deviceRect;
            // deviceRect is in the first port's pixels and the clip in this port's, so it has to
            // be converted before the two are intersected.
            transformOriginalDeviceToCurrentDevice(current);
            current.intersectWith(area);
            area = current;
        }
        // A push that is clipped away entirely still asks for an image, of 1 by 1, so an empty
        // area alone does not make the result null.
        if (area.isEmpty())
            area = SVGInt16Rect(0, 0, 1, 1);
        sub = beginIntermediateImage(area, request);
    }
    if (!sub)
        return nullptr;

    sub->m_neverAntialias = m_neverAntialias;
    sub->m_filterDrawingMode = m_filterDrawingMode;
    sub->m_directory = m_directory;
    sub->m_otherDirectory = m_otherDirectory;
    sub->m_currentToOriginal = m_currentToOriginal;
    // A sized image has its pixels in this port's user space, so the current matrix joins the
    // transform: under a scale of 2, its pixel (10, 10) lands on this port's (20, 20). An image
    // cut from the clip needs no such step.
    if (sized)
        sub->m_currentToOriginal.concat(currentMatrix());

    sub->m_opacity = opacity;
    sub->m_colorInterpolation = interpolation;
    sub->m_backgroundBoundary = boundary;
    adoptSubPort(*sub);
    sub->m_drawTreeLink = m_drawTreeLink;
    sub->m_cssInheritLink = m_cssInheritLink;
    sub->m_treeTraversalMutex = m_treeTraversalMutex;
    sub->m_markerDepth = m_markerDepth;
    sub->m_markerLayoutDepth = m_markerLayoutDepth;
    sub->m_filterDepth = m_filterDepth;

    sub->m_fullLayout = m_fullLayout;
    sub->m_forceBounds = m_forceBounds;
    sub->m_filterCacheMode = m_filterCacheMode;
    sub->m_printTile = m_printTile;
    sub->m_printFlag = m_printFlag;
    sub->m_passNumber = m_passNumber;
    return sub;
}

void SVGPort::adoptSubPort(SVGPort& sub)
{
    sub.m_parent = this;
    sub.m_firstPort = m_firstPort;
    // The child's own records are freed because it uses the first port's stack; next is read
    // before the record holding it is deleted.
    while (sub.m_viewports) {
        ViewportRecord* next = sub.m_viewports->next;
        delete sub.m_viewports;
        sub.m_viewports = next;
    }
}

SVGPort* SVGPort::popPort()
{
    // Kept in a local because this object is gone by the time the parent is returned.
    SVGPort* parent = m_parent;
    if (!parent)
        return nullptr;
    m_drawTreeLink = nullptr;
    m_cssInheritLink = nullptr;
    // The parent destroys this port.
    parent->endIntermediateImage(this, m_opacity, m_colorInterpolation, nullptr);
    return parent;
}

bool SVGPort::buildBackgroundImage()
{
    const _SVGImageRecord* image = getImageRecord();
    if (!image || !image->baseAddress)
        return false;
    const int32_t rows = int32_t(image->bounds.bottom) - image->bounds.top;
    if (rows > 0 && image->rowBytes > 0)
        std::memset(image->baseAddress, 0, size_t(rows) * size_t(image->rowBytes));

    // The search starts at the parent, so this port's own boundary does not count, and m_parent
    // cannot be null once a boundary is found. Without one the image stays cleared, which still
    // counts as success.
    bool boundaryBelow = false;
    for (const SVGPort* port = m_parent; port && !boundaryBelow; port = port->m_parent)
        boundaryBelow = port->endsBackgroundSearch();
    if (!boundaryBelow)
        return true;
    // The parent has to find an identity matrix on this port while it merges; GRestore then brings
    // the drawing matrix back.
    GSave();
    SetMatrix(&SVGMatrix::identity);
    m_parent->mergeBackgroundImages(this);
    GRestore();
    return true;
}
