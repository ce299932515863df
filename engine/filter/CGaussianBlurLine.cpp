#include "CGaussianBlurLine.h"

#include <algorithm>
#include <cmath>

#include "FilterNumbers.h"

namespace {

// Three boxes of this size times the deviation approximate the Gaussian.
const double kBoxFactor = 3 * std::sqrt(2 * M_PI) / 4;
// Weights below this are dropped from the kernel.
const float kSmallestWeight = 0.0001f;

unsigned char toByte(double value)
{
    return value >= 255 ? 255 : static_cast<unsigned char>(value);
}

// out[i] = the sum of in[i - left] to in[i + right], positions outside the
// line counting as 0. A box longer than the line sums all of it, so the
// cost is the line's length whatever the box's.
void boxSums(const int64_t* in, int64_t* out, int length, int64_t left, int64_t right)
{
    left = std::min<int64_t>(left, length);
    right = std::min<int64_t>(right, length);
    int64_t sum = 0;
    for (int64_t j = 0; j <= right && j < length; ++j)
        sum += in[j];
    for (int64_t i = 0; i < length; ++i) {
        out[i] = sum;
        if (i + 1 + right < length)
            sum += in[i + 1 + right];
        if (i - left >= 0)
            sum -= in[i - left];
    }
}

} // namespace

int32_t CGaussianBlurLine::boxSize(double deviation)
{
    if (!(deviation > 0))
        return 0;
    return saturatedInt32(std::floor(deviation * kBoxFactor + 0.5));
}

int32_t CGaussianBlurLine::inputMargin(double deviation)
{
    return saturatedInt32(double(boxSize(deviation)) * 1.5 + 0.5);
}

int32_t CGaussianBlurLine::kernelLimit(double deviation, int longestLine)
{
    if (!(deviation > 0) || longestLine <= 0)
        return 0;
    return std::min(saturatedInt32(5 * deviation), int32_t(longestLine));
}

CGaussianBlurLine::CGaussianBlurLine(float* kernel, int32_t kernelLimit, int64_t* lines,
                                     int lineCapacity)
    : m_kernel(kernel), m_kernelLimit(kernelLimit), m_lines(lines), m_lineCapacity(lineCapacity)
{
}

void CGaussianBlurLine::setDeviation(double deviation)
{
    m_kernelSize = 0;
    m_box = 0;
    if (!(deviation > 0))
        return;
    if (deviation >= kBoxDeviation) {
        m_box = boxSize(deviation);
        return;
    }
    const float s = float(deviation);
    const float w0 = 1 / std::sqrt(2 * float(M_PI) * s * s);
    int size = 0;
    float sum = 0;
    for (int i = 0; i < m_kernelLimit; ++i) {
        const float weight = i == 0 ? w0 : std::exp(-float(i * i) / (2 * s * s)) * w0;
        if (weight < kSmallestWeight)
            break;
        m_kernel[size++] = weight;
        sum += i == 0 ? weight : 2 * weight;
    }
    // One weight (or none) blurs nothing.
    if (size <= 1)
        return;
    for (int i = 0; i < size; ++i)
        m_kernel[i] /= sum;
    m_kernelSize = size;
}

bool CGaussianBlurLine::readLine(const unsigned char* first, ptrdiff_t stride, int length)
{
    int64_t* line = m_lines;
    unsigned any = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char value = first[ptrdiff_t(i) * stride];
        line[i] = value;
        any |= value;
    }
    return any != 0;
}

void CGaussianBlurLine::blur(unsigned char* first, ptrdiff_t stride, int length)
{
    if (length <= 0 || length > m_lineCapacity)
        return;
    if (m_box > 0)
        blurWithBoxes(first, stride, length);
    else if (m_kernelSize > 1)
        blurWithKernel(first, stride, length);
}

void CGaussianBlurLine::blurWithKernel(unsigned char* first, ptrdiff_t stride, int length)
{
    // A line of 0 stays 0.
    if (!readLine(first, stride, length))
        return;
    const int64_t* line = m_lines;
    const int reach = m_kernelSize - 1;
    for (int i = 0; i < length; ++i) {
        float sum = m_kernel[0] * float(line[i]);
        const int far = std::min(reach, std::max(i, length - 1 - i));
        for (int k = 1; k <= far; ++k) {
            float pair = 0;
            if (i - k >= 0)
                pair += float(line[i - k]);
            if (i + k < length)
                pair += float(line[i + k]);
            sum += m_kernel[k] * pair;
        }
        first[ptrdiff_t(i) * stride] = toByte(double(sum) + 0.5);
    }
}

void CGaussianBlurLine::blurWithBoxes(unsigned char* first, ptrdiff_t stride, int length)
{
    if (!readLine(first, stride, length))
        return;
    int64_t* a = m_lines;
    int64_t* b = m_lines + m_lineCapacity;
    const int64_t d = m_box;
    double divisor;
    if (d % 2 == 1) {
        // Three boxes of d centred on the pixel.
        const int64_t r = (d - 1) / 2;
        boxSums(a, b, length, r, r);
        boxSums(b, a, length, r, r);
        boxSums(a, b, length, r, r);
        divisor = double(d) * double(d) * double(d);
    } else {
        // d/2 left and d/2 - 1 right of the pixel, then the same shifted
        // one pixel right, then d + 1 centred: the three together are
        // symmetric.
        const int64_t h = d / 2;
        boxSums(a, b, length, h, h - 1);
        boxSums(b, a, length, h - 1, h);
        boxSums(a, b, length, h, h);
        divisor = double(d) * double(d) * double(d + 1);
    }
    for (int i = 0; i < length; ++i)
        first[ptrdiff_t(i) * stride] = toByte(double(b[i]) / divisor + 0.5);
}
