/*
 * Holds the values of a mask and draws its content, either into the port that renders the mask or,
 * through begin and end calls, into an exporting port. Both ways hand the children to the same
 * group drawing, limited by the port's clip in original device coordinates. The attribute getters
 * read animated traits and supply their own defaults. Bounds are gathered from the children on
 * request, and a change inside the content is passed on with an empty area, which stands for the
 * whole.
 */
#include "SVGDrawMaskElement.h"

#include "DrawUtils.h"
#include "SVGDrawDocument.h"
#include "PushedParentLink.h"
#include "SVGPort.h"
#include "SVGRectangle.h"

namespace {

// Every presentation attribute: the content inherits from the mask.
const unsigned long kAllPresentationGroups = 0x3fff;

// Keys into the trait list. The readers below cast the untyped value they find to the type they
// expect, so a key must belong to an attribute of that type.
const int kAtomHeight = 281;
const int kAtomMaskContentUnits = 364;
const int kAtomMaskUnits = 365;
const int kAtomWidth = 681;
const int kAtomX = 685;
const int kAtomY = 716;

// The fallback covers a missing trait only; a stored value other than the bounding box constant
// reads as user space.
SVGDrawMaskElement::Units unitsOf(const SVGElementImpl& element, int atom,
                                  SVGDrawMaskElement::Units fallback)
{
    const void* value =
        element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    if (!value)
        return fallback;
    return *static_cast<const int32_t*>(value) == SVGDrawMaskElement::kObjectBoundingBox
               ? SVGDrawMaskElement::kObjectBoundingBox
               : SVGDrawMaskElement::kUserSpaceOnUse;
}

SVGLength lengthOf(const SVGElementImpl& element, int atom, const SVGLength& fallback)
{
    const void* value =
        element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    return value ? *static_cast<const SVGLength*>(value) : fallback;
}

} // namespace

SVGDrawMaskElement::SVGDrawMaskElement(const SVGElementArguments& arguments)
    : SVGMaskElementBase(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                         arguments.document, arguments.traitList)
{
    setAndParseAllowedPresentationAttributes(kAllPresentationGroups);
    setFlags(kNonRendering);
}

XPNode* SVGDrawMaskElement::cloneNodeShallow() const
{
    return new SVGDrawMaskElement(*this);
}

SVGDrawMaskElement::Units SVGDrawMaskElement::getMaskUnits() const
{
    return unitsOf(*this, kAtomMaskUnits, kObjectBoundingBox);
}

SVGDrawMaskElement::Units SVGDrawMaskElement::getMaskContentUnits() const
{
    return unitsOf(*this, kAtomMaskContentUnits, kUserSpaceOnUse);
}

SVGLength SVGDrawMaskElement::getMaskRegionX() const
{
    // The defaults of the four region getters work together: starting at -10% with a size of 120%
    // leaves a margin of 10% on each side. For a bounding box from 50 to 250, that is 30 to 270.
    return lengthOf(*this, kAtomX, SVGLength{-10, kSVGLengthPercentage});
}

SVGLength SVGDrawMaskElement::getMaskRegionY() const
{
    return lengthOf(*this, kAtomY, SVGLength{-10, kSVGLengthPercentage});
}

SVGLength SVGDrawMaskElement::getMaskRegionWidth() const
{
    return lengthOf(*this, kAtomWidth, SVGLength{120, kSVGLengthPercentage});
}

SVGLength SVGDrawMaskElement::getMaskRegionHeight() const
{
    return lengthOf(*this, kAtomHeight, SVGLength{120, kSVGLengthPercentage});
}

// Needs a port, as it is used without a test.
void SVGDrawMaskElement::mask(SVGPort* port, ValuesBlockSelector block)
{
    // Clears the changed mark before the content is drawn.
    setElementChanged(false, true);
    const SVGInt16Rect clip = port->getClipRectInOriginalDeviceCoords();
    DrawUtils::groupDraw(port, block, this, &clip);
}

void SVGDrawMaskElement::draw(SVGPort* port, ValuesBlockSelector block)
{
    if (!port || !port->isImport())
        return;
    // Plain numbers skip the conversion, being user units already.
    const auto user = [&](const SVGLength& length, SVGPort::LengthType type) {
        return length.unit == kSVGLengthUserUnits ? length.value
                                                  : convertSVGLength(port, nullptr, length, type);
    };
    const int answer = port->beginMaskElement(
        this, static_cast<SVGMaskUnits>(getMaskUnits()),
        static_cast<SVGMaskUnits>(getMaskContentUnits()),
        user(getMaskRegionX(), SVGPort::kLengthHorizontal),
        user(getMaskRegionY(), SVGPort::kLengthVertical),
        user(getMaskRegionWidth(), SVGPort::kLengthHorizontal),
        user(getMaskRegionHeight(), SVGPort::kLengthVertical));
    // An answer of 2 skips both the content and the closing call; with any other answer the two
    // calls enclose the content.
    if (answer != 2) {
        const SVGInt16Rect clip = port->getClipRectInOriginalDeviceCoords();
        DrawUtils::groupDraw(port, block, this, &clip);
        port->endMaskElement();
    }
    // Runs whatever the port answered, so the changed marks do not outlast an export that skipped
    // the content.
    resetBranchIfChanged(port);
}

bool SVGDrawMaskElement::getUserSpaceUnclippedBBox(SVGPort* port, SVGRectangle& box,
                                                   ValuesBlockSelector block) const
{
    // Starting from the empty box makes the result the union of the children's boxes. A mask
    // without enabled children, or a call without a port, reports the empty box and still returns
    // true.
    box = SVGRectangle::emptyRect;
    if (!port)
        return true;
    auto* self = const_cast<SVGDrawMaskElement*>(this);
    // The link stays in place until the function returns, so that the children are measured as
    // content of this mask. It takes a non-const element, hence the cast above.
    PushedParentLink pushed(*port, self);
    for (XPNode* node = getXPFirstChild(); node; node = node->getXPNextSibling()) {
        SVGElementImpl* child = toSVGElementImpl(node);
        if (child && !child->elementIsDisabled())
            DrawUtils::ExpandBBoxForContainerUserSpaceBBox(child, child, port, box, block);
    }
    return true;
}

void SVGDrawMaskElement::childElementChanged(const SVGInt16Rect&)
{
    // Whatever changed inside, each user is redrawn whole.
    SVGElementImpl::childElementChanged(SVGInt16Rect::emptyRect);
}

void SVGDrawMaskElement::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
}
