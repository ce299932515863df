/*
 * Blurs the input's buffer in place, rows first and then columns, and clears what lies outside the
 * subregion. deviceDeviations turns stdDeviation into filter pixels for drawing, for the input
 * region and for the cost estimate alike. generateOutput takes scratch memory for the kernels and
 * lines from the filter's pool, and blurArea splits it among the workers. When nothing is to be
 * blurred, the input's pixels are returned as they came, without the clearing.
 */
#include "SVGDrawfeGaussianBlurElement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CGaussianBlurLine.h"
#include "FilterNumbers.h"
#include "SVGDrawFilterElement.h"
#include "WorkOnThreads.h"

namespace {

const unsigned long kColorInterpolationFiltersGroup = 16;
const int kAtomStdDeviation = 563;

// The sum is formed in long double, so an edge near the 32-bit limit saturates instead of
// wrapping.
int32_t widened(int32_t value, int32_t by)
{
    return saturatedInt32(static_cast<long double>(value) + by);
}

// A large blur's lines are shared among this many workers, each blurring
// a stretch of neighbouring lines with memory of its own; every line comes
// out the same whichever worker takes it. The count is fixed, not the
// machine's, so that the memory a filter plans for is the same everywhere.
const int kBlurWorkers = 4;
// Below this many pixels a thread costs more than its share saves.
const int64_t kLeastPixelsForWorkers = int64_t(1) << 16;
// Set by tests; 0 chooses by size.
int s_workersForTesting = 0;

// Calls blurLines(worker, first, last) for `workers` stretches of the lines
// [first, last), all but the first on threads of their own.
template <class BlurLines>
void shareLines(int workers, int first, int last, BlurLines blurLines)
{
    const int count = last - first;
    // Each stretch ends where the next begins, so every line is taken exactly once: 10 lines among
    // 4 workers split into 0-2, 2-5, 5-7 and 7-10, ends excluded. With more workers than lines
    // some stretches are empty.
    workOnThreads(workers, [&](int worker) {
        blurLines(worker, first + int(int64_t(count) * worker / workers),
                  first + int(int64_t(count) * (worker + 1) / workers));
    });
}

} // namespace

SVGDrawfeGaussianBlurElement::SVGDrawfeGaussianBlurElement(const SVGElementArguments& arguments)
    : SVGDrawfeNodeOneInputElement(arguments, kColorInterpolationFiltersGroup, true, 0)
{
}

SVGLengthPair SVGDrawfeGaussianBlurElement::getStandardDeviation() const
{
    const void* value =
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomStdDeviation, false);
    SVGLengthPair pair;
    if (value)
        pair = *static_cast<const SVGLengthPair*>(value);
    return pair;
}

bool SVGDrawfeGaussianBlurElement::deviceDeviations(double& x, double& y) const
{
    x = y = 0;
    SVGDrawFilterElement* filter = owningFilter();
    const SVGLengthPair deviation = getStandardDeviation();
    // The signs are tested before the transform because device sizes have none: a deviation of -3
    // would otherwise come back as a blur of 3.
    const bool blurX = deviation.first.value > 0;
    const bool blurY = deviation.second.value > 0;
    if (!filter || (!blurX && !blurY))
        return false;
    float dx = 0, dy = 0;
    filter->transformWidthHeight(deviation.first, deviation.second, dx, dy);
    // A device value that is not a number fails the comparison and becomes 0 as well.
    x = blurX && dx > 0 ? double(dx) : 0;
    y = blurY && dy > 0 ? double(dy) : 0;
    return true;
}

void SVGDrawfeGaussianBlurElement::setWorkersForTesting(int workers)
{
    // The setting is shared by all blurs and lasts until the next call; a negative count acts like
    // 0.
    s_workersForTesting = std::max(workers, 0);
}

unsigned char* SVGDrawfeGaussianBlurElement::generateOutput()
{
    SVGDrawfeNode* input = getInput();
    if (!input)
        return nullptr;
    int alphaOnly = 0;
    unsigned char* pixels = input->getNodeOutput(true, getLinearRGB(), getPassRect(), alphaOnly);
    double x, y;
    // This return comes before the clearing below, so an input that is not blurred keeps its
    // pixels even outside the subregion.
    if (!pixels || !deviceDeviations(x, y))
        return pixels;
    const int longest = std::max(passWidth(), passHeight());
    // Sized for the larger deviation and the longer side, so the same scratch memory serves both
    // directions.
    const int32_t kernelLimit = CGaussianBlurLine::kernelLimit(std::max(x, y), longest);
    if (kernelLimit <= 0)
        return pixels;

    // Only the pass size decides, so planning and drawing ask for the same memory: 100 x 100 is
    // 10000 pixels and takes one worker, 256 x 256 is 65536 and takes four.
    const int workers = s_workersForTesting > 0                                           ? s_workersForTesting
                        : int64_t(passWidth()) * passHeight() >= kLeastPixelsForWorkers ? kBlurWorkers
                                                                                         : 1;
    // owningFilter() cannot be null here, since deviceDeviations returns true only with a filter.
    CFilterMemory& memory = owningFilter()->memory();
    auto* kernels = static_cast<float*>(memory.allocMem(sizeof(float) * size_t(kernelLimit) * size_t(workers)));
    auto* lines = static_cast<int64_t*>(memory.allocMem(sizeof(int64_t) * 2 * size_t(longest) * size_t(workers)));
    // The caller gets no buffer on failure, so the input's pixels have to be released here too.
    if (!kernels || !lines) {
        memory.deleteMem(lines);
        memory.deleteMem(kernels);
        memory.deleteMem(pixels);
        return nullptr;
    }
    if (!memory.isPlanning())
        blurArea(pixels, kernels, kernelLimit, lines, workers, alphaOnly, x, y);
    memory.deleteMem(lines);
    memory.deleteMem(kernels);
    if (!memory.isPlanning()) {
        int x1, y1, x2, y2;
        getSubRegionPixelArea(x1, y1, x2, y2);
        clearExteriorRegion(pixels, x1, y1, x2, y2);
    }
    return pixels;
}

void SVGDrawfeGaussianBlurElement::blurArea(unsigned char* pixels, float* kernels,
                                            int32_t kernelLimit, int64_t* lines, int workers,
                                            int alphaOnly, double x, double y)
{
    const int width = passWidth();
    const int height = passHeight();
    int x1, y1, x2, y2;
    getSubRegionPixelArea(x1, y1, x2, y2);
    // Line starts and lengths are computed from these edges, so they are held within the buffer.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width);
    y2 = std::min(y2, height);
    if (x1 >= x2 || y1 >= y2)
        return;
    int channels = getChannelReferences() & kAllChannels;
    // Bit c stands for byte c of a pixel, alpha being byte 0. An alpha-only input has no colour to
    // spread, which saves three of the four blurs.
    if (alphaOnly)
        channels &= kAlpha;

    const ptrdiff_t row = ptrdiff_t(width) * 4;
    const int longest = std::max(width, height);
    // Worker w's line blurred with deviation.
    const auto lineOf = [&](int worker, double deviation) {
        // The slices do not overlap: with a kernelLimit of 9 and a longest side of 100, worker 2
        // starts at kernels + 18 and lines + 400.
        CGaussianBlurLine line(kernels + ptrdiff_t(worker) * kernelLimit, kernelLimit,
                               lines + ptrdiff_t(worker) * 2 * longest, longest);
        line.setDeviation(deviation);
        return line;
    };
    // Blurs the lines [first, last) of one direction: line i starts at
    // lineStart(i), its `length` pixels `step` bytes apart.
    const auto blurLines = [&](double deviation, int first, int last, auto lineStart, ptrdiff_t step, int length) {
        shareLines(workers, first, last, [&](int worker, int from, int to) {
            // Built inside the worker, so that no two threads share a kernel or line buffer.
            CGaussianBlurLine line = lineOf(worker, deviation);
            for (int i = from; i < to; ++i) {
                unsigned char* start = lineStart(i);
                for (int c = 0; c < 4; ++c) {
                    if (channels & (1 << c))
                        line.blur(start + c, step, length);
                }
            }
        });
    };
    // The rows must be finished before the columns start, because the second pass blurs what the
    // first one wrote. Neighbours in a row are 4 bytes apart, neighbours in a column a whole row
    // apart, 400 bytes at width 100.
    blurLines(x, y1, y2, [&](int r) { return pixels + row * r + ptrdiff_t(x1) * 4; }, 4, x2 - x1);
    blurLines(y, x1, x2, [&](int column) { return pixels + row * y1 + ptrdiff_t(column) * 4; }, row, y2 - y1);
}

void SVGDrawfeGaussianBlurElement::calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                                        const SVGInt32Rect& requested)
{
    double x = 0, y = 0;
    // The result can be ignored: x and y are set to 0 even when it is false.
    deviceDeviations(x, y);
    const int32_t mx = CGaussianBlurLine::inputMargin(x);
    const int32_t my = CGaussianBlurLine::inputMargin(y);
    SVGInt32Rect source;
    // Each direction is widened by its own margin on both sides, so a blur along x alone does not
    // take the vertical margin of x.
    source.x1 = widened(requested.x1, -mx);
    source.x2 = widened(requested.x2, mx);
    source.y1 = widened(requested.y1, -my);
    source.y2 = widened(requested.y2, my);
    needed.unionWith(source);
    if (SVGDrawfeNode* input = getInput())
        input->requestRegion(source);
}

// Counts the taps for one pixel. The two directions are added, not multiplied, because they run as
// separate passes: deviations 1.5 and 5 give 2 x 7 + 1 = 15 plus 3, so 18.
uint64_t SVGDrawfeGaussianBlurElement::kernelSize() const
{
    double x = 0, y = 0;
    if (!deviceDeviations(x, y))
        return 1;
    // The true kernel stops at weights below 1/10000: about 4.3
    // deviations from its centre.
    const auto steps = [](double deviation) -> uint64_t {
        if (!(deviation > 0))
            return 0;
        if (deviation < 2)
            return uint64_t(2 * std::ceil(4.3 * deviation) + 1);
        return 3;
    };
    // Both device deviations can be 0 although deviceDeviations returned true, and the result must
    // still be at least 1.
    return std::max<uint64_t>(steps(x) + steps(y), 1);
}
