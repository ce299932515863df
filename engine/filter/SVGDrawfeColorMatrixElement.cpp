/*
 * Recolours an image in place by a 4 by 5 matrix. generateOutput takes the input's buffer, clears
 * it outside the filter area, has buildMatrix turn the type and values into weights, and runs
 * applyMatrix over each row of the area. Before that, setChannelReferences uses inputChannels to
 * work out which input channels those weights read. The two must agree: a weight added to
 * buildMatrix but not to inputChannels would read a channel that was never asked for.
 */
#include "SVGDrawfeColorMatrixElement.h"

#include <cmath>
#include <cstring>

#include "FilterPixelArea.h"
#include "SVGFilterAtoms.h"
#include "SVGFilterTraitValues.h"

namespace {

// color-interpolation-filters.
const unsigned long kColorMatrixPresentationGroups = 16;

// Row and column order R, G, B, A against the byte order A, R, G, B.
const int kByteOfChannel[4] = {1, 2, 3, 0};
// Same R, G, B, A order as the matrix, so a row or column number indexes this table and the one
// above alike.
const int kMaskOfChannel[4] = {SVGDrawfeNode::kRed, SVGDrawfeNode::kGreen, SVGDrawfeNode::kBlue,
                               SVGDrawfeNode::kAlpha};
const int kColorChannels = SVGDrawfeNode::kRed | SVGDrawfeNode::kGreen | SVGDrawfeNode::kBlue;

// A missing or empty list counts as 0, which for hueRotate means no turn.
float firstValue(const SVGObjectArray<float>* values)
{
    return values && values->getCount() > 0 ? (*values)[0] : 0.0f;
}

// Starting point for the matrix types, so a row or weight that a type does not set passes its
// channel through with offset 0.
void setIdentity(SVGDrawfeColorMatrixElement::Matrix& matrix)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column)
            matrix[row][column] = row == column ? 1.0f : 0.0f;
    }
}

// Fills the colour part alone; the alpha row, the alpha column and the offsets keep what the
// matrix held before.
void setColorRows(SVGDrawfeColorMatrixElement::Matrix& matrix, const double (&rows)[3][3])
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            matrix[row][column] = float(rows[row][column]);
    }
}

// Cosine and sine of the hueRotate angle, rounded to single precision.
void hueRotation(float degrees, float& c, float& s)
{
    // Rounding to float makes the cosine of a whole turn such as 360 degrees exactly 1, which
    // inputChannels relies on when it compares with 1.0f.
    const double radians = double(degrees) * 3.14159265358979323846 / 180;
    c = float(std::cos(radians));
    s = float(std::sin(radians));
}

// The comparison is exact: a row that is off by a rounding error is simply computed like any
// other.
bool isIdentityRow(const SVGDrawfeColorMatrixElement::Matrix& matrix, int row)
{
    for (int column = 0; column < 5; ++column) {
        if (matrix[row][column] != (row == column ? 1.0f : 0.0f))
            return false;
    }
    return true;
}

// A weighted sum as a byte: at most 0 gives 0, at least 255 gives 255,
// otherwise its integer part. A NaN (from infinite weights that cancel)
// gives 0.
unsigned char toByte(double value)
{
    // Written as a negated test so that a NaN, which fails every comparison, lands here. Both
    // limits must come before the cast, as converting a double outside the byte range is
    // undefined.
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    return static_cast<unsigned char>(value);
}

} // namespace

SVGDrawfeColorMatrixElement::SVGDrawfeColorMatrixElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeOneInputElement(arguments, kColorMatrixPresentationGroups, false, 0)
{
}

int SVGDrawfeColorMatrixElement::getMatrixType() const
{
    return filtertraits::keyword(*this, kFilterAtomType);
}

const SVGObjectArray<float>* SVGDrawfeColorMatrixElement::getValues() const
{
    return filtertraits::numberList(*this, kFilterAtomValues);
}

bool SVGDrawfeColorMatrixElement::buildMatrix(Matrix& matrix) const
{
    setIdentity(matrix);
    const SVGObjectArray<float>* values = getValues();
    switch (getMatrixType()) {
    case kMatrix: {
        const uint32_t count = values ? values->getCount() : 0;
        // Values fill the matrix row by row: index 7 is row 1, column 2, the weight of blue in
        // green. Values past the twentieth are ignored, and with a shorter list the remaining
        // places keep the identity.
        for (uint32_t i = 0; i < count && i < 20; ++i)
            matrix[i / 5][i % 5] = (*values)[i];
        // Offsets are given as fractions of full intensity while pixels are bytes, so 0.5 becomes
        // 127.5.
        for (int row = 0; row < 4; ++row)
            matrix[row][4] *= 255;
        return true;
    }
    case kSaturate: {
        float s = firstValue(values);
        // Limits the amount to 0..1; the negated comparison sends a NaN to 0 as well.
        s = !(s > 0) ? 0 : s > 1 ? 1 : s;
        // Each row adds up to 1 for any s, so greys keep their value. With s = 1 this is the
        // identity; with s = 0 all three rows hold 0.213, 0.715, 0.072 and the result is grey.
        const double rows[3][3] = {{0.213 + 0.787 * s, 0.715 - 0.715 * s, 0.072 - 0.072 * s},
                                   {0.213 - 0.213 * s, 0.715 + 0.285 * s, 0.072 - 0.072 * s},
                                   {0.213 - 0.213 * s, 0.715 - 0.715 * s, 0.072 + 0.928 * s}};
        setColorRows(matrix, rows);
        return true;
    }
    case kHueRotate: {
        float c, s;
        hueRotation(firstValue(values), c, s);
        // With c = 1 and s = 0 this is the identity. The sine terms of each row cancel, as in
        // -0.213 - 0.715 + 0.928 = 0, so the rows still add up to 1 and greys stay grey at any
        // angle.
        const double rows[3][3] = {
            {0.213 + 0.787 * c - 0.213 * s, 0.715 - 0.715 * c - 0.715 * s,
             0.072 - 0.072 * c + 0.928 * s},
            {0.213 - 0.213 * c + 0.143 * s, 0.715 + 0.285 * c + 0.140 * s,
             0.072 - 0.072 * c - 0.283 * s},
            {0.213 - 0.213 * c - 0.787 * s, 0.715 - 0.715 * c + 0.715 * s,
             0.072 + 0.928 * c + 0.072 * s}};
        setColorRows(matrix, rows);
        return true;
    }
    case kLuminanceToAlpha:
        // The identity has to go, or the colours and the old alpha would pass through. The colour
        // rows stay 0, so the result is black with the luminance as alpha: pure red gives 255 *
        // 0.299 = 76.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 5; ++column)
                matrix[row][column] = 0;
        }
        matrix[3][0] = 0.299f;
        matrix[3][1] = 0.587f;
        matrix[3][2] = 0.114f;
        return true;
    default:
        return false;
    }
}

void SVGDrawfeColorMatrixElement::applyMatrix(const Matrix& matrix, unsigned char* pixels,
                                              size_t count)
{
    // Identity rows at either end leave their channel as it is.
    int first = 0;
    // With saturate or hueRotate the alpha row is the identity, so last drops to 2 and the alpha
    // byte is never written. An identity row between two others is still computed and yields the
    // same byte.
    int last = 3;
    while (first <= last && isIdentityRow(matrix, first))
        ++first;
    while (last >= first && isIdentityRow(matrix, last))
        --last;
    if (first > last)
        return;

    // The four input bytes are copied out before anything is written, because each row needs all
    // of them. Bytes of the skipped rows are left as they are in the output.
    auto compute = [&](const unsigned char* in, unsigned char* out) {
        const double channel[4] = {double(in[1]), double(in[2]), double(in[3]), double(in[0])};
        for (int row = first; row <= last; ++row) {
            const float* weights = matrix[row];
            const double sum = weights[0] * channel[0] + weights[1] * channel[1]
                               + weights[2] * channel[2] + weights[3] * channel[3]
                               + double(weights[4]);
            out[kByteOfChannel[row]] = toByte(sum);
        }
    };

    // Runs of equal pixels and clear pixels are common: each is computed
    // once.
    static const unsigned char kClear[4] = {0, 0, 0, 0};
    unsigned char clearResult[4] = {0, 0, 0, 0};
    // A clear pixel need not stay clear: an alpha offset of 0.5 turns it into alpha 127.
    compute(kClear, clearResult);
    unsigned char previousIn[4] = {0, 0, 0, 0};
    unsigned char previousOut[4] = {0, 0, 0, 0};
    bool havePrevious = false;
    for (unsigned char* p = pixels; count > 0; --count, p += 4) {
        if (std::memcmp(p, kClear, 4) == 0) {
            for (int row = first; row <= last; ++row)
                p[kByteOfChannel[row]] = clearResult[kByteOfChannel[row]];
            continue;
        }
        if (havePrevious && std::memcmp(p, previousIn, 4) == 0) {
            std::memcpy(p, previousOut, 4);
            continue;
        }
        // The input is saved before computing, since the result overwrites it in place and the
        // next pixel is compared with the input.
        std::memcpy(previousIn, p, 4);
        compute(previousIn, p);
        std::memcpy(previousOut, p, 4);
        havePrevious = true;
    }
}

unsigned char* SVGDrawfeColorMatrixElement::generateOutput()
{
    SVGDrawfeNode* input = getInput();
    if (!input)
        return nullptr;
    int alphaOnly = 0;
    unsigned char* pixels = input->getNodeOutput(false, getLinearRGB(), getPassRect(), alphaOnly);
    // The input's buffer is also the output, so a planning pass has nothing further to obtain. A
    // null from the input is passed on as it is.
    if (!pixels || planning())
        return pixels;
    const FilterPixelArea area(*this);
    // Comes before the matrix test, so the image is cut to the filter area even when the type
    // hands it on unchanged.
    clearExteriorRegion(pixels, area.x1, area.y1, area.x2, area.y2);
    Matrix matrix;
    if (area.isEmpty() || !buildMatrix(matrix))
        return pixels;
    for (int y = area.y1; y < area.y2; ++y)
        applyMatrix(matrix, area.rowStart(pixels, y), size_t(area.columns()));
    return pixels;
}

void SVGDrawfeColorMatrixElement::calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                                       const SVGInt32Rect& requested)
{
    // An output pixel depends on the input pixel at the same place alone, so the requested region
    // goes to the input without growing.
    if (SVGDrawfeNode* input = getInput())
        input->requestRegion(requested);
}

int SVGDrawfeColorMatrixElement::inputChannels(int mask) const
{
    const bool colorAsked = (mask & kColorChannels) != 0;
    const int alphaAsked = mask & kAlpha;
    switch (getMatrixType()) {
    case kMatrix: {
        const SVGObjectArray<float>* values = getValues();
        const uint32_t count = values ? values->getCount() : 0;
        int channels = 0;
        for (int row = 0; row < 4; ++row) {
            if (!(mask & kMaskOfChannel[row]))
                continue;
            for (int column = 0; column < 4; ++column) {
                const uint32_t index = uint32_t(row) * 5 + uint32_t(column);
                // A weight missing from the list counts as read, because buildMatrix leaves the
                // identity there. That may ask for more than is used but not for less. The offset
                // column reads no input and is not looked at.
                if (index >= count || (*values)[index] != 0)
                    channels |= kMaskOfChannel[column];
            }
        }
        return channels;
    }
    case kHueRotate: {
        const SVGObjectArray<float>* values = getValues();
        float c, s;
        hueRotation(firstValue(values), c, s);
        // For a whole turn the matrix is the identity, and a channel needs nothing but itself.
        if (c == 1.0f)
            return mask;
        // Each colour row mixes all three colours, so asking for red alone needs green and blue
        // too. Alpha passes through and is needed only when asked for.
        return (colorAsked ? kColorChannels : 0) | alphaAsked;
    }
    case kSaturate:
        return (colorAsked ? kColorChannels : 0) | alphaAsked;
    case kLuminanceToAlpha:
        // The alpha output is made from the colours, and the colour outputs are constant 0, so the
        // input's alpha is never needed.
        return alphaAsked ? kColorChannels : 0;
    default:
        return mask;
    }
}

void SVGDrawfeColorMatrixElement::setChannelReferences(int mask)
{
    if (!addChannelReferences(mask))
        return;
    // The channels collected so far are translated, not this call's mask alone, so the input hears
    // of the whole need.
    if (SVGDrawfeNode* input = getInput())
        input->setChannelReferences(inputChannels(getChannelReferences()));
}
