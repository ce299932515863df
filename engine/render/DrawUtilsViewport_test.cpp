// The drawing helpers' arithmetic: the viewBox fit, inverses, products and
// layouts moved by a matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DrawUtils.h"
#include "SVGLayout.h"
#include "SVGRectangle.h"

namespace {

const float kInfinity = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// One row of the fit table; name is printed with each failed comparison to show which row it was.
struct FitCase {
    const char* name;
    SVGRectangle viewport;
    SVGRectangle viewBox;
    int32_t align;
    int32_t meet;
    SVGMatrix expected;
};

TEST(DrawUtilsViewport, ViewBoxFits)
{
    const SVGRectangle square{0, 0, 200, 200};
    const SVGRectangle wide{0, 0, 100, 50};
    // For the first row the scales are 200/100 = 2 and 200/50 = 4. Meet takes 2 and leaves 200 -
    // 100 = 100 in height, half of it above. Slice takes 4 and overflows the width by 200, hence
    // -100.
    const FitCase cases[] = {
        {"xMidYMid meet", square, wide, 5, 0, {2, 0, 0, 2, 0, 50}},
        {"xMidYMid slice", square, wide, 5, 1, {4, 0, 0, 4, -100, 0}},
        {"xMaxYMax meet", square, wide, 1, 0, {2, 0, 0, 2, 0, 100}},
        {"xMinYMin meet", square, wide, 9, 0, {2, 0, 0, 2, 0, 0}},
        {"none", square, wide, 0, 0, {2, 0, 0, 4, 0, 0}},
        // A side that is not above 0 takes the default scale and nothing
        // is offset.
        {"zero width", square, {0, 0, 0, 50}, 5, 0, {3, 0, 0, 3, 0, 0}},
        {"moved viewBox", {10, 20, 200, 200}, {50, 0, 100, 50}, 9, 0, {2, 0, 0, 2, -90, 20}},
        {"alignment out of range", square, wide, 12, 0, {2, 0, 0, 2, 0, 0}},
    };
    for (const FitCase& c : cases) {
        SVGMatrix m = SVGMatrix::identity;
        // The default scale of 3 matters in the zero-width row alone: x takes 3, y would be 200/50
        // = 4, and meet keeps the smaller.
        DrawUtils::computeAlignAndMeetTransform(m, c.viewport, c.viewBox, 3, c.align, c.meet);
        EXPECT_FLOAT_EQ(m.a, c.expected.a) << c.name;
        EXPECT_FLOAT_EQ(m.b, c.expected.b) << c.name;
        EXPECT_FLOAT_EQ(m.c, c.expected.c) << c.name;
        EXPECT_FLOAT_EQ(m.d, c.expected.d) << c.name;
        EXPECT_FLOAT_EQ(m.e, c.expected.e) << c.name;
        EXPECT_FLOAT_EQ(m.f, c.expected.f) << c.name;
    }
    // A scale that is not a number becomes 1.
    SVGMatrix m = SVGMatrix::identity;
    // Alignment 0 keeps the axes apart, so the NaN width affects the x scale alone.
    DrawUtils::computeAlignAndMeetTransform(m, {0, 0, kNaN, 10}, wide, 1, 0, 0);
    EXPECT_EQ(m.a, 1);
}

TEST(DrawUtilsViewport, InversesAreReportedOnlyWhenTheyExist)
{
    SVGMatrix out{7, 7, 7, 7, 7, 7};
    const SVGMatrix scaled{2, 0, 0, 4, 10, 20};
    // The determinant is 2 * 4 = 8, so e becomes (0 - 10 * 4) / 8 = -5 and f becomes (0 - 20 * 2)
    // / 8 = -5.
    ASSERT_TRUE(DrawUtils::ComputeInverseMatrix(&out, &scaled));
    EXPECT_FLOAT_EQ(out.a, 0.5f);
    EXPECT_FLOAT_EQ(out.d, 0.25f);
    EXPECT_FLOAT_EQ(out.e, -5);
    EXPECT_FLOAT_EQ(out.f, -5);

    // The first four fail on the determinant: zero twice (1 * 4 - 2 * 2), then infinite and NaN.
    // The others have a usable determinant but an inverse with a part that is not finite.
    const SVGMatrix unusable[] = {
        {0, 0, 0, 0, 0, 0},         {1, 2, 2, 4, 0, 0},     {kInfinity, 0, 0, 1, 0, 0},
        {kNaN, 0, 0, 1, 0, 0},      {1, 0, 0, 1, kNaN, 0},  {1e-30f, 0, 0, 1e-30f, 1e10f, 0},
        {1, 0, 0, 1, kInfinity, 0},
    };
    for (const SVGMatrix& m : unusable) {
        // The sevens would show any partial write on failure.
        SVGMatrix untouched{7, 7, 7, 7, 7, 7};
        EXPECT_FALSE(DrawUtils::ComputeInverseMatrix(&untouched, &m)) << m.a << " " << m.e;
        EXPECT_EQ(untouched.a, 7);
        EXPECT_EQ(untouched.f, 7);
    }
}

TEST(DrawUtilsViewport, TheSecondMatrixOfAProductActsFirst)
{
    SVGMatrix m{2, 0, 0, 2, 10, 0};
    DrawUtils::ConcatMatrix(m, SVGMatrix{1, 0, 0, 1, 5, 5});
    // The shift of 5 is scaled before the old offset is added: 10 + 2 * 5 = 20, and 0 + 2 * 5 = 10
    // for f.
    EXPECT_EQ(m.e, 20);
    EXPECT_EQ(m.f, 10);
    EXPECT_EQ(m.a, 2);
}

TEST(DrawUtilsViewport, LayoutsMoveWithTheirElement)
{
    // A tight layout grows by a pixel and becomes status 2.
    SVGLayout tight;
    tight.rect = SVGInt16Rect(0, 0, 10, 10);
    tight.status = 3;
    DrawUtils::transformLayout(tight, SVGMatrix::identity);
    EXPECT_EQ(tight.rect, SVGInt16Rect(-1, -1, 11, 11));
    EXPECT_EQ(tight.status, 2);

    SVGLayout loose;
    loose.rect = SVGInt16Rect(0, 0, 10, 10);
    loose.status = 2;
    DrawUtils::transformLayout(loose, SVGMatrix{-2, 0, 0, 0.5f, 5, 0});
    // The negative scale swaps the sides: x of 0 and 10 map to 5 and -15, and the smaller becomes
    // left. Status 2 gets no extra pixel.
    EXPECT_EQ(loose.rect, SVGInt16Rect(-15, 0, 5, 5));

    // Edges that leave the 16-bit range, or are no numbers at all, open the
    // layout outwards rather than shrinking it.
    for (float scale : {kInfinity, kNaN, 1e9f}) {
        SVGLayout far;
        // Starts at 1 instead of 0, because an edge at 0 would stay in range under a scale of 1e9.
        far.rect = SVGInt16Rect(1, 1, 10, 10);
        far.status = 2;
        DrawUtils::transformLayout(far, SVGMatrix{scale, 0, 0, scale, 0, 0});
        EXPECT_EQ(far.rect.left, -32768) << scale;
        EXPECT_EQ(far.rect.right, 32767) << scale;
        EXPECT_EQ(far.rect.top, -32768) << scale;
        EXPECT_EQ(far.rect.bottom, 32767) << scale;
    }
}

} // namespace
