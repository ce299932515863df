#include "SVGDrawfeGaussianBlurElement.h"

#include <algorithm>
#include <cmath>

#include "CGaussianBlurLine.h"
#include "FilterNumbers.h"
#include "SVGDrawFilterElement.h"

namespace {

const unsigned long kColorInterpolationFiltersGroup = 16;
const int kAtomStdDeviation = 563;

int32_t widened(int32_t value, int32_t by)
{
    return saturatedInt32(static_cast<long double>(value) + by);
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
    const bool blurX = deviation.first.value > 0;
    const bool blurY = deviation.second.value > 0;
    if (!filter || (!blurX && !blurY))
        return false;
    float dx = 0, dy = 0;
    filter->transformWidthHeight(deviation.first, deviation.second, dx, dy);
    x = blurX && dx > 0 ? double(dx) : 0;
    y = blurY && dy > 0 ? double(dy) : 0;
    return true;
}

unsigned char* SVGDrawfeGaussianBlurElement::generateOutput()
{
    SVGDrawfeNode* input = getInput();
    if (!input)
        return nullptr;
    int alphaOnly = 0;
    unsigned char* pixels = input->getNodeOutput(true, getLinearRGB(), getPassRect(), alphaOnly);
    double x, y;
    if (!pixels || !deviceDeviations(x, y))
        return pixels;
    const int longest = std::max(passWidth(), passHeight());
    const int32_t kernelLimit = CGaussianBlurLine::kernelLimit(std::max(x, y), longest);
    if (kernelLimit <= 0)
        return pixels;

    CFilterMemory& memory = owningFilter()->memory();
    auto* kernel = static_cast<float*>(memory.allocMem(sizeof(float) * size_t(kernelLimit)));
    auto* lines = static_cast<int64_t*>(memory.allocMem(sizeof(int64_t) * 2 * size_t(longest)));
    if (!kernel || !lines) {
        memory.deleteMem(lines);
        memory.deleteMem(kernel);
        memory.deleteMem(pixels);
        return nullptr;
    }
    if (!memory.isPlanning())
        blurArea(pixels, kernel, kernelLimit, lines, alphaOnly, x, y);
    memory.deleteMem(lines);
    memory.deleteMem(kernel);
    if (!memory.isPlanning()) {
        int x1, y1, x2, y2;
        getSubRegionPixelArea(x1, y1, x2, y2);
        clearExteriorRegion(pixels, x1, y1, x2, y2);
    }
    return pixels;
}

void SVGDrawfeGaussianBlurElement::blurArea(unsigned char* pixels, float* kernel,
                                            int32_t kernelLimit, int64_t* lines, int alphaOnly,
                                            double x, double y)
{
    const int width = passWidth();
    const int height = passHeight();
    int x1, y1, x2, y2;
    getSubRegionPixelArea(x1, y1, x2, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width);
    y2 = std::min(y2, height);
    if (x1 >= x2 || y1 >= y2)
        return;
    int channels = getChannelReferences() & kAllChannels;
    if (alphaOnly)
        channels &= kAlpha;

    const ptrdiff_t row = ptrdiff_t(width) * 4;
    CGaussianBlurLine line(kernel, kernelLimit, lines, std::max(width, height));
    line.setDeviation(x);
    for (int r = y1; r < y2; ++r) {
        unsigned char* start = pixels + row * r + ptrdiff_t(x1) * 4;
        for (int c = 0; c < 4; ++c) {
            if (channels & (1 << c))
                line.blur(start + c, 4, x2 - x1);
        }
    }
    if (y != x)
        line.setDeviation(y);
    for (int column = x1; column < x2; ++column) {
        unsigned char* start = pixels + row * y1 + ptrdiff_t(column) * 4;
        for (int c = 0; c < 4; ++c) {
            if (channels & (1 << c))
                line.blur(start + c, row, y2 - y1);
        }
    }
}

void SVGDrawfeGaussianBlurElement::calculateInputRegion(SVGPort* port, SVGInt32Rect& needed,
                                                        const SVGInt32Rect& requested)
{
    double x = 0, y = 0;
    deviceDeviations(x, y);
    const int32_t mx = CGaussianBlurLine::inputMargin(x);
    const int32_t my = CGaussianBlurLine::inputMargin(y);
    SVGInt32Rect source;
    source.x1 = widened(requested.x1, -mx);
    source.x2 = widened(requested.x2, mx);
    source.y1 = widened(requested.y1, -my);
    source.y2 = widened(requested.y2, my);
    needed.unionWith(source);
    if (SVGDrawfeNode* input = getInput())
        input->calculateInputRegion(port, needed, source);
}
