/*
 * Combines two premultiplied images with a Porter-Duff operator or the arithmetic formula, the
 * result replacing the second one. generateOutput obtains both buffers, clears the second outside
 * the filter area, lets compositeImages work through the area and gives the first buffer back.
 * compositeImages sends each pixel to compositePixel or, for the arithmetic operator, each byte to
 * arithmeticByte. setChannelReferences asks each input for what the operator reads, so a change to
 * a formula must be matched there.
 */
#include "SVGDrawfeCompositeElement.h"

#include <cstring>

#include "SVGDrawFilterElement.h"
#include "FilterPixelArea.h"
#include "SVGFilterAtoms.h"
#include "SVGFilterTraitValues.h"

namespace {

// color-interpolation-filters.
const unsigned long kCompositePresentationGroups = 16;

// Limits before narrowing, so a sum above 255 becomes full intensity instead of wrapping to a
// small value.
inline unsigned char limited(unsigned value)
{
    return static_cast<unsigned char>(value > 255 ? 255 : value);
}

// One pixel of a Porter-Duff operator: a is the source, b the destination
// and the result.
void compositePixel(int op, const unsigned char* a, unsigned char* b)
{
    // Both alphas are saved first, since b is the output and its alpha byte is overwritten before
    // its colours.
    const unsigned alphaA = a[0];
    const unsigned alphaB = b[0];
    switch (op) {
    case SVGDrawfeCompositeElement::kIn:
        // The shortcuts for alpha 0 and 255 give what the general formula would, without dividing.
        // With alphaB = 128 a source value of 200 becomes 200 * 128 / 255 = 100.
        if (alphaB == 0)
            std::memset(b, 0, 4);
        else if (alphaB == 255)
            std::memcpy(b, a, 4);
        else
            for (int i = 0; i < 4; ++i)
                b[i] = limited(a[i] * alphaB / 255);
        return;
    case SVGDrawfeCompositeElement::kOut:
        // The mirror image of "in": the source is kept where the destination is not, so the two
        // shortcuts change places.
        if (alphaB == 255)
            std::memset(b, 0, 4);
        else if (alphaB == 0)
            std::memcpy(b, a, 4);
        else
            for (int i = 0; i < 4; ++i)
                b[i] = limited(a[i] * (255 - alphaB) / 255);
        return;
    case SVGDrawfeCompositeElement::kAtop:
        // The source covers only what the destination already covers, so the result keeps the
        // destination's alpha: alphaA = 128 and alphaB = 255 give (128 * 255 + 255 * 127) / 255 =
        // 255. Both products are added before the division, so rounding down happens once.
        if (alphaB == 0 && alphaA == 255)
            std::memset(b, 0, 4);
        else if (alphaB == 255 && alphaA == 255)
            std::memcpy(b, a, 4);
        else if (alphaB == 0 && alphaA == 0)
            return;
        else
            for (int i = 0; i < 4; ++i)
                b[i] = limited((a[i] * alphaB + b[i] * (255 - alphaA)) / 255);
        return;
    case SVGDrawfeCompositeElement::kXor:
        // Each image shows where the other is absent, so two opaque pixels cancel out. Two alphas
        // of 128 give (128 * 127 + 128 * 127) / 255 = 127.
        if (alphaA == 255 && alphaB == 255)
            std::memset(b, 0, 4);
        else if (alphaB == 0 && alphaA == 255)
            std::memcpy(b, a, 4);
        else if (alphaB == 255 && alphaA == 0)
            return;
        else
            for (int i = 0; i < 4; ++i)
                b[i] = limited((a[i] * (255 - alphaB) + b[i] * (255 - alphaA)) / 255);
        return;
    default: // over
        // An opaque source or a clear destination leaves just the source, and a source with alpha
        // 0 leaves the destination. In between, with alphaA = 128, a destination value of 200 adds
        // 200 * 127 / 255 = 99 to the source.
        if (alphaA == 255 || alphaB == 0)
            std::memcpy(b, a, 4);
        else if (alphaA != 0)
            for (int i = 0; i < 4; ++i)
                b[i] = limited(a[i] + b[i] * (255 - alphaA) / 255);
        return;
    }
}

// One byte of the arithmetic combination, rounded; a NaN gives 0.
unsigned char arithmeticByte(long double k1, long double k2, long double k3, long double k4,
                             unsigned a, unsigned b)
{
    // The inputs are bytes, so the product of two is divided by 255 to return to byte scale, while
    // k4 is a fraction of full intensity and is multiplied by 255. With k2 = k3 = 0.5 and the
    // others 0, bytes 200 and 101 give 150.5, which rounds to 151.
    const long double v = k1 * a * b / 255 + k2 * a + k3 * b + k4 * 255;
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    // floor(v + 1/2) without converting an extended value to an integer,
    // which swaps the FPU's rounding mode in and out for every byte: adding
    // and taking away 2^63 rounds to a whole number, one too many when it
    // rounded up; a whole number converts exactly through double.
    const long double half = v + 0.5L;
    // Needs a long double with a 64-bit significand, whose values just above 2^63 are 1 apart. For
    // v = 150.2 the sum 150.7 rounds to 151, which is above it, so 1 is taken off and 150 remains.
    long double whole = (half + 0x1p63L) - 0x1p63L;
    if (whole > half)
        whole -= 1;
    return static_cast<unsigned char>(static_cast<double>(whole));
}

} // namespace

SVGDrawfeCompositeElement::SVGDrawfeCompositeElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeTwoInputElement(arguments, kCompositePresentationGroups, true, 0)
{
}

int SVGDrawfeCompositeElement::getOperator() const
{
    return filtertraits::keyword(*this, kFilterAtomOperator);
}

float SVGDrawfeCompositeElement::getK1() const
{
    // This and the other three factors default to 0, so an arithmetic operator with none of them
    // given yields clear pixels.
    return filtertraits::number(*this, kFilterAtomK1, 0);
}

float SVGDrawfeCompositeElement::getK2() const
{
    return filtertraits::number(*this, kFilterAtomK2, 0);
}

float SVGDrawfeCompositeElement::getK3() const
{
    return filtertraits::number(*this, kFilterAtomK3, 0);
}

float SVGDrawfeCompositeElement::getK4() const
{
    return filtertraits::number(*this, kFilterAtomK4, 0);
}

void SVGDrawfeCompositeElement::compositeImages(int op, const SVGInt16Rect& rect,
                                                const unsigned char* source,
                                                unsigned char* destination, int x1, int y1,
                                                int x2, int y2, float k1, float k2, float k3,
                                                float k4)
{
    // The rect gives the size of both buffers; x1 to y2 count from its top left corner. Computed
    // as int, because the difference of two 16-bit edges may not fit in 16 bits.
    const int width = int(rect.right) - rect.left;
    const int height = int(rect.bottom) - rect.top;
    // Cuts the area to the buffers, so no byte outside them is read or written.
    x1 = x1 < 0 ? 0 : x1;
    y1 = y1 < 0 ? 0 : y1;
    x2 = x2 > width ? width : x2;
    y2 = y2 > height ? height : y2;
    if (!source || !destination || x1 >= x2 || y1 >= y2)
        return;
    // Rows follow each other without padding, in the source and in the destination alike.
    const size_t row = size_t(width) * 4;
    for (int y = y1; y < y2; ++y) {
        const unsigned char* a = source + row * size_t(y) + size_t(x1) * 4;
        unsigned char* b = destination + row * size_t(y) + size_t(x1) * 4;
        if (op == kArithmetic) {
            // Runs of equal pixel pairs are common and each byte costs
            // four extended-precision products: each pair is computed
            // once per run.
            unsigned char previousA[4], previousB[4], previousResult[4];
            // Starts anew on each row. The saved pixels are unset until the first one is computed,
            // so this flag must be tested before they are compared.
            bool havePrevious = false;
            for (int x = x1; x < x2; ++x, a += 4, b += 4) {
                if (havePrevious && std::memcmp(a, previousA, 4) == 0
                    && std::memcmp(b, previousB, 4) == 0) {
                    std::memcpy(b, previousResult, 4);
                    continue;
                }
                std::memcpy(previousA, a, 4);
                // The destination has to be saved before the loop below overwrites it, or the next
                // pair would be compared with a result and not with an input.
                std::memcpy(previousB, b, 4);
                // The bytes do not depend on each other: alpha is combined like a colour, and no
                // alpha weighs the colours.
                for (int i = 0; i < 4; ++i)
                    b[i] = arithmeticByte(k1, k2, k3, k4, a[i], b[i]);
                std::memcpy(previousResult, b, 4);
                havePrevious = true;
            }
        } else {
            for (int x = x1; x < x2; ++x, a += 4, b += 4)
                compositePixel(op, a, b);
        }
    }
}

unsigned char* SVGDrawfeCompositeElement::generateOutput()
{
    unsigned char* source = nullptr;
    unsigned char* destination = nullptr;
    if (!getPremultipliedInputs(source, destination))
        return nullptr;
    CFilterMemory* memory = pool();
    // A planning pass obtains and returns the buffers but does no pixel work.
    if (!planning()) {
        const FilterPixelArea area(*this);
        clearExteriorRegion(destination, area.x1, area.y1, area.x2, area.y2);
        compositeImages(getOperator(), getPassRect(), source, destination, area.x1, area.y1,
                        area.x2, area.y2, getK1(), getK2(), getK3(), getK4());
    }
    // Runs on planning passes too, so the source buffer is given back either way.
    memory->deleteMem(source);
    return destination;
}

void SVGDrawfeCompositeElement::setChannelReferences(int mask)
{
    if (!addChannelReferences(mask))
        return;
    const int requested = getChannelReferences();
    // For over, atop and xor the colours are weighed by the alphas, so both inputs must supply
    // alpha even when colours alone are requested.
    int first = requested | kAlpha;
    int second = requested | kAlpha;
    switch (getOperator()) {
    case kIn:
    case kOut:
        // These two scale the source by the destination's alpha and never use its colours, so the
        // second input is asked for alpha alone. The source's own alpha is needed only when
        // requested.
        first = requested;
        second = kAlpha;
        break;
    case kArithmetic:
        // Each output byte is made from the same byte of both inputs, so alpha is not needed for
        // the colours.
        first = second = requested;
        break;
    default:
        break;
    }
    if (SVGDrawfeNode* input = getInput())
        input->setChannelReferences(first);
    if (SVGDrawfeNode* input2 = getInput2())
        input2->setChannelReferences(second);
}
