/*
 * Reads a marker's stored attributes, with a fallback for each, and keeps the marker's place in
 * the tree apart from its use on a path. In the ordinary passes draw reports the values to an
 * importing port and doLayout returns an empty layout, and both also reset cached state. The
 * content itself goes through drawMarker and doMarkerLayout, which hand it to the shared container
 * routines and rely on the caller having set up the coordinate system first.
 */
#include "SVGDrawMarkerElement.h"

#include "ChangedAreas.h"
#include "SVGDrawDocument.h"
#include "SVGReferenceAtoms.h"

namespace {

// When beginMarkerElement answers this, endMarkerElement must not be called.
const int kSkipSubtree = 2;

const void* ownValue(const SVGElementImpl& element, int atom)
{
    return element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
}

const SVGLength& lengthValue(const SVGElementImpl& element, int atom)
{
    // Static because the function returns a reference: a local zero would be gone by the time the
    // caller reads it.
    static const SVGLength kZero{};
    const void* value = ownValue(element, atom);
    return value ? *static_cast<const SVGLength*>(value) : kZero;
}

float userUnits(SVGPort* port, const SVGElementImpl& element, const SVGLength& length,
                SVGPort::LengthType type)
{
    return element.convertSVGLength(port, SVGPort::cssPropertyInheritParentLinkOf(port), length,
                                    type);
}

} // namespace

SVGDrawMarkerElement::SVGDrawMarkerElement(const SVGElementArguments& arguments)
    : SVGDrawContainerElement(arguments, 0x3fff)
{
    setFlags(kNonRendering);
}

// m_placing is not among the initialisers, so it starts at false even when the source is being
// placed. A copied true would make the new marker look like a cycle.
SVGDrawMarkerElement::SVGDrawMarkerElement(const SVGDrawMarkerElement& other)
    : SVGDrawContainerElement(other)
{
}

const SVGRectangle& SVGDrawMarkerElement::getViewBox() const
{
    // A missing viewBox comes back as a rectangle of zero size, so callers recognise it by its
    // width and height.
    static const SVGRectangle kNone{0, 0, 0, 0};
    const void* value = ownValue(*this, kRefAtomViewBox);
    return value ? *static_cast<const SVGRectangle*>(value) : kNone;
}

void SVGDrawMarkerElement::getPreserveAspectRatio(int32_t& align, int32_t& meet) const
{
    // The stored value is two integers in a row, align first and meet second; when it is missing
    // both fall back together.
    const auto* pair = static_cast<const int32_t*>(ownValue(*this, kRefAtomPreserveAspectRatio));
    align = pair ? pair[0] : 5;
    meet = pair ? pair[1] : 0;
}

const SVGLength& SVGDrawMarkerElement::getRefX() const
{
    return lengthValue(*this, kRefAtomRefX);
}

const SVGLength& SVGDrawMarkerElement::getRefY() const
{
    return lengthValue(*this, kRefAtomRefY);
}

int32_t SVGDrawMarkerElement::getMarkerUnits() const
{
    const void* value = ownValue(*this, kRefAtomMarkerUnits);
    return value ? *static_cast<const int32_t*>(value) : kStrokeWidth;
}

const SVGLength& SVGDrawMarkerElement::getMarkerWidth() const
{
    return lengthValue(*this, kRefAtomMarkerWidth);
}

const SVGLength& SVGDrawMarkerElement::getMarkerHeight() const
{
    return lengthValue(*this, kRefAtomMarkerHeight);
}

CRotateAngle SVGDrawMarkerElement::getOrient() const
{
    const void* value = ownValue(*this, kRefAtomOrient);
    return value ? *static_cast<const CRotateAngle*>(value) : CRotateAngle();
}

void SVGDrawMarkerElement::draw(SVGPort* port, ValuesBlockSelector)
{
    if (port->isImport()) {
        int32_t align = 5;
        int32_t meet = 0;
        getPreserveAspectRatio(align, meet);
        const CRotateAngle orient = getOrient();
        // The lengths are resolved to user units first, refX and width along the horizontal axis,
        // refY and height along the vertical. An orient of any kind but kAngle reaches the port as
        // 0.
        if (port->beginMarkerElement(
                this, getMarkerUnits(),
                userUnits(port, *this, getRefX(), SVGPort::kLengthHorizontal),
                userUnits(port, *this, getRefY(), SVGPort::kLengthVertical),
                userUnits(port, *this, getMarkerWidth(), SVGPort::kLengthHorizontal),
                userUnits(port, *this, getMarkerHeight(), SVGPort::kLengthVertical),
                orient.kind == CRotateAngle::kAngle ? orient.angle : 0, getViewBox(),
                static_cast<SVGPreserveAspectRatioAlign>(align), static_cast<SVGMeetMode>(meet))
            != kSkipSubtree)
            port->endMarkerElement();
    }
    // Stands outside the import test, so the change state is dealt with on every port, even where
    // nothing was reported.
    resetBranchIfChanged(port);
}

SVGLayout SVGDrawMarkerElement::doLayout(SVGPort*, ChangedAreas*, ValuesBlockSelector, bool,
                                         SVGLayoutStatusValue)
{
    // The empty layout keeps the marker's content from adding to its parent's bounds.
    resetBranchBoundsDevAndMarkUnchanged(this, true);
    return SVGLayout::tightEmptyLayout;
}

void SVGDrawMarkerElement::setElementChanged(bool changed, bool notifyParent)
{
    containerSetElementChanged(changed, notifyParent, this, false);
}

void SVGDrawMarkerElement::drawMarker(SVGPort* port, ValuesBlockSelector block)
{
    containerDraw(port, this, block, port->isImport());
}

SVGLayout SVGDrawMarkerElement::doMarkerLayout(SVGPort* port, ChangedAreas* areas,
                                               ValuesBlockSelector block, bool forced)
{
    if (areas)
        areas->ignoreNextArea(false);
    return containerDoLayout(port, areas, block, this, forced, 3);
}
