/*
 * Pins down the edge cases of the geometry types: the order in which matrices combine, inverses
 * that do not exist, rounding and clamping to 16-bit rectangles, and how empty and full rectangles
 * behave. Further tests cover layout status, copies of length sets and the growth of the pointer
 * stack. Each test builds its own values, so they can run in any order; the string test also
 * switches to a comma locale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CommaLocaleTestSupport.h"

#include "SVGFloatPoint.h"
#include "SVGInt16Rect.h"
#include "SVGLayout.h"
#include "SVGMatrix.h"
#include "SVGPointerStack.h"
#include "SVGRectType.h"
#include "SVGRectangle.h"

namespace {

void expectRect(const SVGInt16Rect& r, int l, int t, int rt, int b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}

} // namespace

TEST(SVGMatrix, ConcatOrderDecidesWhichMapActsFirst)
{
    const SVGMatrix translate = {1, 0, 0, 1, 10, 0};
    const SVGMatrix scale = {2, 0, 0, 2, 0, 0};

    SVGMatrix m = translate;
    // After concat() the argument acts first: x = 1 is doubled to 2, then moved by 10 to 12. After
    // concatRight() below it acts last: 1 moves to 11, then doubles to 22.
    m.concat(scale);
    _SVGFloatPoint p = {1, 1};
    m.applyToPoint(p);
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 2);

    m = translate;
    m.concatRight(scale);
    p = {1, 1};
    m.applyToPoint(p);
    EXPECT_FLOAT_EQ(p.x, 22);
    EXPECT_FLOAT_EQ(p.y, 2);
}

TEST(SVGMatrix, InverseOfRegularMatrixAndInPlace)
{
    SVGMatrix m = {2, 0, 0, 4, 6, 8};
    SVGMatrix inverse = SVGMatrix::identity;
    ASSERT_TRUE(m.calculateInverse(&inverse));
    // The matrix maps x to 2x + 6 and y to 4y + 8, so the inverse halves x and takes off 3, and
    // quarters y and takes off 2.
    EXPECT_EQ(inverse, (SVGMatrix{0.5f, 0, 0, 0.25f, -3, -2}));

    // The result may be the matrix itself, so the inverse must not be written while the old
    // entries are still being read.
    ASSERT_TRUE(m.calculateInverse(&m));
    EXPECT_EQ(m, inverse);
}

TEST(SVGMatrix, SingularMatrixHasNoInverseAndLeavesResultAlone)
{
    const SVGMatrix singular = {1, 2, 2, 4, 5, 6};
    // The determinant here is about 1e-60 and not zero, but the inverse would need a translation
    // near -1e60, which no float holds. The matrix above has determinant 1 * 4 - 2 * 2 = 0.
    const SVGMatrix huge = {1e-30f, 0, 0, 1e-30f, 1e30f, 0};
    for (const SVGMatrix& m : {singular, huge}) {
        SVGMatrix out = {7, 7, 7, 7, 7, 7};
        EXPECT_FALSE(m.calculateInverse(&out));
        EXPECT_EQ(out, (SVGMatrix{7, 7, 7, 7, 7, 7}));
    }
    EXPECT_FALSE(singular.calculateInverse(nullptr));
}

TEST(SVGMatrix, StringRepresentation)
{
    EXPECT_STREQ(SVGMatrix::identity.getStringRepresentation().c_str(),
                 "matrix(1.000000 0.000000 0.000000 1.000000 0.000000 0.000000)");
    // Each entry prints with 39 digits before the point, so six of them make about the longest
    // text there is. Only its start is checked, as the digits themselves do not matter here.
    const SVGMatrix big = {3.4e38f, -3.4e38f, 3.4e38f, -3.4e38f, 3.4e38f, -3.4e38f};
    EXPECT_EQ(big.getStringRepresentation().find("matrix("), 0u);

    // This locale writes decimals with a comma; the text must keep the point whatever the locale.
    CommaLocale locale;
    ASSERT_TRUE(locale.active()) << "de_DE.UTF-8 must be installed (scripts/install-deps.sh)";
    const SVGMatrix half = {0.5f, 0, 0, 1.5f, 2.25f, -1};
    EXPECT_STREQ(half.getStringRepresentation().c_str(),
                 "matrix(0.500000 0.000000 0.000000 1.500000 2.250000 -1.000000)");
}

TEST(SVGRectangle, IntersectionCases)
{
    SVGRectangle r = {0, 0, 10, 10};
    // The last two numbers are width and height: the right edges are 10 and 15, so the result runs
    // from 5 to 10 and is 5 wide.
    r.intersectWith({5, 5, 10, 10});
    EXPECT_EQ(r, (SVGRectangle{5, 5, 5, 5}));

    r = {0, 0, 10, 10};
    r.intersectWith({20, 20, 5, 5});
    EXPECT_EQ(r, SVGRectangle::emptyRect);

    r = {0, 0, 10, 10};
    const SVGRectangle emptyOther = {1, 2, 0, 3};
    r.intersectWith(emptyOther);
    // An empty argument is taken over as it is, with its origin 1, 2, and not turned into
    // emptyRect.
    EXPECT_EQ(r, emptyOther);

    SVGRectangle empty = SVGRectangle::emptyRect;
    empty.intersectWith({0, 0, 10, 10});
    EXPECT_EQ(empty, SVGRectangle::emptyRect);
}

TEST(SVGInt16Rect, RoundsOutwardFromFloatRectangle)
{
    expectRect(SVGInt16Rect(SVGRectangle{0.5f, 0.5f, 1, 1}), 0, 0, 2, 2);
    // The left edge -1.5 goes down to -2 and the right edge 1.5 up to 2; the bottom edge 2.25 goes
    // up to 3.
    expectRect(SVGInt16Rect(SVGRectangle{-1.5f, 2, 3, 0.25f}), -2, 2, 2, 3);
    // The far edge is the ceiling of the exact sum, also where the sum in
    // double rounds down to a whole number.
    const float tiny = std::ldexp(1.0f, -50);
    // Near 1000 neighbouring doubles lie 2^-43 apart, so adding 2^-50 is lost in the sum and a
    // plain ceiling would answer 1000 instead of 1001.
    expectRect(SVGInt16Rect(SVGRectangle{1000, -1000, tiny, tiny}), 1000, -1000, 1001, -999);
    EXPECT_EQ(SVGInt16Rect(SVGRectangle{0, 0, 0, 5}), SVGInt16Rect::emptyRect);
    EXPECT_EQ(SVGInt16Rect(SVGRectangle{0, 0, 5, -1}), SVGInt16Rect::emptyRect);
}

TEST(SVGInt16Rect, OutOfRangeCoordinatesSaturate)
{
    // The top -40000.5 clamps to -32768, and the bottom, 39999.5 rounded up to 40000, clamps to
    // 32767.
    expectRect(SVGInt16Rect(SVGRectangle{-1e9f, -40000.5f, 2e9f, 80000}), -32768, -32768, 32767, 32767);
    expectRect(SVGInt16Rect(SVGRectangle{100, 100, 1e30f, 1e30f}), 100, 100, 32767, 32767);
    // Entirely beyond the range: both edges clamp to the same value.
    EXPECT_EQ(SVGInt16Rect(SVGRectangle{40000, 0, 10, 10}), SVGInt16Rect::emptyRect);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(SVGInt16Rect(SVGRectangle{nan, 0, 10, 10}), SVGInt16Rect::emptyRect);
    const float inf = std::numeric_limits<float>::infinity();
    // With an infinite width the rounding error term in the ceiling is NaN, which is not above 0,
    // so the edge stays infinite and then clamps.
    expectRect(SVGInt16Rect(SVGRectangle{0, 0, inf, 1}), 0, 0, 32767, 1);
}

TEST(SVGInt16Rect, OffsetUnionIntersectAndArea)
{
    SVGInt16Rect full;
    full.makeFull();
    SVGInt16Rect r = full;
    // The full rectangle stays put: moved by 5, its right edge 32767 would wrap round to -32764.
    r.offset(5, 5);
    EXPECT_EQ(r, full);
    r = SVGInt16Rect::emptyRect;
    r.offset(5, 5);
    EXPECT_EQ(r, SVGInt16Rect::emptyRect);
    r = SVGInt16Rect(1, 2, 3, 4);
    r.offset(5, -5);
    expectRect(r, 6, -3, 8, -1);

    SVGInt16Rect u;
    // A default rectangle is empty and adds nothing to a union; otherwise the point 0, 0 would
    // pull the left and top edges to 0.
    u.unionWith(SVGInt16Rect(1, 2, 3, 4));
    expectRect(u, 1, 2, 3, 4);
    u.unionWith(SVGInt16Rect(-1, 3, 2, 10));
    expectRect(u, -1, 2, 3, 10);
    EXPECT_EQ(u.area(), 4 * 8);

    SVGInt16Rect i(0, 0, 10, 10);
    i.intersectWith(SVGInt16Rect::emptyRect);
    EXPECT_EQ(i, SVGInt16Rect::emptyRect);
    i = SVGInt16Rect(0, 0, 10, 10);
    i.intersectWith(SVGInt16Rect(20, 20, 30, 30));
    EXPECT_EQ(i, SVGInt16Rect::emptyRect);
    EXPECT_EQ(i.area(), 0);
    EXPECT_TRUE(SVGInt16Rect(0, 0, 10, 10).intersects(SVGInt16Rect(9, 9, 20, 20)));
    // Right and bottom edges are exclusive, so rectangles that merely share the edge at 10 do not
    // intersect.
    EXPECT_FALSE(SVGInt16Rect(0, 0, 10, 10).intersects(SVGInt16Rect(10, 0, 20, 20)));
    // The true area is 65535 * 65535 = 4294836225, which is too large for 32 bits.
    EXPECT_EQ(full.area(), INT32_MAX);
}

TEST(SVGLayout, UnionKeepsCoveringStatusOrTakesWeaker)
{
    SVGLayout outer = {SVGInt16Rect(0, 0, 100, 100), 3};
    outer.unionWith({SVGInt16Rect(10, 10, 20, 20), 1});
    EXPECT_EQ(outer.status, 3);
    expectRect(outer.rect, 0, 0, 100, 100);

    // Neither rectangle covers the other, so the lower of the statuses 3 and 1 results.
    SVGLayout a = {SVGInt16Rect(0, 0, 10, 10), 3};
    a.unionWith({SVGInt16Rect(5, 5, 20, 20), 1});
    EXPECT_EQ(a.status, 1);
    expectRect(a.rect, 0, 0, 20, 20);

    // Here the argument covers this layout, so its status 3 replaces the 1.
    SVGLayout inner = {SVGInt16Rect(10, 10, 20, 20), 1};
    inner.unionWith({SVGInt16Rect(0, 0, 100, 100), 3});
    EXPECT_EQ(inner.status, 3);

    SVGLayout empty = SVGLayout::tightEmptyLayout;
    empty.unionWith({SVGInt16Rect(1, 1, 2, 2), 0});
    EXPECT_EQ(empty.status, 0);
}

TEST(SVGRectType, UnsetSourceDoesNotClearAndEqualityRules)
{
    SVGRectType unset, set;
    EXPECT_TRUE(unset == SVGRectType());
    SVGLength* l = set.setLengths();
    EXPECT_EQ(l[2].unit, kSVGLengthUserUnits);
    EXPECT_EQ(l[2].isDefault, 1);
    l[0].value = 5;
    EXPECT_FALSE(set == unset);

    SVGRectType copy;
    copy = set;
    EXPECT_TRUE(copy == set);
    copy = unset;
    EXPECT_TRUE(copy.isSet());

    // Keywords compare by their stored word, even where the bits are NaN.
    SVGRectType k1, k2;
    k1.setLengths()[1].setKeyword(-1);
    k2.setLengths()[1].setKeyword(-1);
    EXPECT_TRUE(k1 == k2);
    k2.setLengths()[1].setKeyword(2);
    EXPECT_FALSE(k1 == k2);

    SVGRectType deep(set);
    // The copy has lengths of its own, so writing 6 to it leaves the 5 in the source.
    deep.setLengths()[0].value = 6;
    EXPECT_EQ(set.lengths()[0].value, 5);
}

TEST(SVGPointerStack, GrowsByFourAndPopsSafely)
{
    SVGPointerStack stack;
    EXPECT_EQ(stack.topOfStack(), nullptr);
    EXPECT_EQ(stack.pop(), nullptr);
    int items[5];
    for (int& item : items)
        stack.push(&item);
    // The fifth push exceeds the first four places and adds four more.
    EXPECT_EQ(stack.capacity(), 8u);
    EXPECT_EQ(stack.topOfStack(), &items[4]);
    for (int i = 4; i >= 0; --i)
        EXPECT_EQ(stack.pop(), &items[i]);
    EXPECT_EQ(stack.pop(), nullptr);
    EXPECT_EQ(stack.count(), 0u);
}

TEST(SVGFloatPoint, Distance)
{
    EXPECT_FLOAT_EQ(DistanceBetweenSVGFloatPoints({0, 0}, {3, 4}), 5);
}
