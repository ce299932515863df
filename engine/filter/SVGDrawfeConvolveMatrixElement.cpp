/*
 * Replaces each pixel of the pass area with a weighted sum of its neighbours, scaled by a factor
 * and shifted by a bias. The attribute getters feed getKernel, which checks them and builds a
 * Kernel; the drawing pass, the region calculation and the cost estimate each build their own, so
 * all three follow the same sizes and target. generateOutput convolves directly on the pixels, or
 * resamples them to a grid when there is a usable kernel unit, convolves there and copies the
 * cells back. A planning pass allocates and frees buffers along the same paths without touching
 * pixels. reset has to come before the pass, since it fixes the pixel form requested from the
 * input.
 */
#include "SVGDrawfeConvolveMatrixElement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "CFilterMemory.h"
#include "FilterLengthPair.h"
#include "FilterNumbers.h"
#include "FilterPixelArea.h"
#include "SVGDrawFilterElement.h"
#include "SVGFilterAtoms.h"
#include "SVGFilterTraitValues.h"

namespace {

using Kernel = SVGDrawfeConvolveMatrixElement::Kernel;
using EdgeMode = SVGDrawfeConvolveMatrixElement::EdgeMode;

struct Area {
    int x1, y1, x2, y2;
};

// Rounds to nearest by adding 0.5 and truncating: 113.33 becomes 113 and 86.67 becomes 87.
unsigned char toByte(double v)
{
    // NaN as well as anything not above 0 gives 0.
    if (!(v > 0))
        return 0;
    // Tested before the cast, because converting a double beyond the range of the byte is
    // undefined. Infinity ends here too.
    if (v + 0.5 >= 255)
        return 255;
    return static_cast<unsigned char>(v + 0.5);
}

// The sample index for a position outside 0 to size - 1, or -1 when it
// contributes nothing.
int64_t edgeIndex(int64_t at, int64_t size, EdgeMode mode)
{
    if (at >= 0 && at < size)
        return at;
    switch (mode) {
    case SVGDrawfeConvolveMatrixElement::kDuplicate:
        return at < 0 ? 0 : size - 1;
    case SVGDrawfeConvolveMatrixElement::kWrap: {
        // The remainder takes the sign of the dividend, so it needs shifting for positions left of
        // or above the buffer: with a size of 100, -1 gives -1 and then 99, while 250 gives 50.
        const int64_t wrapped = at % size;
        return wrapped < 0 ? wrapped + size : wrapped;
    }
    default:
        return -1;
    }
}

// The two buffers must be distinct, as later pixels still read the neighbours of those already
// written. Pixels outside the area and channels with write off are not touched, so the caller
// fills the output beforehand.
void convolve(const unsigned char* in, unsigned char* out, int width, int height,
              const Area& area, const Kernel& kernel, EdgeMode mode, const bool write[4])
{
    const size_t row = size_t(width) * 4;
    for (int y = area.y1; y < area.y2; ++y) {
        const int64_t top = y - kernel.targetY;
        // Decided once per row; together with the column test below it picks the loop that needs
        // no edge lookup. For 3 rows, target 1 and height 100, this holds for y from 1 to 98.
        const bool rowsInside = top >= 0 && top + kernel.orderY <= height;
        unsigned char* target = out + row * size_t(y) + size_t(area.x1) * 4;
        for (int x = area.x1; x < area.x2; ++x, target += 4) {
            const int64_t left = x - kernel.targetX;
            // Doubles, because a float weight of 3e38 times 255 is already beyond the range of a
            // float.
            double sum[4] = {0, 0, 0, 0};
            // Weights are read backwards while samples run forwards, which is what rotates the
            // kernel by 180 degrees.
            const float* weight = kernel.last;
            if (rowsInside && left >= 0 && left + kernel.orderX <= width) {
                for (int64_t j = 0; j < kernel.orderY; ++j) {
                    const unsigned char* s = in + row * size_t(top + j) + size_t(left) * 4;
                    for (int64_t i = 0; i < kernel.orderX; ++i, s += 4) {
                        const double w = *weight--;
                        sum[0] += s[0] * w;
                        sum[1] += s[1] * w;
                        sum[2] += s[2] * w;
                        sum[3] += s[3] * w;
                    }
                }
            } else {
                for (int64_t j = 0; j < kernel.orderY; ++j) {
                    const int64_t sy = edgeIndex(top + j, height, mode);
                    if (sy < 0) {
                        // A skipped row still has to use up its weights, or the rows after it
                        // would be paired with the wrong ones.
                        weight -= kernel.orderX;
                        continue;
                    }
                    const unsigned char* line = in + row * size_t(sy);
                    for (int64_t i = 0; i < kernel.orderX; ++i) {
                        // Taken before the column is checked, so that a sample outside the buffer
                        // uses up its weight as well.
                        const double w = *weight--;
                        const int64_t sx = edgeIndex(left + i, width, mode);
                        if (sx < 0)
                            continue;
                        const unsigned char* s = line + size_t(sx) * 4;
                        sum[0] += s[0] * w;
                        sum[1] += s[1] * w;
                        sum[2] += s[2] * w;
                        sum[3] += s[3] * w;
                    }
                }
            }
            // Missing samples count as 0 and the factor is not adjusted for them: nine ones over a
            // white image with three samples missing give 6 * 255 / 9 = 170.
            for (int c = 0; c < 4; ++c) {
                if (write[c])
                    target[c] = toByte(sum[c] * kernel.factor + kernel.bias);
            }
        }
    }
}

// Low edges round down and high edges round up, so a region in fractions of a pixel grows outwards
// and loses no sample.
int32_t saturatedFloor(long double value)
{
    return saturatedInt32(std::floor(value));
}

int32_t saturatedCeil(long double value)
{
    return saturatedInt32(std::ceil(value));
}

} // namespace

SVGDrawfeConvolveMatrixElement::SVGDrawfeConvolveMatrixElement(
    const SVGElementArguments& arguments)
    : SVGDrawfeNodeOneInputElement(arguments, 16, true, 0)
{
}

void SVGDrawfeConvolveMatrixElement::reset(bool freeBuffers)
{
    // generateOutput asks its input for pixels in this form, so it decides whether the colours
    // being summed are already multiplied by alpha.
    setPremultiplied(!getPreserveAlpha());
    SVGDrawfeNodeOneInputElement::reset(freeBuffers);
}

// --- Values -----------------------------------------------------------------

namespace {

// Points at two integers, the order in x and then in y, or is null, in which case both getters
// answer 3.
const int32_t* orderOf(const SVGElementImpl& element)
{
    return static_cast<const int32_t*>(filtertraits::valueOf(element, kFilterAtomOrder));
}

int integerOf(const SVGElementImpl& element, int atom, int fallback)
{
    const void* value = filtertraits::valueOf(element, atom);
    return value ? int(*static_cast<const int32_t*>(value)) : fallback;
}

} // namespace

int SVGDrawfeConvolveMatrixElement::getOrderX() const
{
    const int32_t* order = orderOf(*this);
    return order ? order[0] : 3;
}

int SVGDrawfeConvolveMatrixElement::getOrderY() const
{
    const int32_t* order = orderOf(*this);
    return order ? order[1] : 3;
}

int SVGDrawfeConvolveMatrixElement::getTargetX() const
{
    // -1 is outside any kernel, so getKernel replaces it with the centre, just as it does for a
    // target given out of range.
    return integerOf(*this, kFilterAtomTargetX, -1);
}

int SVGDrawfeConvolveMatrixElement::getTargetY() const
{
    return integerOf(*this, kFilterAtomTargetY, -1);
}

const SVGObjectArray<float>* SVGDrawfeConvolveMatrixElement::getKernelMatrix() const
{
    return filtertraits::numberList(*this, kFilterAtomKernelMatrix);
}

const SVGLengthPair* SVGDrawfeConvolveMatrixElement::getKernelUnitLength() const
{
    return filterLengthPair(*this, kFilterAtomKernelUnitLength);
}

SVGDrawfeConvolveMatrixElement::EdgeMode SVGDrawfeConvolveMatrixElement::getEdgeMode() const
{
    // Any keyword other than wrap and none counts as duplicate.
    switch (filtertraits::keyword(*this, kFilterAtomEdgeMode)) {
    case kWrap:
        return kWrap;
    case kNone:
        return kNone;
    default:
        return kDuplicate;
    }
}

float SVGDrawfeConvolveMatrixElement::getDivisor() const
{
    // 0 stands both for a missing divisor and for one written as 0; getKernel then divides by the
    // sum of the values.
    return filtertraits::number(*this, kFilterAtomDivisor, 0);
}

float SVGDrawfeConvolveMatrixElement::getBias() const
{
    return filtertraits::number(*this, kFilterAtomBias, 0);
}

bool SVGDrawfeConvolveMatrixElement::getPreserveAlpha() const
{
    return filtertraits::keyword(*this, kFilterAtomPreserveAlpha) != 0;
}

// The result points into the element's own list of values, so it must not be kept beyond a change
// to that list. On false it holds the defaults with a null last.
bool SVGDrawfeConvolveMatrixElement::getKernel(Kernel& kernel) const
{
    kernel = Kernel();
    const int64_t orderX = getOrderX();
    const int64_t orderY = getOrderY();
    const SVGObjectArray<float>* values = getKernelMatrix();
    // In 64 bits: two large orders never wrap round to a short list.
    if (orderX <= 0 || orderY <= 0 || !values || int64_t(values->getCount()) != orderX * orderY)
        return false;
    kernel.orderX = orderX;
    kernel.orderY = orderY;
    const int64_t targetX = getTargetX();
    const int64_t targetY = getTargetY();
    // The centre rounds up for even orders: an order of 3 gives target 1, an order of 4 gives 2.
    kernel.targetX = targetX < 0 || targetX >= orderX ? orderX / 2 : targetX;
    kernel.targetY = targetY < 0 || targetY >= orderY ? orderY / 2 : targetY;
    // Both orders are at least 1 here and the count equals their product, so there is a last value
    // to point at.
    kernel.last = values->begin() + (values->getCount() - 1);
    const double divisor = getDivisor();
    if (divisor != 0) {
        kernel.factor = 1 / divisor;
    } else {
        double sum = 0;
        for (float value : *values)
            sum += value;
        // Values that cancel out, as in an edge detection kernel of 1 and -1, have no sum to
        // divide by and are used unscaled.
        kernel.factor = sum != 0 ? 1 / sum : 1;
    }
    // A NaN divisor passes the test against 0 and would spoil each sum; with a factor of 0, finite
    // sums leave just the bias.
    if (!std::isfinite(kernel.factor))
        kernel.factor = 0;
    // The bias is a fraction of full intensity, so 0.5 adds 127.5 to the byte value. It is widened
    // first, since 3e38 * 255 does not fit a float.
    kernel.bias = double(getBias()) * 255;
    return true;
}

bool SVGDrawfeConvolveMatrixElement::getKernelUnit(double& ux, double& uy) const
{
    ux = uy = 0;
    const SVGLengthPair* unit = getKernelUnitLength();
    SVGDrawFilterElement* filter = owningFilter();
    // The negated comparisons turn away NaN along with 0 and negative lengths.
    if (!unit || !filter || !(unit->first.value > 0) || !(unit->second.value > 0))
        return false;
    float fx = 0, fy = 0;
    filter->transformWidthHeight(unit->first, unit->second, fx, fy);
    if (!(fx > 0) || !(fy > 0))
        return false;
    // An infinite size would give NaN when multiplied by 0 in calculateInputRegion, so it is held
    // to the largest float.
    ux = std::min<double>(fx, FLT_MAX);
    uy = std::min<double>(fy, FLT_MAX);
    return true;
}

// --- The pass ---------------------------------------------------------------

unsigned char* SVGDrawfeConvolveMatrixElement::generateOutput()
{
    // The buffer received from the input belongs to this pass: each later exit either returns it
    // or gives it back to the pool.
    SVGDrawfeNode* input = getInput();
    CFilterMemory* memory = pool();
    SVGDrawFilterElement* filter = owningFilter();
    if (!input || !memory || !filter)
        return nullptr;
    int alphaOnly = 0;
    unsigned char* pixels =
        input->getNodeOutput(isPremultiplied(), getLinearRGB(), getPassRect(), alphaOnly);
    if (!pixels)
        return nullptr;
    const FilterPixelArea pixelArea(*this);
    const Area area = {pixelArea.x1, pixelArea.y1, pixelArea.x2, pixelArea.y2};
    Kernel kernel;
    // Without a valid kernel the input buffer itself becomes the result.
    if (!getKernel(kernel)) {
        if (!memory->isPlanning())
            clearExteriorRegion(pixels, area.x1, area.y1, area.x2, area.y2);
        return pixels;
    }
    int channels = getChannelReferences();
    if (alphaOnly)
        channels &= kAlpha;
    if (getPreserveAlpha())
        channels &= ~kAlpha;
    // In the byte order of a pixel: alpha, red, green, blue.
    const bool write[4] = {(channels & kAlpha) != 0, (channels & kRed) != 0,
                           (channels & kGreen) != 0, (channels & kBlue) != 0};
    const int width = passWidth();
    const int height = passHeight();
    const EdgeMode mode = getEdgeMode();

    double ux = 0, uy = 0;
    if (getKernelUnit(ux, uy)) {
        // A grid of the unit's spacing, aligned to the unclipped region.
        const double leftCut = filter->getLeftCut();
        const double topCut = filter->getTopCut();
        // Cells are counted from the unclipped origin, so clipping does not shift the grid. With a
        // unit of 2, a left cut of 3 and a width of 100, the first cell is 1 and there are 52 - 1
        // = 51 cells.
        const double gridLeft = std::floor(leftCut / ux);
        const double gridTop = std::floor(topCut / uy);
        const double gridWidth = std::ceil((width + leftCut) / ux) - gridLeft;
        const double gridHeight = std::ceil((height + topCut) / uy) - gridTop;
        // Checked as doubles before the casts to int below; the negated form also catches NaN.
        if (!(gridWidth <= SVGDrawFilterElement::kMaxPixelSide)
            || !(gridHeight <= SVGDrawFilterElement::kMaxPixelSide)
            || gridWidth * gridHeight > double(SVGDrawFilterElement::kMaxPixelArea)) {
            // Beyond what one image may hold: the pass fails as out of
            // memory, without asking for it.
            memory->markAllocationFailed();
            memory->deleteMem(pixels);
            return nullptr;
        }
        const int gw = std::max(1, int(gridWidth));
        const int gh = std::max(1, int(gridHeight));
        if (gw != width || gh != height) {
            const size_t gridBytes = size_t(gw) * size_t(gh) * 4;
            auto* gridIn = static_cast<unsigned char*>(memory->allocMem(gridBytes));
            auto* gridOut = gridIn ? static_cast<unsigned char*>(memory->allocMem(gridBytes))
                                   : nullptr;
            // Covers a failure of either allocation, as gridOut stays null when gridIn is.
            if (!gridOut) {
                memory->deleteMem(gridIn);
                memory->deleteMem(pixels);
                return nullptr;
            }
            if (!memory->isPlanning()) {
                // Nearest samples at the cells' centres; none outside.
                const size_t row = size_t(width) * 4;
                unsigned char* cell = gridIn;
                for (int gy = 0; gy < gh; ++gy) {
                    // The centre is found in unclipped coordinates and then moved into the buffer:
                    // with a unit of 2 and no cut, cell 15 samples pixel 31.
                    const double sy = std::floor(uy * (gy + gridTop + 0.5)) - topCut;
                    for (int gx = 0; gx < gw; ++gx, cell += 4) {
                        const double sx = std::floor(ux * (gx + gridLeft + 0.5)) - leftCut;
                        // Cells at the rim may have their centre in the part cut off, so the range
                        // is tested before the values become unsigned offsets.
                        if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                            std::memcpy(cell, pixels + row * size_t(sy) + size_t(sx) * 4, 4);
                        else
                            std::memset(cell, 0, 4);
                    }
                }
                const auto clampTo = [](double v, int size) {
                    return int(std::min<double>(std::max<double>(v, 0), size));
                };
                // Takes in cells the area covers just partly: with a unit of 2 and no cut, pixels
                // 5 to 8 need cells 2 to 4.
                const Area gridArea = {
                    clampTo(std::floor((area.x1 + leftCut) / ux) - gridLeft, gw),
                    clampTo(std::floor((area.y1 + topCut) / uy) - gridTop, gh),
                    clampTo(std::ceil((area.x2 + leftCut) / ux) - gridLeft, gw),
                    clampTo(std::ceil((area.y2 + topCut) / uy) - gridTop, gh)};
                std::memcpy(gridOut, gridIn, gridBytes);
                convolve(gridIn, gridOut, gw, gh, gridArea, kernel, mode, write);
                // Back onto the pixels, each taking the cell its centre
                // lies in; the channels left alone keep their own bytes.
                for (int y = area.y1; y < area.y2; ++y) {
                    const int gy = clampTo(std::floor((y + topCut + 0.5) / uy) - gridTop, gh - 1);
                    unsigned char* p = pixelArea.rowStart(pixels, y);
                    for (int x = area.x1; x < area.x2; ++x, p += 4) {
                        const int gx =
                            clampTo(std::floor((x + leftCut + 0.5) / ux) - gridLeft, gw - 1);
                        const unsigned char* s = gridOut + (size_t(gy) * size_t(gw) + size_t(gx)) * 4;
                        for (int c = 0; c < 4; ++c) {
                            if (write[c])
                                p[c] = s[c];
                        }
                    }
                }
                clearExteriorRegion(pixels, area.x1, area.y1, area.x2, area.y2);
            }
            memory->deleteMem(gridOut);
            memory->deleteMem(gridIn);
            return pixels;
        }
    }

    auto* out = static_cast<unsigned char*>(memory->allocMem(getBufferSize()));
    // When planning, the new buffer is returned unfilled and the input's is released, the same
    // exchange as in a real pass.
    if (!out || memory->isPlanning()) {
        memory->deleteMem(pixels);
        return out;
    }
    // With alpha preserved, its bytes reach the result through this copy alone, because convolve
    // skips that channel.
    std::memcpy(out, pixels, getBufferSize());
    convolve(pixels, out, width, height, area, kernel, mode, write);
    memory->deleteMem(pixels);
    clearExteriorRegion(out, area.x1, area.y1, area.x2, area.y2);
    return out;
}

// Widens the requested region by the kernel's reach around its target, so the input renders the
// samples convolve will read. Without a valid kernel the region passes on unchanged, matching the
// pass that returns its input.
void SVGDrawfeConvolveMatrixElement::calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                                          const SVGInt32Rect& requested)
{
    SVGInt32Rect wider = requested;
    Kernel kernel;
    if (getKernel(kernel)) {
        const long double ox = kernel.orderX, oy = kernel.orderY;
        const long double tx = kernel.targetX, ty = kernel.targetY;
        double ux = 0, uy = 0;
        if (getKernelUnit(ux, uy)) {
            // Whole cells are needed on both sides: with a unit of 2, order 3 and target 1, a
            // request of 10 to 20 covers cells 5 to 9, widens to 4 to 10 and becomes pixels 8 to
            // 22.
            wider.x1 = saturatedFloor(ux * (std::floor(requested.x1 / ux) - tx));
            wider.y1 = saturatedFloor(uy * (std::floor(requested.y1 / uy) - ty));
            wider.x2 = saturatedCeil(ux * (std::ceil(requested.x2 / ux) + ox - tx - 1));
            wider.y2 = saturatedCeil(uy * (std::ceil(requested.y2 / uy) + oy - ty - 1));
        } else {
            // With order 3 and target 1, a request of 10 to 20 becomes 9 to 21.
            wider.x1 = saturatedInt32(requested.x1 - tx);
            wider.y1 = saturatedInt32(requested.y1 - ty);
            wider.x2 = saturatedInt32(requested.x2 + ox - tx - 1);
            wider.y2 = saturatedInt32(requested.y2 + oy - ty - 1);
        }
    }
    needed.unionWith(wider);
    if (SVGDrawfeNode* input = getInput())
        input->requestRegion(wider);
}

uint64_t SVGDrawfeConvolveMatrixElement::kernelSize() const
{
    Kernel kernel;
    // An invalid kernel costs no more than one sample per pixel, since the input is handed
    // through.
    if (!getKernel(kernel))
        return 1;
    // The orders are those of a list of values held in memory.
    double entries = double(kernel.orderX) * double(kernel.orderY);
    double ux = 0, uy = 0;
    // A coarser grid spreads the work over the pixels of a cell: 9 entries with a unit of 2 by 2
    // give 2.25, rounded up to 3. A finer grid leaves the count as it is.
    if (getKernelUnit(ux, uy) && ux * uy > 1)
        entries /= ux * uy;
    return entries >= 1 ? uint64_t(std::ceil(entries)) : 1;
}
