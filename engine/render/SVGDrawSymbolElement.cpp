/*
 * Draws a symbol's content for a use element and keeps the symbol silent where it stands in the
 * document. isInPlace tells the two cases apart by comparing the parent node with the port's
 * draw-tree link, and the drawing, layout, hit-test and box methods ask it before going to the
 * viewport base. That base is given its matrix and rectangle by computeViewPortMatrixAndRect,
 * which reads the size from the element at the other end of the same link. A caller must therefore
 * have the right link on the port before calling in.
 */
#include "SVGDrawSymbolElement.h"

#include "CParentLink.h"
#include "DrawUtils.h"
#include "SVGDrawSVGElement.h"
#include "SVGLength.h"

namespace {

const int kSkipSubtree = 2;
const int kAtomHeight = 281;
const int kAtomPreserveAspectRatio = 479;
const int kAtomViewBox = 666;
const int kAtomWidth = 681;

const int32_t* fitOf(const SVGElementImpl& element)
{
    // The value is read as two integers, the alignment first and the meet mode second. The result
    // may be null, and the two getters then fall back to 5 and 0.
    return static_cast<const int32_t*>(element.getTraitList().getTraitValueOrDefault(
        kAnimatedValues, kAtomPreserveAspectRatio, false));
}

} // namespace

SVGDrawSymbolElement::SVGDrawSymbolElement(const SVGElementArguments& arguments)
    : SVGDrawViewportElement(arguments, 0x3fff)
{
    setFlags(kNonRendering);
}

XPNode* SVGDrawSymbolElement::cloneNodeShallow() const
{
    return new SVGDrawSymbolElement(*this);
}

const SVGRectangle& SVGDrawSymbolElement::getViewBox() const
{
    // Static because the method returns a reference, which has to outlive the call when there is
    // no viewBox value.
    static const SVGRectangle kNone{0, 0, 0, 0};
    const auto* value = static_cast<const SVGRectangle*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomViewBox, false));
    return value ? *value : kNone;
}

int32_t SVGDrawSymbolElement::getPreserveAspectRatioAlign() const
{
    const int32_t* fit = fitOf(*this);
    return fit ? fit[0] : 5;
}

int32_t SVGDrawSymbolElement::getPreserveAspectRatioMeet() const
{
    const int32_t* fit = fitOf(*this);
    return fit ? fit[1] : 0;
}

bool SVGDrawSymbolElement::isInPlace(const SVGPort* port) const
{
    const CParentLink* link = port ? port->getDrawTreeParentLink() : nullptr;
    const XPNode* linked = link ? link->parent : nullptr;
    // Without a port or link the comparison is against null, so a symbol that has a parent node
    // counts as instantiated and one without a parent counts as in place.
    return getXPParentNode() == linked;
}

void SVGDrawSymbolElement::computeViewPortMatrixAndRect(SVGPort* port, SVGMatrix* matrix,
                                                        SVGRectangle* rect) const
{
    SVGLength x;
    SVGLength y;
    SVGLength width{100, kSVGLengthPercentage, 1};
    SVGLength height{100, kSVGLengthPercentage, 1};
    // The instantiating use element's size, where it gives one; without a
    // link the 100% defaults stand.
    const CParentLink* link = port ? port->getDrawTreeParentLink() : nullptr;
    // Each size is looked up without a default, so an absent one gives null and leaves the 100%
    // standing. A use element with only a width of 50 yields 50 by 100%.
    if (const auto* user = static_cast<const SVGElementImpl*>(link ? link->parent : nullptr)) {
        if (const auto* given = static_cast<const SVGLength*>(
                user->getTraitList().getTraitValuePtr(kAnimatedValues, kAtomWidth, false)))
            width = *given;
        if (const auto* given = static_cast<const SVGLength*>(
                user->getTraitList().getTraitValuePtr(kAnimatedValues, kAtomHeight, false)))
            height = *given;
    }
    SVGDrawSVGElement::computeViewportFromLengths(
        port, *this, x, y, width, height, getViewBox(), getPreserveAspectRatioAlign(),
        getPreserveAspectRatioMeet(), false, matrix, rect);
}

void SVGDrawSymbolElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    const bool import = port->isImport();
    if (import) {
        // The import callbacks come before the in-place test, so an import port is told of the
        // symbol's definition as well as of its instances. A skip answer ends the whole call,
        // without endSymbolElement.
        if (port->beginSymbolElement(
                this, getViewBox(),
                static_cast<SVGPreserveAspectRatioAlign>(getPreserveAspectRatioAlign()),
                static_cast<SVGMeetMode>(getPreserveAspectRatioMeet()))
            == kSkipSubtree)
            return;
        const SVGInt16Rect clip = port->getClipRectInOriginalDeviceCoords();
        DrawUtils::groupDraw(port, block, this, &clip);
        port->endSymbolElement();
    }
    if (isInPlace(port)) {
        if (elementChanged())
            resetBranchBoundsDevAndMarkUnchanged(this, true);
        return;
    }
    drawInViewport(port, block, import);
}

SVGLayout SVGDrawSymbolElement::doLayout(SVGPort* port, ChangedAreas* areas,
                                         ValuesBlockSelector block, bool forced,
                                         SVGLayoutStatusValue status)
{
    if (isInPlace(port)) {
        // Nothing is laid out in place, but the changed state of the branch still has to be
        // settled here.
        resetBranchBoundsDevAndMarkUnchanged(this, true);
        return SVGLayout::tightEmptyLayout;
    }
    return layOutInViewport(port, areas, block, forced, status);
}

bool SVGDrawSymbolElement::hitTest(SVGPort* port, short x, short y, HitDetails* details)
{
    if (isInPlace(port))
        return false;
    return hitTestInViewport(port, x, y, details);
}

bool SVGDrawSymbolElement::transformLayout(SVGPort& port, const SVGMatrix& matrix)
{
    if (isInPlace(&port))
        return true;
    transformLayoutInViewport(port, matrix, false);
    return true;
}

bool SVGDrawSymbolElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                     ValuesBlockSelector block) const
{
    // The null test must come first: isInPlace accepts a null port and may answer false for it,
    // which would send the null on to boxInViewport.
    if (!port || isInPlace(port)) {
        box = SVGRectangle::emptyRect;
        return false;
    }
    return boxInViewport(port, box, block);
}

void SVGDrawSymbolElement::setElementChanged(bool changed, bool notifyParent)
{
    containerSetElementChanged(changed, notifyParent, this, false);
}
