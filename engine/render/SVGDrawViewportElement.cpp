/*
 * Enters a viewport on the port, runs the base container's draw, layout, hit test or box routine
 * there, and leaves it again. The subclass supplies the rectangle and transform through
 * computeViewPortMatrixAndRect, and startViewport passes them on. The order matters: save the
 * graphics state, enter, work, leave, restore, so results are held in locals until the port is
 * back as it was.
 */
#include "SVGDrawViewportElement.h"

#include "DrawUtils.h"

void SVGDrawViewportElement::startViewport(SVGPort* port, bool clip, SVGMatrix* matrix) const
{
    SVGMatrix local = SVGMatrix::identity;
    // A caller's matrix doubles as working storage, so whatever it held is overwritten with the
    // computed transform.
    SVGMatrix* transform = matrix ? matrix : &local;
    *transform = SVGMatrix::identity;
    SVGRectangle rect{0, 0, 0, 0};
    computeViewPortMatrixAndRect(port, transform, &rect);
    if (clip && clipsToViewport()) {
        DrawUtils::startViewport(port, *this, rect, *transform);
        return;
    }
    // Reached on the unclipped path; the clipped one above hands over the rectangle as computed.
    adjustViewportForPort(rect);
    port->beginViewport(rect, *transform, this);
}

void SVGDrawViewportElement::endViewport(SVGPort* port) const
{
    port->endViewport(this);
}

void SVGDrawViewportElement::moveDownTheTree(SVGPort* port) const
{
    // No graphics state is saved here, so the walk enters without clipping and moveUpTheTree has
    // to end the viewport.
    startViewport(port, false, nullptr);
}

void SVGDrawViewportElement::moveUpTheTree(SVGPort* port) const
{
    endViewport(port);
}

void SVGDrawViewportElement::drawInViewport(SVGPort* port, ValuesBlockSelector block,
                                            bool isImport)
{
    port->GSave();
    startViewport(port, true, nullptr);
    containerDraw(port, this, block, isImport);
    endViewport(port);
    port->GRestore();
}

SVGLayout SVGDrawViewportElement::layOutInViewport(SVGPort* port, ChangedAreas* areas,
                                                   ValuesBlockSelector block, bool forced,
                                                   SVGLayoutStatusValue status)
{
    port->GSave();
    startViewport(port, true, nullptr);
    const SVGLayout layout = containerDoLayout(port, areas, block, this, forced, status);
    endViewport(port);
    port->GRestore();
    return layout;
}

bool SVGDrawViewportElement::hitTestInViewport(SVGPort* port, short x, short y,
                                               HitDetails* details)
{
    port->GSave();
    startViewport(port, true, nullptr);
    const SVGElementImpl* hit = containerHitTest(port, this, x, y, details);
    endViewport(port);
    port->GRestore();
    return hit != nullptr;
}

void SVGDrawViewportElement::transformLayoutInViewport(SVGPort& port, const SVGMatrix& matrix,
                                                       bool saveState)
{
    if (saveState)
        port.GSave();
    startViewport(&port, true, nullptr);
    SVGDrawContainerElement::transformLayout(port, matrix);
    endViewport(&port);
    if (saveState)
        port.GRestore();
}

bool SVGDrawViewportElement::boxInViewport(SVGPort* port, SVGRectangle& box,
                                           ValuesBlockSelector block) const
{
    SVGMatrix m = SVGMatrix::identity;
    port->GSave();
    startViewport(port, false, &m);
    const bool answer = SVGDrawContainerElement::getUserSpaceUnclippedBBox(port, box, block);
    endViewport(port);
    port->GRestore();
    // With m.a = 2 and m.e = 10, a box at x 5 and 20 wide becomes x 20 and 40 wide. When there is
    // no box, the caller's is left unscaled.
    if (answer) {
        // Only the viewport's scale and translation apply.
        box.width *= m.a;
        box.height *= m.d;
        box.x = m.a * box.x + m.e;
        box.y = m.d * box.y + m.f;
    }
    return answer;
}
