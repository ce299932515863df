/*
 * Turns a gradient element and its stop children into a paint installed on a port for some other
 * element's fill or stroke. installGradient first tries the painted element's cached paint;
 * failing that, it gathers values along the href chain, resolves the lengths against the painted
 * element and hands ramp, matrix and geometry to the port. The ramp is built lazily from the stops
 * and kept until a change to the gradient or a stop marks it dirty. Drawing the element itself
 * matters just to import ports, which receive its own attributes and stops.
 */
#include "SVGGradientElementImpl.h"

#include <cmath>

#include "CParentLink.h"
#include "DrawUtils.h"
#include "SVGCache.h"
#include "SVGDrawDocument.h"
#include "SVGColor.h"
#include "SVGDrawPaintServer.h"
#include "SVGGradient.h"
#include "SVGHrefChain.h"
#include "SVGRGBAQuad.h"
#include "SVGRectangle.h"
#include "SVGReferenceAtoms.h"
#include "UDirectory.h"
#include "XPAtom.h"

namespace {

const int kAtomLinearGradient = 338;
const int kSkipSubtree = 2;

// The filter for the href chain; the static_cast in getInheritedValues relies on it.
bool isGradient(const SVGElementImpl& element)
{
    return dynamic_cast<const SVGGradientElementImpl*>(&element) != nullptr;
}

// The stored value is read as an int32_t, so pass atoms of keyword traits alone. A trait without a
// value gives 0.
int32_t keywordValue(const SVGElementImpl& element, int atom)
{
    const void* value =
        element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    return value ? *static_cast<const int32_t*>(value) : 0;
}

} // namespace

SVGGradientElementImpl::SVGGradientElementImpl(const SVGElementArguments& arguments)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
{
    setFlags(kNonRendering);
    setAndParseAllowedPresentationAttributes(0x41);
}

// The copy takes the matrix but not the ramp: the destructor deletes m_stops, so two elements
// sharing one would free it twice.
SVGGradientElementImpl::SVGGradientElementImpl(const SVGGradientElementImpl& other)
    : SVGElementImpl(other), m_gradientMatrix(other.m_gradientMatrix)
{
}

SVGGradientElementImpl::~SVGGradientElementImpl()
{
    delete m_stops;
}

int SVGGradientElementImpl::getClass() const
{
    return isLocalNameEqual(XPAtom::atom(kAtomLinearGradient)) ? 84 : 85;
}

int32_t SVGGradientElementImpl::getGradientUnits() const
{
    return keywordValue(*this, kRefAtomGradientUnits);
}

int32_t SVGGradientElementImpl::getSpreadMethod() const
{
    return keywordValue(*this, kRefAtomSpreadMethod);
}

// Null when the element has no transform of its own, which tells getInheritedValues to go on
// looking along the chain.
const SVGMatrix* SVGGradientElementImpl::getGradientTransform() const
{
    return static_cast<const SVGMatrix*>(
        getTraitList().getTraitValuePtr(kAnimatedValues, kRefAtomGradientTransform, false));
}

// The ramp stays owned by this element, and a pointer to it is good until the next rebuild. The
// link is used just when a rebuild is due.
SVGGradient* SVGGradientElementImpl::getSVGGradient(const CParentLink* link)
{
    if (m_stopsDirty)
        resetGradientStops(link);
    return m_stops;
}

// Works in two passes, because the ramp is allocated at its final size: the first counts the stop
// children up to kMaxStops, the second fills the ramp in document order.
void SVGGradientElementImpl::resetGradientStops(const CParentLink* link)
{
    delete m_stops;
    m_stops = nullptr;
    // Cleared before the early returns, so a gradient without usable stops is not scanned again
    // until something marks it dirty.
    m_stopsDirty = false;
    short count = 0;
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        if (dynamic_cast<SVGGradientStopElementImpl*>(child) && count < SVGGradient::kMaxStops)
            ++count;
    }
    if (count == 0)
        return;
    SVGGradient* stops = new SVGGradient(count);
    // The stops inherit from this gradient, then along the caller's link.
    const CParentLink stopLink{this, nullptr, link};
    short index = 0;
    float previous = 0;
    for (XPNode* child = getXPFirstChild(); child && index < count;
         child = child->getXPNextSibling()) {
        auto* stop = dynamic_cast<SVGGradientStopElementImpl*>(child);
        if (!stop)
            continue;
        // Offsets 0.2, 0.6, 0.4, 1.5 are stored as 0.2, 0.6, 0.6, 1. The negated comparison also
        // catches a NaN, and since previous starts at 0, a negative first offset becomes 0.
        float offset = stop->getOffset();
        // Offsets never go back, and stay within the ramp.
        if (!(offset >= previous))
            offset = previous;
        if (offset > 1)
            offset = 1;
        SVGColor color;
        if (const SVGColor* computed = stop->getStopColor(&stopLink))
            color = *computed;
        // A colour that refers to the current colour is resolved here, while the link is at hand,
        // because the ramp stores plain colours. Without a current colour the stop turns black.
        if (color.hasCurrent()) {
            const SVGRGBAQuad* current = stop->getColor(&stopLink);
            color = current ? SVGColor(current->r, current->g, current->b) : SVGColor(0.0f, 0.0f, 0.0f);
        }
        if (stops->setColorStop(index, offset, color, stop->getStopOpacity(&stopLink)))
            ++index;
        previous = offset;
    }
    // A refused stop does not advance index, so the ramp may end up short. It is then dropped
    // whole rather than kept with unfilled entries, and m_stops stays null.
    if (index != count) {
        delete stops;
        return;
    }
    m_stops = stops;
}

// Walks from this gradient along its references, nearest first, and lets the first gradient that
// specifies a value settle it. Each value is settled separately, so the stops may come from one
// gradient and the transform from another.
void SVGGradientElementImpl::getInheritedValues(const CParentLink* link,
                                                ChainValues& values) const
{
    int lengthCount = 0;
    const int* atoms = lengthAtoms(lengthCount);
    bool matrixFound = false;
    bool first = true;
    for (SVGHrefChain chain(this, &isGradient); chain.current(); chain.advance()) {
        auto* gradient =
            const_cast<SVGGradientElementImpl*>(static_cast<const SVGGradientElementImpl*>(
                chain.current()));
        // A gradient without a ramp returns null, so the search for stops moves on to the next in
        // the chain. The caller's link belongs to this element and is not passed to the referenced
        // ones.
        if (!values.stops)
            values.stops = gradient->getSVGGradient(first ? link : nullptr);
        if (!matrixFound) {
            if (const SVGMatrix* transform = gradient->getGradientTransform()) {
                values.matrix = *transform;
                matrixFound = true;
            }
        }
        if (values.units == kUnitsUnspecified)
            values.units = gradient->getGradientUnits();
        if (values.spread == kSpreadUnspecified)
            values.spread = gradient->getSpreadMethod();
        // The atoms are those of this gradient's type, so a gradient of the other type can pass on
        // stops, units, spread and transform but no lengths.
        if (gradient->getGradientType() == getGradientType()) {
            for (int i = 0; i < lengthCount; ++i) {
                // A length still marked as default may be replaced by one further along; an
                // explicit one stays.
                if (!values.lengths[i].isDefault)
                    continue;
                if (const void* own = gradient->getTraitList().getTraitValueOrDefault(
                        kAnimatedValues, atoms[i], false))
                    values.lengths[i] = *static_cast<const SVGLength*>(own);
            }
        }
        first = false;
    }
    // The fallbacks wait until the chain is exhausted. Set any earlier, they would look like
    // specified values and hide what a referenced gradient says.
    if (values.units == kUnitsUnspecified)
        values.units = kObjectBoundingBox;
    if (values.spread == kSpreadUnspecified)
        values.spread = kPad;
    completeLengths(values);
}

// Fills lengths with plain numbers and leaves the matching matrix in m_gradientMatrix. That member
// is overwritten for each painted element, so it has to be used before the next call; it has
// changed even when the answer is false.
bool SVGGradientElementImpl::resolveLengths(SVGPort* port, const SVGElementImpl& painted,
                                            const ChainValues& values, float lengths[])
{
    int count = 0;
    lengthAtoms(count);
    m_gradientMatrix = values.matrix;
    if (values.units == kObjectBoundingBox) {
        // In bounding-box units a plain 0.5 and 50% both give 0.5. Other units take boxDefault,
        // which is handed the array as filled so far, so the ascending order matters.
        for (int i = 0; i < count; ++i) {
            const SVGLength& length = values.lengths[i];
            if (length.unit == kSVGLengthUserUnits)
                lengths[i] = length.value;
            else if (length.unit == kSVGLengthPercentage)
                lengths[i] = length.value * 0.01f;
            else
                lengths[i] = boxDefault(i, lengths);
        }
        SVGRectangle box{0, 0, 0, 0};
        if (!painted.getUserSpaceUnclippedBBox(port, box, kAnimatedValues))
            return false;
        // A box without width or height keeps the gradient's own scale
        // along that axis.
        const SVGMatrix boxMatrix{box.width != 0 ? box.width : 1.0f, 0, 0,
                                  box.height != 0 ? box.height : 1.0f, box.x, box.y};
        // The box matrix maps the unit square onto the painted box: for a box at (10, 20) sized
        // 200 by 100, the point (0.5, 0.5) lands on (110, 70).
        m_gradientMatrix.concatRight(boxMatrix);
        return true;
    }
    const CParentLink* link = port->getCSSPropertyInheritParentLink();
    // The painted element does the conversion, not the gradient, so relative lengths follow the
    // place where the paint is used.
    for (int i = 0; i < count; ++i)
        lengths[i] = painted.convertSVGLength(port, link, values.lengths[i], lengthType(i));
    return true;
}

// Returns false when there is no port, no stops, no box to measure or no usable geometry; nothing
// has been set on the port by this function in those cases.
bool SVGGradientElementImpl::installGradient(const SVGElementImpl& painted, SVGPort* port,
                                             bool fill)
{
    if (!port)
        return false;
    if (painted.InstallCachedPaintServer(port, fill))
        return true;
    ChainValues values;
    getInheritedValues(nullptr, values);
    const SVGColorInterpolation interpolation = getColorInterpolation(nullptr);
    if (!values.stops || values.stops->getCount() <= 0)
        return false;
    float lengths[kMaxLengths] = {};
    float geometry[6] = {};
    bool collapsed = false;
    if (!resolveLengths(port, painted, values, lengths)
        || !computeGeometry(lengths, geometry, collapsed))
        return false;

    SVGCache* cache = painted.getSVGCache();
    const auto type = static_cast<SVGGradientType>(getGradientType());
    const auto spread = static_cast<SVGSpreadMethod>(values.spread);
    SVGCacheKey key = SVGCacheKey::kNone;
    // With stops red at 0 and blue at 1, a collapsed gradient paints plain blue, through a
    // one-stop ramp.
    if (collapsed) {
        // The area takes the colour and opacity of the last stop.
        SVGGradient last(1);
        float offset = 0;
        float opacity = 1;
        SVGColor color;
        values.stops->getColorStop(short(values.stops->getCount() - 1), &offset, color, &opacity);
        last.setColorStop(0, 1, color, opacity);
        key = port->SetGradient(type, spread, &last, interpolation, &m_gradientMatrix, geometry[0],
                                geometry[1], geometry[2], geometry[3], geometry[4], geometry[5],
                                cache);
    } else {
        key = port->SetGradient(type, spread, values.stops, interpolation, &m_gradientMatrix,
                                geometry[0], geometry[1], geometry[2], geometry[3], geometry[4],
                                geometry[5], cache);
    }
    // Recorded against the painted element, because the matrix and lengths were worked out for it
    // and another user of this gradient may need different ones.
    SVGDrawPaintServer::recordInstalledPaint(painted, key, port, fill);
    return true;
}

// An import port gets the element's own lengths, units and spread, without values from referenced
// gradients, since installGradient's chain walk is not used here.
void SVGGradientElementImpl::draw(SVGPort* port, ValuesBlockSelector block)
{
    if (port->isImport()) {
        int count = 0;
        const int* atoms = lengthAtoms(count);
        float lengths[kMaxLengths] = {};
        const CParentLink* link = port->getCSSPropertyInheritParentLink();
        for (int i = 0; i < count; ++i)
            lengths[i] = getSVGLengthTrait(port, link, atoms[i], false, lengthType(i));
        const SVGMatrix* transform = getGradientTransform();
        // When the port asks to skip the subtree, neither the children are drawn nor endImport
        // called.
        if (beginImport(port, getGradientUnits(), lengths,
                        transform ? *transform : SVGMatrix::identity, getSpreadMethod())
            != kSkipSubtree) {
            const SVGInt16Rect clip = port->getClipRectInOriginalDeviceCoords();
            DrawUtils::groupDraw(port, block, this, &clip);
            endImport(port);
        }
    }
    resetBranchIfChanged(port);
}

void SVGGradientElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    const bool wasChanged = elementChanged();
    baseSetElementChanged(changed);
    if (changed)
        m_stopsDirty = true;
    // The parent hears of the first change alone; repeated changes before a reset still dirty the
    // ramp but send no further notice. The area is empty, as the gradient itself covers none.
    if (changed && notifyParent && !wasChanged)
        childElementChanged(SVGInt16Rect::emptyRect);
}

void SVGGradientElementImpl::childElementChanged(const SVGInt16Rect& area)
{
    m_stopsDirty = true;
    SVGElementImpl::childElementChanged(area);
}

void SVGGradientElementImpl::stopInserted()
{
    // Counts first, so the stop numbered kMaxStops is still accepted and the next one makes the
    // document refuse.
    if (++m_stopsInDocument <= SVGGradient::kMaxStops)
        return;
    if (SVGDocument* document = getSVGOwnerDocument())
        document->refuseWhileParsing(SVGDocument::kParseErrorTooManyGradientStops);
}

// Stops.

SVGGradientStopElementImpl::SVGGradientStopElementImpl(const SVGElementArguments& arguments)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
{
    setAndParseAllowedPresentationAttributes(0x41);
}

// The raw value, 0 when absent. Clamping and ordering happen in resetGradientStops, so an import
// port sees the offset as given.
float SVGGradientStopElementImpl::getOffset() const
{
    const void* value =
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kRefAtomOffset, false);
    return value ? *static_cast<const float*>(value) : 0.0f;
}

void SVGGradientStopElementImpl::draw(SVGPort* port, ValuesBlockSelector)
{
    if (port->isImport()) {
        const CParentLink* link = port->getCSSPropertyInheritParentLink();
        const SVGColor* color = getStopColor(link);
        port->beginGradientStopElement(this, getOffset(), color ? *color : SVGColor(),
                                       getStopOpacity(link));
        port->endGradientStopElement();
    }
    resetBranchIfChanged(port);
}

void SVGGradientStopElementImpl::OnInsertionInDocument()
{
    SVGElementImpl::OnInsertionInDocument();
    if (auto* gradient = dynamic_cast<SVGGradientElementImpl*>(getParentSVGElementImpl()))
        gradient->stopInserted();
}

// Mirrors insertion: the gradient is told before the base class handles the removal. A stop whose
// parent is not a gradient is not counted either way.
void SVGGradientStopElementImpl::OnRemovalFromDocument()
{
    if (auto* gradient = dynamic_cast<SVGGradientElementImpl*>(getParentSVGElementImpl()))
        gradient->stopRemoved();
    SVGElementImpl::OnRemovalFromDocument();
}

void SVGGradientStopElementImpl::setElementChanged(bool changed, bool notifyParent)
{
    // Marks the parent's ramp directly, so it is rebuilt even when notifyParent is false.
    if (changed) {
        if (auto* gradient = dynamic_cast<SVGGradientElementImpl*>(getParentSVGElementImpl()))
            gradient->markStopsDirty();
    }
    setSimpleElementChanged(changed, notifyParent);
}
