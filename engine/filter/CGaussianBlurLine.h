// One direction of a Gaussian blur over lines of bytes (one channel of a
// row or a column). A small deviation (below 2 pixels) is blurred with a
// true Gaussian kernel; a larger one with three successive box blurs,
// whose cost does not depend on the deviation. Positions outside a line
// count as 0.
//
// The memory comes from the caller (the filter's pass memory): the kernel
// and two lines of 64-bit sums. The box sums stay in 64-bit integers and
// are divided once, in double: the third sum reaches 255 x d^3, beyond
// what float holds exactly from d = 41 and 32 bits from d = 204.
#ifndef C_GAUSSIAN_BLUR_LINE_H
#define C_GAUSSIAN_BLUR_LINE_H

#include <cstddef>
#include <cstdint>

class CGaussianBlurLine {
public:
    // Deviations from this one on are blurred with boxes.
    static constexpr double kBoxDeviation = 2;

    // The box size for a deviation in pixels, limited to the 32-bit range.
    static int32_t boxSize(double deviation);
    // How far the blur reads beyond the pixels it writes: one and a half
    // boxes, whichever way the deviation is blurred; 0 without a blur.
    static int32_t inputMargin(double deviation);
    // The kernel's length limit: five deviations, at most `longestLine`.
    static int32_t kernelLimit(double deviation, int longestLine);

    // kernel: room for `kernelLimit` floats; lines: two lines of
    // `lineCapacity` sums each.
    CGaussianBlurLine(float* kernel, int32_t kernelLimit, int64_t* lines, int lineCapacity);

    // Chooses the kernel or the box for a deviation; a deviation of 0 or
    // less, NaN, or a kernel of one weight leaves lines as they are.
    void setDeviation(double deviation);
    // Blurs the `length` bytes first, first + stride, ... in place.
    void blur(unsigned char* first, ptrdiff_t stride, int length);

    // Weights of the kernel in use, centre first; 0 when boxes are used.
    int kernelSize() const { return m_kernelSize; }
    const float* kernel() const { return m_kernel; }
    int32_t box() const { return m_box; }

private:
    // Reads the line into the first line buffer; false when it is all 0.
    bool readLine(const unsigned char* first, ptrdiff_t stride, int length);
    void blurWithKernel(unsigned char* first, ptrdiff_t stride, int length);
    void blurWithBoxes(unsigned char* first, ptrdiff_t stride, int length);

    float* m_kernel;
    int32_t m_kernelLimit;
    int64_t* m_lines;
    int m_lineCapacity;
    int m_kernelSize = 0;
    int32_t m_box = 0;
};

#endif // C_GAUSSIAN_BLUR_LINE_H
