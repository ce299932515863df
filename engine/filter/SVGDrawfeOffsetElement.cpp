/*
 * Shifts the input's pixels inside the buffer the input hands over, so no second buffer is
 * requested here. The same device offset serves two steps: calculateInputRegion moves the
 * requested area back by it to tell the input what to supply, and generateOutput moves the pixels
 * forward by it. Uncovered pixels become transparent black, and what falls outside the primitive
 * subregion is cleared last.
 */
#include "SVGDrawfeOffsetElement.h"

#include <cmath>
#include <cstring>

#include "FilterNumbers.h"
#include "SVGDrawFilterElement.h"
#include "SVGLength.h"

namespace {

const unsigned long kColorInterpolationFiltersGroup = 16;
const int kAtomDx = 181;
const int kAtomDy = 182;

float lengthNumber(const SVGElementImpl& element, int atom)
{
    const void* value = element.getTraitList().getTraitValueOrDefault(kAnimatedValues, atom, false);
    return value ? static_cast<const SVGLength*>(value)->value : 0;
}

// value - shift in the 32-bit range.
int32_t movedBack(int32_t value, int32_t shift)
{
    // The difference of two 32-bit values may not fit in 32 bits, as with 2147483647 - (-1), so it
    // is formed in floating point and then limited.
    return saturatedInt32(static_cast<long double>(value) - shift);
}

} // namespace

SVGDrawfeOffsetElement::SVGDrawfeOffsetElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeOneInputElement(arguments, kColorInterpolationFiltersGroup, false, 0)
{
}

float SVGDrawfeOffsetElement::getDX() const
{
    return lengthNumber(*this, kAtomDx);
}

float SVGDrawfeOffsetElement::getDY() const
{
    return lengthNumber(*this, kAtomDy);
}

void SVGDrawfeOffsetElement::deviceOffset(float& ox, float& oy) const
{
    // Stays at no offset when the node has no filter.
    ox = oy = 0;
    if (SVGDrawFilterElement* filter = owningFilter())
        filter->transformPoint(getDX(), getDY(), ox, oy, true);
}

unsigned char* SVGDrawfeOffsetElement::generateOutput()
{
    SVGDrawfeNode* input = getInput();
    if (!input)
        return nullptr;
    int alphaOnly = 0;
    // Asks for plain pixels, the native form given to the constructor and so the form counted on
    // the input. A planning run returns the buffer with its pixels untouched.
    unsigned char* pixels = input->getNodeOutput(false, getLinearRGB(), getPassRect(), alphaOnly);
    if (!pixels || planning())
        return pixels;

    const int width = passWidth();
    const int height = passHeight();
    const size_t row = size_t(width) * 4;
    float ox, oy;
    deviceOffset(ox, oy);
    // Also NaN: nothing of the input stays in the buffer.
    if (!(std::fabs(ox) < float(width)) || !(std::fabs(oy) < float(height))) {
        // Offsets that reach the buffer's width or height end here too, which keeps the int
        // conversions below in range and leaves at least one column to keep.
        std::memset(pixels, 0, row * size_t(height));
        return pixels;
    }
    // Whole pixels, truncated toward zero; below the buffer's sides.
    const int shiftX = int(ox);
    const int shiftY = int(oy);
    if (shiftX != 0 || shiftY != 0) {
        // In a row of 10 pixels a shift of 3 keeps 7 pixels (28 bytes), copied from byte 0 to byte
        // 12; a shift of -3 copies them from byte 12 to byte 0.
        const size_t kept = size_t(width - std::abs(shiftX)) * 4;
        const size_t to = shiftX > 0 ? size_t(shiftX) * 4 : 0;
        const size_t from = shiftX < 0 ? size_t(-shiftX) * 4 : 0;
        // Rows move toward the shift, so the rows are visited from that
        // side: each source row is read before it is overwritten.
        const int first = shiftY > 0 ? height - 1 : 0;
        const int step = shiftY > 0 ? -1 : 1;
        for (int y = first; y >= 0 && y < height; y += step) {
            unsigned char* target = pixels + row * size_t(y);
            // With height 5 and shiftY 2, row 4 reads row 2, and rows 1 and 0 have no source and
            // are cleared.
            const int sourceY = y - shiftY;
            if (sourceY < 0 || sourceY >= height) {
                std::memset(target, 0, row);
                continue;
            }
            const unsigned char* source = pixels + row * size_t(sourceY);
            // Source and target overlap within one row when shiftY is 0, hence memmove.
            std::memmove(target + to, source + from, kept);
            // The columns the move uncovered.
            if (shiftX > 0)
                std::memset(target, 0, to);
            else if (shiftX < 0)
                std::memset(target + kept, 0, from);
        }
    }
    int x1, y1, x2, y2;
    getSubRegionPixelArea(x1, y1, x2, y2);
    // Has to follow the move, which can carry input pixels beyond the subregion.
    clearExteriorRegion(pixels, x1, y1, x2, y2);
    return pixels;
}

void SVGDrawfeOffsetElement::calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                                  const SVGInt32Rect& requested)
{
    float ox, oy;
    deviceOffset(ox, oy);
    const int32_t shiftX = saturatedInt32(ox);
    const int32_t shiftY = saturatedInt32(oy);
    SVGInt32Rect source = requested;
    // An output pixel at x comes from x - shiftX, as in generateOutput: columns 10 to 50 with a
    // shift of 3 need 7 to 47 of the input.
    source.x1 = movedBack(requested.x1, shiftX);
    source.x2 = movedBack(requested.x2, shiftX);
    source.y1 = movedBack(requested.y1, shiftY);
    source.y2 = movedBack(requested.y2, shiftY);
    needed.unionWith(source);
    if (SVGDrawfeNode* input = getInput())
        input->requestRegion(source);
}
