// The element base's geometry: lengths in user units, the font size, the
// element's own transform and its script-visible bounding box.
#include "SVGElementImpl.h"

#include <algorithm>
#include <memory>

#include "CParentLink.h"
#include "CParentLinkPath.h"
#include "SVGDrawDocument.h"
#include "CTraitContainer.h"
#include "SVGContext.h"
#include "SVGDrawingOperations.h"
#include "SVGLength.h"
#include "SVGMatrix.h"
#include "SVGRectangle.h"
#include "SVGScriptableMatrix.h"
#include "SVGScriptableRect.h"
#include "TraitAtoms.h"
#include "XPStringUtils.h"

namespace {

// Pixels per inch when no host says otherwise.
const float kDefaultResolution = 90;
// The font size in user units when nothing sets one.
const double kDefaultFontSize = 12;

// One step up the inheritance chain: along the use-instance links while
// there are any, else to the parent SVG element.
void stepToParent(const SVGTraitElement*& element, const CParentLink*& link)
{
    // The element is taken from the link before the link advances. Once the links run out, the
    // walk goes on through the tree from the last link's parent.
    if (link) {
        element = link->parent;
        link = link->next;
    } else {
        element = element->getParentTraitElement();
    }
}

// Inheritance is tested on the same animated block that the size is later read from, so the two
// answers agree.
const SVGElementValues* animatedValuesOf(const SVGTraitElement* element)
{
    return element->getTraitList().getValuesBlock(kAnimatedValues);
}

} // namespace

// Absolute and percentage lengths first become a count in userUnits, which the last lines scale by
// the port's pixel size. The em, ex and default cases return early because their results are
// already in user units.
float SVGElementImpl::convertSVGLengthUnits(SVGPort* port, const CParentLink* link,
                                            const SVGLength& length,
                                            SVGPort::LengthType type) const
{
    const SVGContext* context = getSVGContext();
    // The document's context supplies the resolution. An element without an SVG document, or a
    // document without a context, falls back to 90.
    const double resolution = context ? context->getResolution() : kDefaultResolution;
    const double value = length.value;
    double userUnits;
    switch (length.unit) {
    case kSVGLengthPercentage: {
        double viewport = 0;
        if (port) {
            // The axis picks the reference length: 50% of a horizontal length on a viewport 200
            // wide gives 100 before pixel scaling. Any type other than horizontal or vertical uses
            // the viewport's overall length.
            viewport = type == SVGPort::kLengthHorizontal ? port->getViewportWidth()
                       : type == SVGPort::kLengthVertical ? port->getViewportHeight()
                                                          : port->getViewportLength();
        }
        userUnits = value * 0.01 * viewport;
        break;
    }
    case kSVGLengthEms:
        // The font size comes back in user units, so scaling it by the pixel size again would
        // count that factor twice.
        return XPStringUtils::narrowToFloat(value * getFontSizeInUserUnits(port, link));
    case kSVGLengthExs:
        // An ex is taken as half an em: 2ex at a font size of 12 gives 12.
        return XPStringUtils::narrowToFloat(value * getFontSizeInUserUnits(port, link) * 0.5);
    case kSVGLengthPx:
        userUnits = value;
        break;
    case kSVGLengthCm:
        // The factor is inches per centimetre, so 2.54cm at 90 pixels per inch gives about 90. The
        // other absolute units work the same way, 72pt also giving about 90.
        userUnits = value * resolution * 0.39370078;
        break;
    case kSVGLengthMm:
        userUnits = value * resolution * 0.03937008;
        break;
    case kSVGLengthIn:
        userUnits = value * resolution;
        break;
    case kSVGLengthPt:
        userUnits = value * resolution * 0.013888889;
        break;
    case kSVGLengthPc:
        userUnits = value * resolution * 0.16666667;
        break;
    default:
        // Plain user units end here, as does any unit code not listed above, and the number passes
        // through untouched.
        return length.value;
    }
    const double pixel = port ? port->getPixelInUserUnits(type) : 1.0;
    return XPStringUtils::narrowToFloat(userUnits * pixel);
}

float SVGElementImpl::getFontSizeInUserUnits(SVGPort* port, const CParentLink* link) const
{
    // Without a registered font-size trait the loop is skipped and the default size is returned.
    const CTraitContainer* fontSize = CTraitContainer::m_pGlobalTraitContainers[kTraitAtomFontSize];
    double factor = 1;
    const SVGTraitElement* current = this;
    // A loop, not a call per level: relative sizes may nest very deeply.
    while (current && fontSize) {
        // Elements that merely inherit the size contribute no factor, so they are passed over
        // before any value is read.
        while (current && fontSize->isInherited(animatedValuesOf(current)))
            stepToParent(current, link);
        // The climb ran past the root: the factor gathered so far applies to the default size, so
        // a lone 2em gives 24.
        if (!current)
            break;
        const CTraitList& values = current->getTraitList();
        const auto* size = static_cast<const SVGLength*>(
            values.getTraitValueOrDefault(kAnimatedValues, kTraitAtomFontSize, true));
        if (!size)
            break;
        switch (size->unit) {
        case kSVGLengthUserUnits:
            return XPStringUtils::narrowToFloat(factor * size->value);
        case kSVGLengthPercentage:
            factor *= size->value / 100.0;
            stepToParent(current, link);
            break;
        case kSVGLengthEms:
        case kSVGLengthExs:
            factor *= size->value;
            stepToParent(current, link);
            break;
        default: {
            // The scaling is done on a copy, since the stored length belongs to the element's
            // values and must stay as it is.
            SVGLength scaled = *size;
            scaled.value = XPStringUtils::narrowToFloat(factor * size->value);
            const auto* owner = dynamic_cast<const SVGElementImpl*>(current);
            // The unit can't be em, ex or percent here, so the conversion doesn't call back into
            // this method and the recursion ends after one step. The element holding the size
            // converts it with its own document's resolution.
            return (owner ? owner : this)
                ->convertSVGLengthUnits(port, link, scaled, SVGPort::kLengthDiagonal);
        }
        }
    }
    return XPStringUtils::narrowToFloat(factor * kDefaultFontSize);
}

const SVGMatrix* SVGElementImpl::getTransform(ValuesBlockSelector block) const
{
    if (!getTraitList().hasTrait(kTraitAtomTransform, false))
        return nullptr;
    return static_cast<const SVGMatrix*>(
        getTraitList().getTraitValueOrDefault(block, kTraitAtomTransform, false));
}

const SVGMatrix* SVGElementImpl::getTransform() const
{
    // This form reads the base block, so an animated transform doesn't show through it;
    // moveDownTheTree and moveUpTheTree read the animated block instead.
    return getTransform(kBaseValues);
}

void SVGElementImpl::setTransform(const SVGMatrix* matrix, ValuesBlockSelector block)
{
    setTraitValueOpaque(block, kTraitAtomTransform, false, matrix);
}

bool SVGElementImpl::setTraitValueOpaque(ValuesBlockSelector block, int atom, bool isCSS,
                                         const void* value)
{
    const CTraitContainer* container = getTraitList().getTraitContainer(atom, isCSS);
    // An element type without this trait stores nothing. The element is marked only when the
    // container reports a change, and the returned false says nothing about whether one happened.
    if (container && container->setValueOpaque(this, block, value))
        setElementChanged(true, true);
    return false;
}

// All four corners are mapped because a rotation or skew can make any of them the outermost. With
// a quarter turn (a=0, b=1, c=-1, d=0), the corners 0,0 and 10,20 give x -20, y 0, width 20 and
// height 10.
void SVGElementImpl::transformBBox(const SVGMatrix& m, float x0, float y0, float x1, float y1,
                                   SVGRectangle& out)
{
    const double xs[4] = {x0, x0, x1, x1};
    const double ys[4] = {y0, y1, y0, y1};
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const double x = m.a * xs[i] + m.c * ys[i] + m.e;
        const double y = m.b * xs[i] + m.d * ys[i] + m.f;
        // The first corner seeds the bounds; starting from the zeros would wrongly pull the origin
        // into every box.
        if (i == 0) {
            left = right = x;
            top = bottom = y;
            continue;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    out.x = XPStringUtils::narrowToFloat(left);
    out.y = XPStringUtils::narrowToFloat(top);
    // The differences are taken in double and narrowed last, so large coordinates don't lose a
    // small width to rounding.
    out.width = XPStringUtils::narrowToFloat(right - left);
    out.height = XPStringUtils::narrowToFloat(bottom - top);
}

SVGScriptableMatrix* SVGElementImpl::getCTM() const
{
    // Ancestor transforms are not multiplied in.
    const SVGMatrix* transform = getTransform();
    return new SVGScriptableMatrix(transform ? *transform : SVGMatrix::identity);
}

SVGScriptableRect* SVGElementImpl::getBBox() const
{
    SVGRectangle box{0, 0, 0, 0};
    const SVGDrawingOperations* operations = SVGDrawingOperations::installed();
    // Without installed drawing operations, or when no port can be made, the zero box is what the
    // script gets.
    std::unique_ptr<SVGPort> port(operations ? operations->newMeasuringPort() : nullptr);
    if (port) {
        // A query of its own: use instances and referenced content are
        // counted afresh.
        if (auto* document = dynamic_cast<SVGDrawDocument*>(getXPOwnerDocument()))
            document->resetExpansionBudgets();
        // The path is used only for what its construction and destruction do. Being declared after
        // the port, it is destroyed before the port it was given.
        CParentLinkPath path(port.get(), const_cast<SVGElementImpl*>(this), nullptr);
        // Measuring uses base values, as getCTM does. The test that follows is written as a
        // negated comparison so that a NaN extent is rejected along with a negative one.
        const bool measured = getUserSpaceUnclippedBBox(port.get(), box, kBaseValues);
        // Nothing to measure (an empty group, text not displayed) leaves the
        // drawing code's empty marker, whose huge extents mean nothing to
        // a script: it gets an empty box at the origin.
        if (!measured || !(box.width >= 0) || !(box.height >= 0))
            box = SVGRectangle{0, 0, 0, 0};
    }
    return new SVGScriptableRect(box);
}
