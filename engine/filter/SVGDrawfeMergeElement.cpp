/*
 * Lays the pictures of several inputs over each other and hands on the buffer of the first one.
 * All methods that deal with the inputs go through forEachInput, so counting, region and channel
 * requests, and drawing see the same inputs in the same order. The references that
 * incReferenceCount places are used up one by one by the getNodeOutput calls of generateOutput, so
 * counting has to come before drawing.
 */
#include "SVGDrawfeMergeElement.h"

#include <cfloat>

#include "FilterPixelArea.h"
#include "SVGDrawFilterElement.h"
#include "SVGDrawfeCompositeElement.h"
#include "SVGfeMergeNodeElementImpl.h"

namespace {

// color-interpolation-filters.
const unsigned long kMergePresentationGroups = 16;

// Sums of float extents may pass the float range.
float toFloat(double value)
{
    // Converting a double beyond the float range is undefined in C++, hence the limits before the
    // cast.
    return float(value > FLT_MAX ? FLT_MAX : value < -FLT_MAX ? -FLT_MAX : value);
}

} // namespace

SVGDrawfeMergeElement::SVGDrawfeMergeElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeElement(arguments, kMergePresentationGroups, true, 0)
{
}

// The function returns true to go on and false to end the walk early, which generateOutput does on
// a failure.
template <class Function>
void SVGDrawfeMergeElement::forEachInput(Function function) const
{
    for (XPNode* child = getXPFirstChild(); child; child = child->getXPNextSibling()) {
        const auto* node = dynamic_cast<const SVGfeMergeNodeElementImpl*>(child);
        if (!node)
            continue;
        if (SVGDrawfeNode* input = findNamedNode(node->getIn())) {
            if (!function(*input))
                return;
        }
    }
}

unsigned char* SVGDrawfeMergeElement::generateOutput()
{
    CFilterMemory* memory = pool();
    if (!memory)
        return nullptr;
    const FilterPixelArea area(*this);
    unsigned char* result = nullptr;
    bool failed = false;
    forEachInput([&](SVGDrawfeNode& input) {
        int alphaOnly = 0;
        unsigned char* pixels =
            input.getNodeOutput(true, getLinearRGB(), getPassRect(), alphaOnly);
        // One input without pixels fails the whole merge. The walk ends here, and the buffer
        // gathered so far is released below.
        if (!pixels) {
            failed = true;
            return false;
        }
        // The first input's buffer becomes the result. Its outside is cleared once here, because
        // the later composites are limited to the area.
        if (!result) {
            result = pixels;
            if (!planning())
                clearExteriorRegion(result, area.x1, area.y1, area.x2, area.y2);
            return true;
        }
        // A planning run makes the same requests and releases but leaves the pixels alone.
        if (!planning())
            SVGDrawfeCompositeElement::compositeImages(SVGDrawfeCompositeElement::kOver,
                                                       getPassRect(), pixels, result, area.x1,
                                                       area.y1, area.x2, area.y2, 0, 0, 0, 0);
        // Each later buffer goes back to the pool at once, so the merge holds at most two at a
        // time, however many inputs there are.
        memory->deleteMem(pixels);
        return true;
    });
    if (failed && result) {
        memory->deleteMem(result);
        result = nullptr;
    }
    return result;
}

void SVGDrawfeMergeElement::calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                                 const SVGInt32Rect& requested)
{
    forEachInput([&](SVGDrawfeNode& input) {
        // The composite reads each input at the pixel it writes, without an offset, so the request
        // is passed on unwidened.
        input.requestRegion(requested);
        return true;
    });
}

bool SVGDrawfeMergeElement::incReferenceCount(bool premultiplied)
{
    const bool first = SVGDrawfeNodeElement::incReferenceCount(premultiplied);
    if (first) {
        forEachInput([&](SVGDrawfeNode& input) {
            // The form counted has to be the form generateOutput asks for, otherwise the input
            // would count consumers that never come.
            input.incReferenceCount(isPremultiplied());
            return true;
        });
    }
    return first;
}

void SVGDrawfeMergeElement::setChannelReferences(int mask)
{
    if (!addChannelReferences(mask))
        return;
    // "Over" weighs the lower picture by the upper one's alpha, so alpha is read even when just a
    // colour is wanted.
    const int read = getChannelReferences() | kAlpha;
    forEachInput([&](SVGDrawfeNode& input) {
        input.setChannelReferences(read);
        return true;
    });
}

void SVGDrawfeMergeElement::collectInputs(std::vector<SVGDrawfeNode*>& inputs) const
{
    forEachInput([&](SVGDrawfeNode& input) {
        inputs.push_back(&input);
        return true;
    });
}

uint64_t SVGDrawfeMergeElement::kernelSize() const
{
    // One composite over the pass for each input after the first.
    uint64_t inputs = 0;
    forEachInput([&](SVGDrawfeNode&) {
        ++inputs;
        return true;
    });
    // Without any input the size is still 1, not 0.
    return inputs > 1 ? inputs : 1;
}

void SVGDrawfeMergeElement::calculateSubRegion(SVGPort* port)
{
    if (subRegionComputed())
        return;
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    forEachInput([&](SVGDrawfeNode& input) {
        // The input's own subregion has to be settled before it can be read.
        input.calculateSubRegion(port);
        float x, y, w, h;
        input.getSubRegion(x, y, w, h);
        // The first input sets the sides instead of being compared with the starting zeros. Spans
        // 30 to 70 and 10 to 20 give left 10, right 70 and so a width of 60.
        if (!any || x < left)
            left = x;
        if (!any || y < top)
            top = y;
        if (!any || double(x) + w > right)
            right = double(x) + w;
        if (!any || double(y) + h > bottom)
            bottom = double(y) + h;
        any = true;
        return true;
    });
    if (any)
        setSubRegion(toFloat(left), toFloat(top), toFloat(right - left), toFloat(bottom - top));
    else
        useFilterRegion();
    // Comes last, so that attributes on the element override the union just set.
    getExplicitSubRegion(port);
}
