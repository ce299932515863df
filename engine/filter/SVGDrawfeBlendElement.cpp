/*
 * Combines two premultiplied images pixel by pixel, the result replacing the first one. Control
 * starts in generateOutput, which obtains both buffers, clears the first outside the filter area,
 * sends the area row by row through blendPixels and gives the second buffer back. A planning pass
 * obtains and returns the buffers in the same way but leaves the pixels alone. Channel requests
 * travel the other way, from this node to both inputs, with alpha added.
 */
#include "SVGDrawfeBlendElement.h"

#include "FilterPixelArea.h"
#include "SVGDrawFilterElement.h"
#include "SVGFilterAtoms.h"
#include "SVGFilterTraitValues.h"

namespace {

// color-interpolation-filters.
const unsigned long kBlendPresentationGroups = 16;

// Keeps a sum above 255 from wrapping round: 260 becomes 255, where a bare cast would give 4.
inline unsigned char limited(unsigned value)
{
    return static_cast<unsigned char>(value > 255 ? 255 : value);
}

// The bytes are A, R, G, B; a is the result.
void blendPixel(int mode, unsigned char* a, const unsigned char* b)
{
    // Both alphas are saved first, because a[0] is overwritten before the colours that still need
    // the old alpha.
    const unsigned alphaA = a[0];
    const unsigned alphaB = b[0];
    switch (mode) {
    case SVGDrawfeBlendElement::kMultiply:
        // Over an opaque b the share a * (255 - alphaB) is zero and is left out. Two opaque values
        // of 128 give 128 * 128 / 255 = 64.
        if (alphaB == 255) {
            a[0] = 255;
            for (int i = 1; i < 4; ++i)
                a[i] = limited((a[i] + 255 - alphaA) * b[i] / 255);
        } else {
            a[0] = limited(alphaA + alphaB - alphaA * alphaB / 255);
            for (int i = 1; i < 4; ++i)
                a[i] = limited(((a[i] + 255 - alphaA) * b[i] + a[i] * (255 - alphaB)) / 255);
        }
        return;
    case SVGDrawfeBlendElement::kScreen:
        // Alpha follows the same formula as the colours, so the loop starts at byte 0. Two values
        // of 128 give 128 + 127 * 128 / 255 = 191.
        for (int i = 0; i < 4; ++i)
            a[i] = limited(a[i] + (255 - a[i]) * b[i] / 255);
        return;
    case SVGDrawfeBlendElement::kDarken:
    case SVGDrawfeBlendElement::kLighten: {
        const bool darken = mode == SVGDrawfeBlendElement::kDarken;
        a[0] = limited(alphaB * (255 - alphaA) / 255 + alphaA);
        // The colours decide, not the two sums.
        for (int i = 1; i < 4; ++i) {
            const unsigned colorA = a[i];
            const unsigned colorB = b[i];
            const bool takeB = darken ? colorB < colorA : colorB > colorA;
            a[i] = takeB ? limited(colorB + colorA * (255 - alphaB) / 255)
                         : limited(colorA + colorB * (255 - alphaA) / 255);
        }
        return;
    }
    default: // normal
        // An opaque a hides b and matches neither branch, so it stays as it is. With alphaA = 128
        // a b value of 200 adds 200 * 127 / 255 = 99 to a.
        if (alphaA == 0) {
            a[0] = b[0];
            for (int i = 1; i < 4; ++i)
                a[i] = limited(unsigned(b[i]) + a[i]);
        } else if (alphaA != 255) {
            for (int i = 0; i < 4; ++i)
                a[i] = limited(b[i] * (255 - alphaA) / 255 + a[i]);
        }
        return;
    }
}

} // namespace

SVGDrawfeBlendElement::SVGDrawfeBlendElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeTwoInputElement(arguments, kBlendPresentationGroups, true, 0)
{
}

int SVGDrawfeBlendElement::getBlendMode() const
{
    return filtertraits::keyword(*this, kFilterAtomMode);
}

void SVGDrawfeBlendElement::blendPixels(int mode, unsigned char* a, const unsigned char* b,
                                        size_t count)
{
    for (; count > 0; --count, a += 4, b += 4)
        blendPixel(mode, a, b);
}

unsigned char* SVGDrawfeBlendElement::generateOutput()
{
    unsigned char* top = nullptr;
    unsigned char* bottom = nullptr;
    if (!getPremultipliedInputs(top, bottom))
        return nullptr;
    CFilterMemory* memory = pool();
    const FilterPixelArea area(*this);
    // The top buffer becomes the output, so it is the one cleared outside the area; the bottom one
    // is dropped.
    if (!planning())
        clearExteriorRegion(top, area.x1, area.y1, area.x2, area.y2);
    if (!planning() && !area.isEmpty()) {
        const int mode = getBlendMode();
        const size_t offset = size_t(area.x1) * 4;
        for (int y = area.y1; y < area.y2; ++y) {
            // Byte position of the row's first area pixel: with 400-byte rows, x1 = 10 and y = 2
            // it is 800 + 40 = 840.
            const size_t row = area.rowBytes * size_t(y) + offset;
            blendPixels(mode, top + row, bottom + row, size_t(area.columns()));
        }
    }
    // Outside the planning checks, so the buffer is given back on planning passes too.
    memory->deleteMem(bottom);
    return top;
}

void SVGDrawfeBlendElement::setChannelReferences(int mask)
{
    if (!addChannelReferences(mask))
        return;
    // Alpha is added even when colours alone are asked for, since most modes weigh the colours by
    // an alpha. The node's collected channels are passed on, not just this call's mask.
    const int read = getChannelReferences() | kAlpha;
    if (SVGDrawfeNode* input = getInput())
        input->setChannelReferences(read);
    if (SVGDrawfeNode* input2 = getInput2())
        input2->setChannelReferences(read);
}
