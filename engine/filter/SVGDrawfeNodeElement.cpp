/*
 * Connects filter primitives into a graph and passes a consumer's demands back through it. Inputs
 * are looked up by name among the earlier siblings at the moment of the call, so the links are not
 * stored, and they need the filter that insertion into the document binds. A node's first
 * reference counts one reference on its inputs, and these counts later decide who gets a copy of a
 * buffer and who gets the buffer itself. Subregions are resolved inputs first: a default from the
 * inputs or the filter region, then the sides given by attributes on top.
 */
#include "SVGDrawfeNodeElement.h"

#include <cmath>

#include "CFilterMemory.h"
#include "FilterNumbers.h"
#include "SVGDrawDocument.h"
#include "SVGDrawFilterElement.h"
#include "SVGFilterAtoms.h"
#include "SVGLength.h"
#include "XPAtom.h"

namespace {

// Null for a length that is absent or merely the default, so that callers can leave that side of
// the subregion as it was. The cast is unchecked: the atom must name a trait that holds an
// SVGLength.
const SVGLength* specifiedLength(const SVGElementImpl& element, int atom)
{
    const auto* length = static_cast<const SVGLength*>(
        element.getTraitList().getTraitValuePtr(kAnimatedValues, atom, false));
    return length && !length->isDefault ? length : nullptr;
}

} // namespace

SVGDrawfeNodeElement::SVGDrawfeNodeElement(const SVGElementArguments& arguments,
                                           unsigned long presentationMask, bool premultiplied,
                                           int alphaOnly)
    : SVGElementImpl(arguments.name, arguments.prefix, arguments.ns, arguments.attributes,
                     arguments.document, arguments.traitList)
    , SVGDrawfeNode(premultiplied, alphaOnly)
{
    setAndParseAllowedPresentationAttributes(presentationMask);
    setFlags(kPrimitiveFlag);
}

SVGDrawfeNodeElement::SVGDrawfeNodeElement(const SVGDrawfeNodeElement& other)
    : SVGElementImpl(other), SVGDrawfeNode(other)
{
}

void SVGDrawfeNodeElement::OnInsertionInDocument()
{
    SVGElementImpl::OnInsertionInDocument();
    // A parent that is not a filter element gives null here, and the node then finds no inputs and
    // an empty pixel area.
    bindFilter(dynamic_cast<SVGDrawFilterElement*>(getXPParentNode()));
}

void SVGDrawfeNodeElement::OnRemovalFromDocument()
{
    bindFilter(nullptr);
    SVGElementImpl::OnRemovalFromDocument();
}

void SVGDrawfeNodeElement::setElementChanged(bool changed, bool notifyParent)
{
    setSimpleElementChanged(changed, notifyParent);
}

XPString SVGDrawfeNodeElement::stringAttribute(int atom) const
{
    const void* value = getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    return value ? *static_cast<const XPString*>(value) : XPString();
}

const SVGLength* SVGDrawfeNodeElement::getSubRegionX() const
{
    return specifiedLength(*this, kFilterAtomX);
}

const SVGLength* SVGDrawfeNodeElement::getSubRegionY() const
{
    return specifiedLength(*this, kFilterAtomY);
}

const SVGLength* SVGDrawfeNodeElement::getSubRegionWidth() const
{
    return specifiedLength(*this, kFilterAtomWidth);
}

const SVGLength* SVGDrawfeNodeElement::getSubRegionHeight() const
{
    return specifiedLength(*this, kFilterAtomHeight);
}

XPString SVGDrawfeNodeElement::getResultName() const
{
    return stringAttribute(kFilterAtomResult);
}

XPString SVGDrawfeNodeElement::getSourceName() const
{
    return stringAttribute(kFilterAtomIn);
}

XPString SVGDrawfeNodeElement::getSource2Name() const
{
    return stringAttribute(kFilterAtomIn2);
}

// The result is not cached, so every call walks the siblings again and follows changes of the
// tree.
SVGDrawfeNode* SVGDrawfeNodeElement::findNamedNode(const XPString& name) const
{
    SVGDrawFilterElement* filter = owningFilter();
    if (!filter)
        return nullptr;
    if (!name.empty()) {
        const int atom = XPAtom::stringID(name);
        if (atom != XPAtom::kNotAnAtom) {
            // Standard inputs are tried first, so a primitive whose result carries such a name
            // cannot hide one that the filter supplies.
            if (SVGDrawfeNode* input = filter->getStandardInput(atom))
                return input;
        }
    }
    SVGDrawfeNode* match = nullptr;
    // Stopping at this node keeps the graph free of cycles, which the recursive walks over inputs
    // rely on to end. Later matches overwrite earlier ones: with preceding results "a", "b", "a",
    // the name "a" gives the third primitive, and an empty name gives the nearest one.
    for (XPNode* child = filter->getXPFirstChild(); child && child != this;
         child = child->getXPNextSibling()) {
        SVGDrawfeNodeElement* primitive = SVGDrawFilterElement::toPrimitive(child);
        if (primitive && (name.empty() || primitive->getResultName() == name))
            match = primitive;
    }
    if (!match && name.empty())
        return filter->getStandardInput(kFilterAtomSourceGraphic);
    return match;
}

bool SVGDrawfeNodeElement::incReferenceCount(bool premultiplied)
{
    return SVGDrawfeNode::incReferenceCount(premultiplied);
}

void SVGDrawfeNodeElement::setChannelReferences(int mask)
{
    SVGDrawfeNode::setChannelReferences(mask & kAllChannels);
}

bool SVGDrawfeNodeElement::addChannelReferences(int mask)
{
    mask &= kAllChannels;
    const int before = getChannelReferences();
    if ((before | mask) == before)
        return false;
    // The qualified call bypasses virtual dispatch. The one-input override calls this method, so a
    // virtual call would recurse without end.
    SVGDrawfeNodeElement::setChannelReferences(mask);
    return true;
}

bool SVGDrawfeNodeElement::referencesBackgroundImage()
{
    SVGDrawFilterElement* filter = owningFilter();
    return filter && filter->graphReadsBackground(*this);
}

void SVGDrawfeNodeElement::useFilterRegion()
{
    SVGDrawFilterElement* filter = owningFilter();
    // Without a filter the region has zero width, which subRegionComputed still takes as computed,
    // since it tests for a width of at least 0.
    const SVGRectangle region = filter ? filter->getRegion() : SVGRectangle{0, 0, 0, 0};
    setSubRegion(region.x, region.y, region.width, region.height);
}

void SVGDrawfeNodeElement::calculateSubRegion(SVGPort* port)
{
    if (subRegionComputed())
        return;
    // The default must be set first, because getExplicitSubRegion reads the stored subregion and
    // replaces just the sides that are specified.
    useFilterRegion();
    getExplicitSubRegion(port);
}

void SVGDrawfeNodeElement::getExplicitSubRegion(SVGPort* port)
{
    SVGDrawFilterElement* filter = owningFilter();
    if (!filter)
        return;
    const SVGRectangle& region = filter->getRegion();
    const CParentLink* link = SVGPort::cssPropertyInheritParentLinkOf(port);
    float x, y, w, h;
    getSubRegion(x, y, w, h);
    // A percentage refers to the filter region, and positions add its origin while sizes pass 0.
    // With a region at x 10 and width 200, x="25%" gives 10 + 50 = 60 and width="25%" gives 50.
    // User units are taken as they stand, not relative to the region.
    auto resolve = [&](const SVGLength& length, float origin, float extent,
                       SVGPort::LengthType type) {
        if (length.unit == kSVGLengthPercentage)
            return origin + length.value * extent * 0.01f;
        if (length.unit == kSVGLengthUserUnits)
            return length.value;
        return convertSVGLengthUnits(port, link, length, type);
    };
    if (const SVGLength* width = getSubRegionWidth())
        w = resolve(*width, 0, region.width, SVGPort::kLengthHorizontal);
    if (const SVGLength* height = getSubRegionHeight())
        h = resolve(*height, 0, region.height, SVGPort::kLengthVertical);
    if (const SVGLength* left = getSubRegionX())
        x = resolve(*left, region.x, region.width, SVGPort::kLengthHorizontal);
    if (const SVGLength* top = getSubRegionY())
        y = resolve(*top, region.y, region.height, SVGPort::kLengthVertical);
    setSubRegion(x, y, w, h);
}

void SVGDrawfeNodeElement::getSubRegionPixelArea(int& x1, int& y1, int& x2, int& y2)
{
    // Unbound nodes report this empty area, for which clearExteriorRegion clears the whole buffer.
    x1 = y1 = x2 = y2 = 0;
    SVGDrawFilterElement* filter = owningFilter();
    if (!filter)
        return;
    const SVGRectangle& region = filter->getRegion();
    const double sx = filter->getScaleX();
    const double sy = filter->getScaleY();
    float x, y, w, h;
    getSubRegion(x, y, w, h);
    // A side that lies on or beyond the region's edge takes the buffer's edge directly, so scaling
    // and rounding cannot lose a border column or row. Inside, the near side is rounded down: with
    // region x 10, scale 2 and x 12.3, 2.3 * 2 = 4.6 gives column 4.
    x1 = x >= region.x ? saturatedInt32(std::floor((double(x) - region.x) * sx)) : 0;
    y1 = y >= region.y ? saturatedInt32(std::floor((double(y) - region.y) * sy)) : 0;
    x2 = double(x) + w >= double(region.x) + region.width
             ? passWidth()
             : saturatedInt32((double(x) + w - region.x) * sx);
    y2 = double(y) + h >= double(region.y) + region.height
             ? passHeight()
             : saturatedInt32((double(y) + h - region.y) * sy);
}

// --- One input --------------------------------------------------------------

bool SVGDrawfeNodeOneInputElement::incReferenceCount(bool premultiplied)
{
    const bool first = SVGDrawfeNodeElement::incReferenceCount(premultiplied);
    if (first) {
        // The input is counted once per consuming primitive, however many consumers this one has,
        // because its output is made once per pass. The form counted is this node's native one,
        // and generateOutput has to ask for the same form to use up that reference.
        if (SVGDrawfeNode* input = getInput())
            input->incReferenceCount(isPremultiplied());
    }
    return first;
}

void SVGDrawfeNodeOneInputElement::setChannelReferences(int mask)
{
    if (!addChannelReferences(mask))
        return;
    // Passes on the accumulated channels, not just the new mask: with alpha (1) known and red (2)
    // added, the input is told 3. A mask that adds nothing stops above, which keeps shared inputs
    // from being walked again and again.
    if (SVGDrawfeNode* input = getInput())
        input->setChannelReferences(getChannelReferences());
}

void SVGDrawfeNodeOneInputElement::collectInputs(std::vector<SVGDrawfeNode*>& inputs) const
{
    if (SVGDrawfeNode* input = getInput())
        inputs.push_back(input);
}

void SVGDrawfeNodeOneInputElement::calculateSubRegion(SVGPort* port)
{
    if (subRegionComputed())
        return;
    SVGDrawfeNode* input = getInput();
    if (input) {
        // The input's subregion must exist before it is read as the default. The check at the top
        // makes a node shared by several consumers resolve once.
        input->calculateSubRegion(port);
        float x, y, w, h;
        input->getSubRegion(x, y, w, h);
        setSubRegion(x, y, w, h);
    } else {
        useFilterRegion();
    }
    getExplicitSubRegion(port);
}

// --- Two inputs -------------------------------------------------------------

bool SVGDrawfeNodeTwoInputElement::incReferenceCount(bool premultiplied)
{
    const bool first = SVGDrawfeNodeOneInputElement::incReferenceCount(premultiplied);
    if (first) {
        // When "in" and "in2" name the same node it is counted twice, matching the two
        // getNodeOutput calls of getPremultipliedInputs. collectInputs, in contrast, lists such a
        // node once.
        if (SVGDrawfeNode* input2 = getInput2())
            input2->incReferenceCount(isPremultiplied());
    }
    return first;
}

void SVGDrawfeNodeTwoInputElement::collectInputs(std::vector<SVGDrawfeNode*>& inputs) const
{
    SVGDrawfeNodeOneInputElement::collectInputs(inputs);
    SVGDrawfeNode* input2 = getInput2();
    if (input2 && (inputs.empty() || inputs.back() != input2))
        inputs.push_back(input2);
}

void SVGDrawfeNodeTwoInputElement::calculateSubRegion(SVGPort* port)
{
    if (subRegionComputed())
        return;
    float x, y, w, h;
    if (SVGDrawfeNode* input = getInput()) {
        input->calculateSubRegion(port);
        input->getSubRegion(x, y, w, h);
    } else {
        useFilterRegion();
        getSubRegion(x, y, w, h);
    }
    if (SVGDrawfeNode* input2 = getInput2()) {
        input2->calculateSubRegion(port);
        float x2, y2, w2, h2;
        input2->getSubRegion(x2, y2, w2, h2);
        // Builds the union of both subregions. The far sides are compared first, while x and y
        // still hold the first input's origin; moving the origin afterwards widens by the same
        // amount, so the far side stays put. For x 10, width 20 and x2 5, w2 40: the width becomes
        // 45 - 10 = 35, then 40 with x at 5.
        if (x2 + w2 > x + w)
            w = x2 + w2 - x;
        if (y2 + h2 > y + h)
            h = y2 + h2 - y;
        if (x2 < x) {
            w += x - x2;
            x = x2;
        }
        if (y2 < y) {
            h += y - y2;
            y = y2;
        }
    }
    setSubRegion(x, y, w, h);
    getExplicitSubRegion(port);
}

void SVGDrawfeNodeTwoInputElement::calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                                        const SVGInt32Rect& requested)
{
    if (SVGDrawfeNode* input = getInput())
        input->requestRegion(requested);
    if (SVGDrawfeNode* input2 = getInput2())
        input2->requestRegion(requested);
}

bool SVGDrawfeNodeTwoInputElement::getPremultipliedInputs(unsigned char*& first,
                                                          unsigned char*& second)
{
    first = second = nullptr;
    SVGDrawfeNode* input = getInput();
    SVGDrawfeNode* input2 = getInput2();
    CFilterMemory* memory = pool();
    if (!input || !input2 || !memory)
        return false;
    int alphaOnly = 0;
    // Both requests are for premultiplied pixels, so the references match when the primitive's own
    // native form is premultiplied. On success the caller owns both buffers.
    first = input->getNodeOutput(true, getLinearRGB(), getPassRect(), alphaOnly);
    if (!first)
        return false;
    second = input2->getNodeOutput(true, getLinearRGB(), getPassRect(), alphaOnly);
    if (!second) {
        // The first buffer already belongs to this call, so it goes back to the pool before
        // failure is reported.
        memory->deleteMem(first);
        first = nullptr;
        return false;
    }
    return true;
}
