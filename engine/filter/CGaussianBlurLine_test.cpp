// One line of the blur: box sizes and input margins by deviation, the
// true kernel below 2 pixels, the three boxes (odd and even) against
// their direct sums, and deviations far beyond the line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CGaussianBlurLine.h"

namespace {

// A blur over lines of up to `capacity` bytes with its own memory.
struct LineBlur {
    explicit LineBlur(int capacity, double deviation)
        : kernel(size_t(std::max(1, CGaussianBlurLine::kernelLimit(deviation, capacity))))
        , lines(2 * size_t(capacity))
        , blur(kernel.data(), CGaussianBlurLine::kernelLimit(deviation, capacity), lines.data(),
               capacity)
    {
        blur.setDeviation(deviation);
    }
    std::vector<unsigned char> run(std::vector<unsigned char> line)
    {
        blur.blur(line.data(), 1, int(line.size()));
        return line;
    }

    std::vector<float> kernel;
    std::vector<int64_t> lines;
    CGaussianBlurLine blur;
};

TEST(GaussianBlurLine, BoxSizesAndInputMarginsByDeviation)
{
    struct Case {
        double deviation;
        int32_t box, margin;
    };
    const Case cases[] = {{1.5, 3, 5},   {2, 4, 6},     {2.5, 5, 8},     {3, 6, 9},
                          {10, 19, 29},  {100, 188, 282}, {0, 0, 0},     {-1, 0, 0},
                          {std::nan(""), 0, 0}, {1e20, INT32_MAX, INT32_MAX}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.box, CGaussianBlurLine::boxSize(c.deviation)) << c.deviation;
        EXPECT_EQ(c.margin, CGaussianBlurLine::inputMargin(c.deviation)) << c.deviation;
    }
    EXPECT_EQ(7, CGaussianBlurLine::kernelLimit(1.5, 100));
    EXPECT_EQ(100, CGaussianBlurLine::kernelLimit(1e20, 100));
    EXPECT_EQ(0, CGaussianBlurLine::kernelLimit(0.1, 100));
}

TEST(GaussianBlurLine, BelowTwoPixelsTheTrueKernelIsUsed)
{
    LineBlur small(41, 1.5);
    ASSERT_EQ(0, small.blur.box());
    // Weights down to 0.0001: the centre and five each side.
    ASSERT_EQ(6, small.blur.kernelSize());
    float sum = small.blur.kernel()[0];
    for (int i = 1; i < 6; ++i)
        sum += 2 * small.blur.kernel()[i];
    EXPECT_NEAR(1.0, sum, 1e-6);
    std::vector<unsigned char> impulse(41, 0);
    impulse[20] = 255;
    const std::vector<unsigned char> out = small.run(impulse);
    for (int i = 0; i < 41; ++i) {
        const int k = std::abs(i - 20);
        const int expected = k < 6 ? int(255 * small.blur.kernel()[k] + 0.5f) : 0;
        EXPECT_EQ(expected, out[i]) << i;
    }
    // Boxes of 3 would give 255 x 7 / 27 = 66 at the centre.
    EXPECT_EQ(68, out[20]);
    // A kernel of one weight leaves the line as it is.
    LineBlur tiny(41, 0.1);
    EXPECT_EQ(0, tiny.blur.kernelSize());
    EXPECT_EQ(impulse, tiny.run(impulse));
}

// The three boxes as direct sums over the line (sums outside it count as 0).
std::vector<unsigned char> threeBoxes(const std::vector<unsigned char>& line, int d)
{
    const int n = int(line.size());
    const int h = d / 2;
    const int boxes[3][2] = {{d % 2 ? h : h, d % 2 ? h : h - 1},
                             {d % 2 ? h : h - 1, h},
                             {h, h}};
    std::vector<double> a(line.begin(), line.end());
    for (const auto& box : boxes) {
        std::vector<double> b(size_t(n), 0);
        for (int i = 0; i < n; ++i)
            for (int j = i - box[0]; j <= i + box[1]; ++j)
                if (j >= 0 && j < n)
                    b[size_t(i)] += a[size_t(j)];
        a = b;
    }
    const double divisor = d % 2 ? double(d) * d * d : double(d) * d * (d + 1);
    std::vector<unsigned char> out;
    for (double value : a)
        out.push_back(static_cast<unsigned char>(std::min(255.0, value / divisor + 0.5)));
    return out;
}

TEST(GaussianBlurLine, FromTwoPixelsThreeBoxesOfOddOrEvenSize)
{
    std::vector<unsigned char> line(60, 0);
    for (int i = 20; i < 40; ++i)
        line[size_t(i)] = static_cast<unsigned char>((i * 37) % 256);
    for (double deviation : {2.0, 2.5, 3.0, 5.0, 10.0}) {
        LineBlur blur(60, deviation);
        ASSERT_EQ(0, blur.blur.kernelSize()) << deviation;
        EXPECT_EQ(threeBoxes(line, CGaussianBlurLine::boxSize(deviation)), blur.run(line))
            << deviation;
    }
    // Opaque everywhere stays opaque where the three boxes lie inside.
    LineBlur five(60, 5);
    EXPECT_EQ(255, five.run(std::vector<unsigned char>(60, 255))[30]);
}

TEST(GaussianBlurLine, DeviationsFarBeyondTheLineSumTheWholeLine)
{
    for (double deviation : {1e6, 1e20, double(INFINITY)}) {
        LineBlur huge(50, deviation);
        const std::vector<unsigned char> out = huge.run(std::vector<unsigned char>(50, 255));
        for (unsigned char value : out)
            EXPECT_EQ(0, value) << deviation;
    }
    // A line of 0 is skipped and stays 0.
    LineBlur blur(50, 3);
    EXPECT_EQ(std::vector<unsigned char>(50, 0), blur.run(std::vector<unsigned char>(50, 0)));
}

} // namespace
