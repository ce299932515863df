// The trait animators on elements of the real tables: numbers, integers,
// lengths, lists, paths, transforms, colours and paints, motion, the
// shorthands, and the dummy. Each animation is set up as the animation
// engine does it: the element prepared for animation, setInterval, then
// applyAnimationDispatcher with the fraction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "CColorTraitAnimators.h"
#include "CLengthTraitContainers.h"
#include "CNumberTraitAnimators.h"
#include "CPathTraitAnimators.h"
#include "CShorthandTraitAnimators.h"
#include "CTransformTraitAnimators.h"
#include "SVGColor.h"
#include "SVGMatrix.h"
#include "SVGPaint.h"
#include "SVGPathType.h"
#include "SVGRGBAQuad.h"
#include "SVGStringList.h"
#include "TraitAtoms.h"
#include "TraitTablesTestSupport.h"

using namespace tabletest;

namespace {

// These tell the trait list which kind of animation element asks for the animator; colours are
// requested with the colour kind and transforms with the transform kind.
const unsigned int kAnimate = CTraitContainer::kAnimatedByAnimate;
const unsigned int kAnimateTransform = CTraitContainer::kAnimatedByTransform;
const unsigned int kAnimateColor = CTraitContainer::kAnimatedByAnimateColor;
// Leaves it to the lookup whether a name is an XML attribute, such as k1, or a style property,
// such as stop-color.
const SVGAttributeType kAuto = kSVGAttributeTypeAuto;

class TraitAnimatorsTest : public TableTest {
protected:
    // Sets the interval and applies the fraction, as the engine does.
    static void run(CTraitAnimator& a, const char* from, const char* to, AnimationType type,
                    float fraction, unsigned int iteration = 0)
    {
        // A failed ASSERT leaves only this helper. The calling test goes on, and its next
        // expectations then see the value of the run before.
        ASSERT_TRUE(a.setInterval(nullptr, XPString(from), XPString(to), iteration, type));
        a.applyAnimationDispatcher(nullptr, fraction);
    }
    // Writes a path as text, such as "M0 0 L15 0", so that operations and coordinates are compared
    // in one string. The index d runs on through the whole coordinate array while n counts within
    // one operation. An end operation adds nothing, and one without a letter here shows as "?".
    static std::string pathText(const SVGPathType& path)
    {
        std::string text;
        unsigned int d = 0;
        for (unsigned int i = 0; i < path.getOpCount(); ++i) {
            const PathOp op = path.getOps()[i];
            text += op == kPathOpMoveTo    ? "M"
                    : op == kPathOpLineTo  ? "L"
                    : op == kPathOpCurveTo ? "C"
                    : op == kPathOpEnd     ? ""
                                           : "?";
            for (unsigned int n = 0; n < SVGPathType::dataParamsOf(op); ++n, ++d) {
                char number[32];
                std::snprintf(number, sizeof number, "%g", double(path.getData()[d]));
                text += (n ? " " : "") + std::string(number);
            }
            // Counts on the path closing with an end operation. With M, L and end there are three,
            // so M is followed by a space (0 + 2 < 3) and L is not (1 + 2 is not below 3).
            if (op != kPathOpEnd && i + 2 < path.getOpCount())
                text += " ";
        }
        return text;
    }
};

TEST_F(TraitAnimatorsTest, NumbersFollowTheAnimationTypes)
{
    SVGElementImpl* composite = make("feComposite", SVGfeCompositeElementValues::m_pClassTraitList,
                                     {{"k1", "100"}});
    auto k1 = animate(composite, "k1", kAuto, kAnimate);
    ASSERT_NE(nullptr, k1);
    EXPECT_EQ(typeid(CFloatTraitAnimator), typeid(*k1));
    // The false asks for the attribute, where tests of style properties pass true. The value is
    // read afresh on each call.
    const auto k1Now = [&] { return value<float>(composite, "k1", false, kAnimatedValues); };

    // A quarter of the way from 10 to 20 is 12.5.
    run(*k1, "10", "20", kAnimationFromTo, 0.25f);
    EXPECT_FLOAT_EQ(12.5f, k1Now());
    k1->setRepeatDistance(nullptr, XPString("20"));
    // Iteration 2 adds two repeat distances: 12.5 + 2 * 20 = 52.5.
    run(*k1, "10", "20", kAnimationFromTo, 0.25f, 2);
    EXPECT_FLOAT_EQ(52.5f, k1Now());
    k1->setRepeatDistance(nullptr, XPString());

    // Additive types start from the base value.
    k1->getBaseValue(nullptr);
    // The base value 100 plus the interpolated 12.5.
    run(*k1, "10", "20", kAnimationFromToAdditive, 0.25f);
    EXPECT_FLOAT_EQ(112.5f, k1Now());
    // Fetched again because the run before left 112.5 in the running result. From 100 a quarter of
    // the way to 20 is 80.
    k1->getBaseValue(nullptr);
    run(*k1, "", "20", kAnimationTo, 0.25f);
    EXPECT_FLOAT_EQ(80.0f, k1Now());
    // From-by: to is from + by.
    run(*k1, "10", "5", kAnimationFromBy, 1.0f);
    EXPECT_FLOAT_EQ(15.0f, k1Now());

    // Types above 5 write the running result again, unchanged.
    k1->getBaseValue(nullptr);
    run(*k1, "10", "20", AnimationType(6), 0.5f);
    EXPECT_FLOAT_EQ(100.0f, k1Now());
    // The running result is a static member and not part of one animator, which is why a run that
    // builds on the base value is preceded by getBaseValue.
    EXPECT_FLOAT_EQ(100.0f, CFloatTraitAnimator::m_fAnimatedResult);
}

TEST_F(TraitAnimatorsTest, IntegersRoundHalfUpAndSaturate)
{
    SVGElementImpl* turbulence =
        make("feTurbulence", SVGfeTurbulenceElementValues::m_pClassTraitList);
    auto octaves = animate(turbulence, "numOctaves", kAuto, kAnimate);
    ASSERT_NE(nullptr, octaves);
    EXPECT_EQ(typeid(CIntTraitAnimator), typeid(*octaves));
    const auto now = [&] {
        return value<int32_t>(turbulence, "numOctaves", false, kAnimatedValues);
    };

    // 1.5 goes up to 2, while 1.49 below goes down to 1.
    run(*octaves, "1", "2", kAnimationFromTo, 0.5f);
    EXPECT_EQ(2, now());
    run(*octaves, "1", "2", kAnimationFromTo, 0.49f);
    EXPECT_EQ(1, now());
    // The float nearest the largest integer is above it.
    run(*octaves, "-2147483648", "2147483647", kAnimationFromTo, 1.0f);
    // As a float the end value is 2147483648, one more than an int32_t holds, so the conversion
    // has to clamp.
    EXPECT_EQ(INT32_MAX, now());
    // The other way round the start is the value that does not fit; the end, -2147483648, is exact
    // as a float.
    run(*octaves, "2147483647", "-2147483648", kAnimationFromTo, 1.0f);
    EXPECT_EQ(INT32_MIN, now());

    // NaN fails every comparison with a limit, so it needs a result of its own: 0.
    EXPECT_EQ(0, CIntTraitAnimator::roundedInteger(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(INT32_MAX, CIntTraitAnimator::roundedInteger(std::numeric_limits<float>::infinity()));
    // Halves go towards positive infinity, not away from zero: -2.5 + 0.5 is -2, and its floor is
    // -2.
    EXPECT_EQ(-2, CIntTraitAnimator::roundedInteger(-2.5f));
}

TEST_F(TraitAnimatorsTest, LengthsSwitchBetweenUnitsAndAddInOne)
{
    SVGElementImpl* rect = make("rect", SVGRectElementValues::m_pClassTraitList);
    auto width = animate(rect, "width", kAuto, kAnimate);
    ASSERT_NE(nullptr, width);
    const auto now = [&] { return value<SVGLength>(rect, "width", false, kAnimatedValues); };

    // Pixels and a percentage are not blended here: below 0.5 the from value stands whole with its
    // unit, and from exactly 0.5 the to value does.
    run(*width, "10px", "20%", kAnimationFromTo, 0.49f);
    EXPECT_EQ(10.0f, now().value);
    EXPECT_EQ(kSVGLengthPx, now().unit);
    run(*width, "10px", "20%", kAnimationFromTo, 0.5f);
    EXPECT_EQ(20.0f, now().value);
    EXPECT_EQ(kSVGLengthPercentage, now().unit);
    // An animated length counts as given, even though the element has no width attribute.
    EXPECT_EQ(0, now().isDefault);

    // With one unit the by value is added first, so the end is 10 + 20 = 30px.
    run(*width, "10px", "20px", kAnimationFromBy, 1.0f);
    EXPECT_EQ(30.0f, now().value);
    EXPECT_EQ(kSVGLengthPx, now().unit);
    run(*width, "10px", "20px", kAnimationFromTo, 0.5f);
    EXPECT_EQ(15.0f, now().value);

    // A keyword of baseline-shift is written whole.
    SVGElementImpl* tspan = make("tspan", SVGTextContainerElementValues::m_pClassTraitList);
    auto shift = animate(tspan, "baseline-shift", kAuto, kAnimate);
    ASSERT_NE(nullptr, shift);
    // A keyword has no number to add to or to interpolate, so even an additive run at 0.25 leaves
    // "super" as it is.
    run(*shift, "super", "10", kAnimationFromToAdditive, 0.25f);
    const SVGLength& shifted = value<SVGLength>(tspan, "baseline-shift", true, kAnimatedValues);
    EXPECT_EQ(kSVGLengthKeyword, shifted.unit);
    // The keyword is held as a code, and 2 is the one for super.
    EXPECT_EQ(2, shifted.keyword());
}

TEST_F(TraitAnimatorsTest, ListsInterpolateUpToTheShorterList)
{
    SVGElementImpl* text = make("text", SVGTextElementValues::m_pClassTraitList);
    auto x = animate(text, "x", kAuto, kAnimate);
    ASSERT_NE(nullptr, x);
    // Returns a pointer to the animated list itself, so no copy is made and each call looks the
    // list up again.
    const auto now = [&] {
        return &value<SVGObjectArray<SVGLength>>(text, "x", false, kAnimatedValues);
    };
    // Items pair up by position: 1 to 11 gives 6 and 2 to 22 gives 12. The third from item has no
    // partner and is dropped.
    run(*x, "1 2 3", "11 22", kAnimationFromTo, 0.5f);
    ASSERT_EQ(2u, now()->getCount());
    EXPECT_EQ(6.0f, (*now())[0].value);
    EXPECT_EQ(12.0f, (*now())[1].value);
    // An empty from list counts as zeros.
    run(*x, "", "10 20 30", kAnimationFromTo, 0.5f);
    // The count comes from the to list here, so an empty from list does not shorten the result to
    // nothing. The last item is half of 30.
    ASSERT_EQ(3u, now()->getCount());
    EXPECT_EQ(15.0f, (*now())[2].value);
    // Differing units switch item by item.
    run(*x, "10px 10", "20% 20", kAnimationFromTo, 0.25f);
    // At 0.25 the first item keeps its 10px, while the second, whose units agree, moves from 10 to
    // 12.5.
    ASSERT_EQ(2u, now()->getCount());
    EXPECT_EQ(kSVGLengthPx, (*now())[0].unit);
    EXPECT_EQ(12.5f, (*now())[1].value);
    // A running result longer or shorter than the lists is never read past
    // the working count.
    x->getBaseValue(nullptr);
    // Five from items against one to item leave a working count of 1.
    run(*x, "1 2 3 4 5", "1", kAnimationFromToAdditive, 1.0f);
    EXPECT_EQ(1u, now()->getCount());
    // With both lists empty the result is an empty list, whatever the run before left behind.
    run(*x, "", "", kAnimationTo, 0.5f);
    EXPECT_EQ(0u, now()->getCount());

    auto rotate = animate(text, "rotate", kAuto, kAnimate);
    ASSERT_NE(nullptr, rotate);
    // Plain numbers follow the same rule: 0 to 90 gives 45, 90 to 180 gives 135, and 270 is
    // dropped.
    run(*rotate, "0 90", "90 180 270", kAnimationFromTo, 0.5f);
    const auto& angles = value<SVGObjectArray<float>>(text, "rotate", false, kAnimatedValues);
    ASSERT_EQ(2u, angles.getCount());
    EXPECT_EQ(45.0f, angles[0]);
    EXPECT_EQ(135.0f, angles[1]);
}

TEST_F(TraitAnimatorsTest, PathsInterpolateWhenTheirOperationsMatch)
{
    // The base value is a lone moveto, so that the runs further down meet a running result with
    // fewer operations than their own paths.
    SVGElementImpl* path = make("path", SVGPathElementValues::m_pClassTraitList, {{"d", "M0 0"}});
    auto d = animate(path, "d", kAuto, kAnimate);
    ASSERT_NE(nullptr, d);
    const auto now = [&] {
        return pathText(value<SVGPathType>(path, "d", false, kAnimatedValues));
    };
    // Both paths are a moveto and a lineto, so each coordinate is interpolated: 10 to 20 gives 15.
    run(*d, "M0 0 L10 0", "M0 0 L20 0", kAnimationFromTo, 0.5f);
    EXPECT_EQ("M0 0 L15 0", now());
    // A lineto and a curveto carry different numbers of coordinates, so the whole path switches at
    // 0.5.
    run(*d, "M0 0 L10 0", "M0 0 C1 1 2 2 3 3", kAnimationFromTo, 0.49f);
    EXPECT_EQ("M0 0 L10 0", now());
    run(*d, "M0 0 L10 0", "M0 0 C1 1 2 2 3 3", kAnimationFromTo, 0.5f);
    EXPECT_EQ("M0 0 C1 1 2 2 3 3", now());

    // From-by adds only operations that correspond.
    for (float fraction : {0.0f, 0.5f, 1.0f})
        run(*d, "M0 0 L1 1", "M0 0 C1 1 2 2 3 3", kAnimationFromBy, fraction);
    // The line has no counterpart in the by path's curve, so nothing is added to it. Only the
    // result of the last fraction, 1, is compared; the earlier ones just have to run through.
    EXPECT_EQ("M0 0 L1 1", now());
    // The operations match here, so the coordinates add up: 0 + 1 for the moveto and 1 + 1 for the
    // lineto.
    run(*d, "M0 0 L1 1", "M1 1 L1 1", kAnimationFromBy, 1.0f);
    EXPECT_EQ("M1 1 L2 2", now());

    // An additive from-by over a running result of other operations (the
    // base value "M0 0") switches rather than reading past its coordinates.
    d->getBaseValue(nullptr);
    // From plus by gives lines to 20 and 40. The base has no lines to add these to, so at 0.75 the
    // end value stands alone.
    run(*d, "M0 0 L10 0 L20 0", "M0 0 L10 0 L20 0", kAnimationFromByAdditive, 0.75f);
    EXPECT_EQ("M0 0 L20 0 L40 0", now());
    d->getBaseValue(nullptr);
    // The base "M0 0" and the by path do not correspond, so nothing is added and the base stays.
    run(*d, "M0 0 L10 0", "M5 5 L5 5", kAnimationBy, 0.5f);
    EXPECT_EQ("M0 0", now());

    // A value that does not parse stands for the default at its end.
    run(*d, "M0 0 L10 0", "L", kAnimationFromTo, 0.75f);
    // The unreadable "L" becomes the default, an empty path, and 0.75 is past the switch, so there
    // is no text.
    EXPECT_EQ("", now());
}

TEST_F(TraitAnimatorsTest, PointListsOfDifferentLengthsSwitch)
{
    SVGElementImpl* polygon = make("polygon", SVGPolygonElementValues::m_pClassTraitList);
    auto points = animate(polygon, "points", kAuto, kAnimate);
    ASSERT_NE(nullptr, points);
    EXPECT_EQ(typeid(CPathPolyTraitAnimator), typeid(*points));
    const auto now = [&] {
        // Counts coordinates and not points, so 4 means two points and 6 means three.
        return value<SVGPathType>(polygon, "points", false, kAnimatedValues).getDataCount();
    };
    run(*points, "0 0 10 10", "0 0 20 20", kAnimationFromTo, 0.5f);
    // Index 2 is the x of the second point, half way from 10 to 20.
    EXPECT_EQ(15.0f, value<SVGPathType>(polygon, "points", false, kAnimatedValues).getData()[2]);
    run(*points, "0 0 10 10", "0 0 20 20 30 30", kAnimationFromTo, 0.49f);
    EXPECT_EQ(4u, now());
    run(*points, "0 0 10 10", "0 0 20 20 30 30", kAnimationFromTo, 0.5f);
    EXPECT_EQ(6u, now());
}

TEST_F(TraitAnimatorsTest, TransformsOfEachKind)
{
    SVGElementImpl* g = make("g", SVGGroupElementValues::m_pClassTraitList);
    auto transform = animate(g, "transform", kAuto, kAnimateTransform);
    ASSERT_NE(nullptr, transform);
    auto* animator = dynamic_cast<CTransformTraitAnimator*>(transform.get());
    ASSERT_NE(nullptr, animator);

    animator->setInfo(CTransformTraitAnimator::kRotate);
    // The running matrix is static as well and could hold what an earlier test left, so it is
    // reset before the run.
    CTransformTraitAnimator::setIdentity();
    // Seen from the centre (50, 50) the point (100, 50) lies at (50, 0). A quarter turn takes that
    // to (0, 50), which is (50, 100) again in the element's coordinates.
    run(*animator, "0 50 50", "90 50 50", kAnimationFromTo, 1.0f);
    _SVGFloatPoint point = {100, 50};
    value<SVGMatrix>(g, "transform", false, kAnimatedValues).applyToPoint(point);
    EXPECT_NEAR(50.0f, point.x, 1e-4);
    EXPECT_NEAR(100.0f, point.y, 1e-4);

    // Three slots are the most a kind needs: an angle and a centre for a rotation. Scale and
    // translate use the first two.
    float p[3];
    animator->setInfo(CTransformTraitAnimator::kScale);
    // A single scale factor serves for both axes, whereas a single translate value below leaves y
    // at 0.
    ASSERT_TRUE(animator->parseNumberList(XPString("2"), p));
    EXPECT_EQ(2.0f, p[0]);
    EXPECT_EQ(2.0f, p[1]);
    animator->setInfo(CTransformTraitAnimator::kTranslate);
    ASSERT_TRUE(animator->parseNumberList(XPString("5"), p));
    EXPECT_EQ(5.0f, p[0]);
    EXPECT_EQ(0.0f, p[1]);
    // Each kind limits its own count: translate takes two numbers at most, rotate three and skewX
    // one.
    EXPECT_FALSE(animator->parseNumberList(XPString("1 2 3"), p));
    animator->setInfo(CTransformTraitAnimator::kRotate);
    EXPECT_FALSE(animator->parseNumberList(XPString("1 2 3 4"), p));
    EXPECT_FALSE(animator->parseNumberList(XPString(""), p));
    // An angle may carry a unit and comes out in degrees, 1.5708rad being about 90.0002. A comma
    // and a space both separate numbers.
    ASSERT_TRUE(animator->parseNumberList(XPString("1.5708rad,3 4"), p));
    EXPECT_NEAR(90.0f, p[0], 1e-3);
    animator->setInfo(CTransformTraitAnimator::kSkewX);
    EXPECT_FALSE(animator->parseNumberList(XPString("10 20"), p));

    // A to animation replaces the value from half way; additive ones
    // multiply onto the running matrix.
    animator->setInfo(CTransformTraitAnimator::kScale);
    // Gives the element an underlying transform, which getBaseValue then takes over as the start
    // of the to animation.
    g->getTraitList().setTraitValue(g, kTraitAtomTransform, false, XPString("translate(10)"));
    animator->getBaseValue(nullptr);
    // Below half way the scale has no effect, so a is still that of the plain translation.
    run(*animator, "", "3", kAnimationTo, 0.4f);
    EXPECT_EQ(1.0f, value<SVGMatrix>(g, "transform", false, kAnimatedValues).a);
    run(*animator, "", "3", kAnimationTo, 0.6f);
    EXPECT_EQ(3.0f, value<SVGMatrix>(g, "transform", false, kAnimatedValues).a);
    // The offset stays 10 because the scale is multiplied on after the translation, as in
    // translate(10) scale(3). The factor is the full 3 and not a part of it, although the fraction
    // is 0.6.
    EXPECT_EQ(10.0f, value<SVGMatrix>(g, "transform", false, kAnimatedValues).e);
    EXPECT_TRUE(CTransformTraitAnimator::replacesValue(0.5f));
    // The first call still has a matrix to reset; the second finds the identity already there.
    EXPECT_TRUE(CTransformTraitAnimator::setIdentity());
    EXPECT_FALSE(CTransformTraitAnimator::setIdentity());

    // The kind is still scale. The factors differ by 5 in x and by 1 in y, and the distance is 5
    // rather than the Euclidean 5.1.
    EXPECT_FLOAT_EQ(5.0f, animator->getDistance(g, nullptr, XPString("1 2"), XPString("6 1")));
}

TEST_F(TraitAnimatorsTest, ColoursAndPaints)
{
    SVGElementImpl* flood = make("feFlood", SVGfeFloodElementValues::m_pClassTraitList);
    auto floodColor = animate(flood, "flood-color", kAuto, kAnimateColor);
    ASSERT_NE(nullptr, floodColor);
    EXPECT_EQ(typeid(CColorTraitAnimator), typeid(*floodColor));
    run(*floodColor, "red", "blue", kAnimationFromTo, 0.5f);
    // Half way between 255 and 0 is 127.5, which this animator cuts to 127. The stop colour below
    // rounds the same value to 128, so the two must not be expected to agree.
    EXPECT_EQ((SVGRGBAQuad{127, 0, 127, 255}),
              value<SVGRGBAQuad>(flood, "flood-color", true, kAnimatedValues));
    // Out-of-range channels are clamped to 0 and 255 instead of wrapping round, and NaN becomes 0.
    EXPECT_EQ(0, CColorTraitAnimator::channelByte(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(255, CColorTraitAnimator::channelByte(1e9f));
    EXPECT_EQ(0, CColorTraitAnimator::channelByte(-3));

    SVGElementImpl* stop = make("stop", SVGGradientStopElementValues::m_pClassTraitList);
    auto stopColor = animate(stop, "stop-color", kAuto, kAnimateColor);
    ASSERT_NE(nullptr, stopColor);
    EXPECT_EQ(typeid(CSVGColorTraitAnimator), typeid(*stopColor));
    const auto stopNow = [&] {
        return &value<SVGColor>(stop, "stop-color", true, kAnimatedValues);
    };
    run(*stopColor, "red", "blue", kAnimationFromTo, 0.5f);
    EXPECT_EQ(128, stopNow()->getRed());
    EXPECT_EQ(0, stopNow()->getGreen());
    EXPECT_EQ(128, stopNow()->getBlue());
    // none cannot be interpolated: it switches at 0.5.
    run(*stopColor, "none", "red", kAnimationFromTo, 0.49f);
    EXPECT_TRUE(stopNow()->hasNone());
    run(*stopColor, "none", "red", kAnimationFromTo, 0.5f);
    // At exactly 0.5 the colour kind changes along with the channels.
    EXPECT_TRUE(stopNow()->hasSRGB());
    EXPECT_EQ(255, stopNow()->getRed());

    // inherit takes the parent's value below 0.5.
    SVGElementImpl* group = make("g", SVGGroupElementValues::m_pClassTraitList);
    // The parent gets a colour found in neither end of the animation, so a green channel of 255
    // can only have come by inheritance.
    store(group, "stop-color", "lime");
    SVGElementImpl* child = make("stop", SVGGradientStopElementValues::m_pClassTraitList, {},
                                 group);
    auto inherited = animate(child, "stop-color", kAuto, kAnimateColor);
    ASSERT_NE(nullptr, inherited);
    run(*inherited, "inherit", "blue", kAnimationFromTo, 0.3f);
    // The computed value is read here, not the animated one, because it is there that inherit is
    // resolved against the parent.
    EXPECT_EQ(255, computed<SVGColor>(child, "stop-color").getGreen());
    run(*inherited, "inherit", "blue", kAnimationFromTo, 0.7f);
    EXPECT_EQ(255, computed<SVGColor>(child, "stop-color").getBlue());
    EXPECT_EQ(0, computed<SVGColor>(child, "stop-color").getGreen());

    // Paints interpolate their colours; a paint server switches.
    SVGElementImpl* rect = make("rect", SVGRectElementValues::m_pClassTraitList);
    auto fill = animate(rect, "fill", kAuto, kAnimateColor);
    ASSERT_NE(nullptr, fill);
    // Each channel is halved on its own: 100, 200 and 50 become 50, 100 and 25.
    run(*fill, "rgb(0, 0, 0)", "rgb(100, 200, 50)", kAnimationFromTo, 0.5f);
    const SVGPaint& painted = value<SVGPaint>(rect, "fill", true, kAnimatedValues);
    EXPECT_EQ(50, painted.getRed());
    EXPECT_EQ(100, painted.getGreen());
    EXPECT_EQ(25, painted.getBlue());
    // The fallback colour after the url is not used for interpolation: at 0.3 the fill is still
    // fully red.
    run(*fill, "red", "url(#nowhere) blue", kAnimationFromTo, 0.3f);
    EXPECT_EQ(255, value<SVGPaint>(rect, "fill", true, kAnimatedValues).getRed());
    // The animator records that the interval just set can only switch.
    EXPECT_NE(0u, fill->getInfo() & CTraitAnimator::kInfoDiscrete);
}

// A to animation has no from value: it moves from the underlying value, or
// (for values that cannot be interpolated) keeps it until half way.
TEST_F(TraitAnimatorsTest, ToAnimationsStartFromTheUnderlyingValue)
{
    SVGElementImpl* stop = make("stop", SVGGradientStopElementValues::m_pClassTraitList);
    store(stop, "stop-color", "red");
    auto stopColor = animate(stop, "stop-color", kAuto, kAnimateColor);
    ASSERT_NE(nullptr, stopColor);
    const auto stopNow = [&] {
        return &value<SVGColor>(stop, "stop-color", true, kAnimatedValues);
    };
    // Makes red the start of the run; the from string is empty. Half way to blue both channels are
    // 127.5 and round to 128.
    stopColor->getBaseValue(nullptr);
    run(*stopColor, "", "blue", kAnimationTo, 0.5f);
    EXPECT_EQ(128, stopNow()->getRed());
    EXPECT_EQ(128, stopNow()->getBlue());
    stopColor->getBaseValue(nullptr);
    // setInterval and the dispatcher are called separately here because run would hide the
    // dispatcher's return value.
    ASSERT_TRUE(stopColor->setInterval(nullptr, XPString(), XPString("none"), 0, kAnimationTo));
    // The underlying value is kept below half way, and the call returns false for it. Red is back
    // at 255 although the run before had left 128.
    EXPECT_FALSE(stopColor->applyAnimationDispatcher(nullptr, 0.3f));
    EXPECT_EQ(255, stopNow()->getRed());
    stopColor->applyAnimationDispatcher(nullptr, 0.6f);
    EXPECT_TRUE(stopNow()->hasNone());

    auto visibility = animate(stop, "visibility", kAuto, kAnimate);
    ASSERT_NE(nullptr, visibility);
    visibility->getBaseValue(nullptr);
    run(*visibility, "", "hidden", kAnimationTo, 0.3f);
    // The values are codes: 2 is the underlying visible, the property's initial value, and 0 is
    // hidden.
    EXPECT_EQ(2, value<int32_t>(stop, "visibility", true, kAnimatedValues));
    // The interval stays set, so another fraction can be applied without a new setInterval.
    visibility->applyAnimationDispatcher(nullptr, 0.6f);
    EXPECT_EQ(0, value<int32_t>(stop, "visibility", true, kAnimatedValues));
}

TEST_F(TraitAnimatorsTest, MotionAlongACurveTurnsWithTheTangent)
{
    SVGElementImpl* g = make("g", SVGGroupElementValues::m_pClassTraitList);
    // The motion animator is requested from the trait list itself and not through animate, so the
    // test owns it and has to prepare the element by hand.
    std::unique_ptr<CTraitAnimator> animator(g->getTraitList().getMotionAnimator(g, nullptr, 0));
    ASSERT_NE(nullptr, animator);
    g->getTraitList().prepareForAnimation(g);
    auto* motion = dynamic_cast<CMotionAnimator*>(animator.get());
    ASSERT_NE(nullptr, motion);
    // Motion writes to the slot of the transform attribute, which is why the matrices below are
    // read from "transform".
    EXPECT_EQ(g->getTraitList().getTraitValueOffset(kTraitAtomTransform, false),
              motion->getValueOffset());

    // M0 0 C0 10 10 10 10 0 as one piece whose length maps evenly to t.
    SVGPathType path;
    {
        auto curve = detached("path", SVGPathElementValues::m_pClassTraitList,
                              {{"d", "M0 0 C0 10 10 10 10 0"}});
        root->appendChild(curve.get());
        // Copied out while the curve's element still exists, as the element goes away at the end
        // of this block.
        path = value<SVGPathType>(curve.get(), "d");
        root->removeChild(curve.get());
    }
    PathIntervalType interval;
    // Operation 1 is the curve, after the moveto. The data index names the point the operation
    // starts from, here the moveto's own coordinates at 0.
    interval.opIndex = 1;
    interval.dataIndex = 0;
    interval.pieceCount = 1;
    ASSERT_TRUE(interval.allocatePieces(1));
    PathIntervalPiece& piece = interval.pieces[0];
    piece.share = 1;
    // Coefficients of the cubic from the third power down to the constant. For x the points 0, 0,
    // 10, 10 give -20 and 30; for y the points 0, 10, 10, 0 give -30 and 30. At t = 0.5 that is x
    // = -2.5 + 7.5 = 5 and y = -7.5 + 15 = 7.5.
    const float x[4] = {-20, 30, 0, 0};
    const float y[4] = {0, -30, 30, 0};
    std::memcpy(piece.x, x, sizeof x);
    std::memcpy(piece.y, y, sizeof y);
    // Seventeen samples from 0 to 1 map the distance covered to t; equal steps make t the same as
    // the fraction.
    for (int k = 0; k <= 16; ++k)
        piece.t[k] = k / 16.0f;

    // Runs one complete motion step and returns the matrix by value, so start, middle and end stay
    // apart although all are written to the same slot. It uses EXPECT because ASSERT does not
    // compile in a function that returns a value.
    const auto place = [&](CRotateAngle::Kind mode, float fraction) {
        CRotateAngle rotate;
        rotate.kind = mode;
        motion->setRotation(rotate);
        CTransformTraitAnimator::setIdentity();
        EXPECT_TRUE(motion->setPathInterval(path, interval, 0, kAnimationFromTo));
        motion->applyAnimationDispatcher(nullptr, fraction);
        return value<SVGMatrix>(g, "transform", false, kAnimatedValues);
    };
    // The tangent at t = 0 is (0, 30), a quarter turn from the x axis, so the cosine a is 0 and
    // the sine b is 1.
    SVGMatrix start = place(CRotateAngle::kAuto, 0);
    EXPECT_NEAR(0, start.a, 1e-6);
    EXPECT_NEAR(1, start.b, 1e-6);
    EXPECT_NEAR(-1, start.c, 1e-6);
    EXPECT_EQ(0.0f, start.e);
    // At t = 0.5 the tangent is (15, 0), along the x axis, so there is no rotation and only the
    // offset remains.
    SVGMatrix middle = place(CRotateAngle::kAuto, 0.5f);
    EXPECT_NEAR(1, middle.a, 1e-6);
    EXPECT_NEAR(0, middle.b, 1e-6);
    EXPECT_FLOAT_EQ(5.0f, middle.e);
    EXPECT_FLOAT_EQ(7.5f, middle.f);
    // At the end the direction is -90 degrees, and the half turn of the reverse kind makes it 90.
    SVGMatrix end = place(CRotateAngle::kAutoReverse, 1);
    EXPECT_NEAR(0, end.a, 1e-6);
    EXPECT_NEAR(1, end.b, 1e-6);   // the tangent (0, -30), turned half round
    EXPECT_FLOAT_EQ(10.0f, end.e);
    EXPECT_FLOAT_EQ(0.0f, end.f);

    // Values mode, a fixed angle, and a repeat's accumulation.
    CRotateAngle fixed;
    // Only the angle is set; the kind keeps its default, which takes the angle as it is given.
    fixed.angle = 90;
    motion->setRotation(fixed);
    motion->setRepeatDistance(nullptr, XPString("100 0"));
    CTransformTraitAnimator::setIdentity();
    // Iteration 1 adds the repeat distance once: x is 5 + 100 and y is 10 + 0. The fixed quarter
    // turn shows as b = 1.
    run(*motion, "0 0", "10 20", kAnimationFromTo, 0.5f, 1);
    const SVGMatrix& moved = value<SVGMatrix>(g, "transform", false, kAnimatedValues);
    EXPECT_FLOAT_EQ(105.0f, moved.e);
    EXPECT_FLOAT_EQ(10.0f, moved.f);
    EXPECT_NEAR(1, moved.b, 1e-6);

    // Nothing receives motion on an svg element, which has no transform.
    EXPECT_EQ(nullptr, root->getTraitList().getMotionAnimator(root, nullptr, 0));

    // An interval outside the path is refused.
    interval.opIndex = 7;
    // The path has far fewer than eight operations, so the index has to be refused before it is
    // used to reach the coordinates.
    EXPECT_FALSE(motion->setPathInterval(path, interval, 0, kAnimationFromTo));
}

TEST_F(TraitAnimatorsTest, MotionAlongLinesAndTheClosepath)
{
    SVGElementImpl* g = make("g", SVGGroupElementValues::m_pClassTraitList);
    std::unique_ptr<CTraitAnimator> animator(g->getTraitList().getMotionAnimator(g, nullptr, 0));
    auto* motion = dynamic_cast<CMotionAnimator*>(animator.get());
    ASSERT_NE(nullptr, motion);
    g->getTraitList().prepareForAnimation(g);
    SVGElementImpl* shape =
        make("path", SVGPathElementValues::m_pClassTraitList, {{"d", "M5 5 L15 5 L15 15 Z"}});
    // The closing line carries no coordinates of its own, so its end has to be found from the
    // subpath's moveto.
    const SVGPathType path = value<SVGPathType>(shape, "d");
    CRotateAngle automatic;
    automatic.kind = CRotateAngle::kAuto;
    motion->setRotation(automatic);
    PathIntervalType closing;
    // Operation 3 is the closepath. It starts from the second line's end point, (15, 15), stored
    // at index 4 after two earlier pairs.
    closing.opIndex = 3;
    closing.dataIndex = 4;
    // Unlike for the curve no pieces are allocated, since a straight line needs no table from
    // distance to t.
    closing.pieceCount = 1;
    CTransformTraitAnimator::setIdentity();
    ASSERT_TRUE(motion->setPathInterval(path, closing, 0, kAnimationFromTo));
    motion->applyAnimationDispatcher(nullptr, 0.5f);
    const SVGMatrix& m = value<SVGMatrix>(g, "transform", false, kAnimatedValues);
    // Half way from (15, 15) back to (5, 5).
    EXPECT_FLOAT_EQ(10.0f, m.e);
    EXPECT_FLOAT_EQ(10.0f, m.f);
    // The direction (-10, -10) scaled to length 1 gives cosine and sine alike, each minus the root
    // of one half.
    EXPECT_NEAR(-std::sqrt(0.5), m.a, 1e-6);
    EXPECT_NEAR(-std::sqrt(0.5), m.b, 1e-6);
}

TEST_F(TraitAnimatorsTest, TheDummyNeverChangesTheElement)
{
    // The cast gives access to the list of changes that the test element records.
    auto* rect = static_cast<svgtest::TestElement*>(
        make("rect", SVGRectElementValues::m_pClassTraitList, {{"x", "4"}}));
    rect->getTraitList().prepareForAnimation(rect);
    // Counted after the preparation, so that any change reported by that step is not taken for the
    // dummy's.
    const size_t changes = rect->getElementChanges().size();
    const CTraitList& list = rect->getTraitList();
    const auto* block =
        reinterpret_cast<const unsigned char*>(list.getValuesBlock(kAnimatedValues));
    // A copy of the whole block of animated values, so that a write to any trait would show and
    // not just one to x.
    const std::vector<unsigned char> before(block, block + list.getBlockByteSize());

    std::unique_ptr<CTraitAnimator> dummy(CTraitContainer::getDummyAnimator());
    // The interval is accepted like any other; it is the dispatcher that then does nothing and
    // returns false.
    EXPECT_TRUE(dummy->setInterval(nullptr, XPString("1"), XPString("2"), 3, kAnimationFromTo));
    dummy->setRepeatDistance(nullptr, XPString("5"));
    EXPECT_FALSE(dummy->getBaseValue(nullptr));
    EXPECT_FALSE(dummy->applyAnimationDispatcher(nullptr, 0.75f));
    // The distance is 1 even between equal values.
    EXPECT_EQ(1.0f, dummy->getDistance(rect, nullptr, XPString("1"), XPString("1")));

    EXPECT_EQ(changes, rect->getElementChanges().size());
    const auto* after =
        reinterpret_cast<const unsigned char*>(list.getValuesBlock(kAnimatedValues));
    EXPECT_EQ(before, std::vector<unsigned char>(after, after + list.getBlockByteSize()));
}

// Fails every interval, to stand for a longhand that cannot take a value.
class RefusingAnimator : public CTraitAnimator {
public:
    bool setInterval(const CParentLink*, const XPString&, const XPString&, unsigned int,
                     AnimationType) override
    {
        return false;
    }
    bool getBaseValue(const CParentLink*) override { return false; }
    bool applyAnimation(const CParentLink*, float) override { return false; }
};

class TestMarkerAnimator : public CXPMarkerAnimator {
public:
    using CXPMarkerAnimator::CXPMarkerAnimator;
    // Puts a refusing animator in the place of one longhand's, which a test cannot do from outside
    // because m_parts is not public.
    void refusePart(unsigned int index) { m_parts.replace(index, new RefusingAnimator()); }
};

TEST_F(TraitAnimatorsTest, TheMarkerAnimatorDrivesItsThreeLonghands)
{
    SVGElementImpl* path = make("path", SVGPathElementValues::m_pClassTraitList);
    auto marker = animate(path, "marker", kAuto, kAnimate);
    ASSERT_NE(nullptr, marker);
    EXPECT_EQ(typeid(CXPMarkerAnimator), typeid(*marker));
    // The shorthand has no value slot of its own, and the largest unsigned number marks that. Only
    // the longhands are stored.
    EXPECT_EQ(static_cast<unsigned int>(-1), marker->getValueOffset());
    // References cannot be blended, so all three longhands show #a at 0.25 and #b at 0.75.
    run(*marker, "url(#a)", "url(#b)", kAnimationFromTo, 0.25f);
    for (const char* name : {"marker-start", "marker-mid", "marker-end"})
        EXPECT_EQ("#a", str(value<XPString>(path, name, true, kAnimatedValues))) << name;
    EXPECT_TRUE(marker->applyAnimationDispatcher(nullptr, 0.75f));
    for (const char* name : {"marker-start", "marker-mid", "marker-end"})
        EXPECT_EQ("#b", str(value<XPString>(path, name, true, kAnimatedValues))) << name;

    // Built directly so that a part can be exchanged. One refusing longhand out of three is enough
    // for the whole interval to be refused.
    TestMarkerAnimator refusing(path, property("marker"));
    refusing.refusePart(1);
    EXPECT_FALSE(refusing.setInterval(nullptr, XPString("url(#a)"), XPString("url(#b)"), 0,
                                      kAnimationFromTo));
}

TEST_F(TraitAnimatorsTest, TheFontAnimatorDrivesItsSevenLonghands)
{
    SVGElementImpl* text = make("text", SVGTextElementValues::m_pClassTraitList);
    auto font = animate(text, "font", kAuto, kAnimate);
    ASSERT_NE(nullptr, font);
    auto* animator = dynamic_cast<CXPFontAnimator*>(font.get());
    ASSERT_NE(nullptr, animator);
    // The from value names style, variant and weight, but the to value only a size and a family.
    // The rest of the to side therefore falls back to initial values.
    run(*font, "italic small-caps bold 10px serif", "20px sans-serif", kAnimationFromTo,
        0.25f);
    EXPECT_TRUE(animator->isUsable());
    // The longhands have different types, so the lookup returns an untyped pointer and each use
    // casts it to the type that its trait stores.
    const auto now = [&](const char* name) -> const void* {
        return text->getTraitList().getTraitValuePtr(kAnimatedValues, atom(name), true);
    };
    // Style, variant and weight are codes that switch half way; at 0.25 they are still those of
    // italic, small-caps and bold.
    EXPECT_EQ(1, *static_cast<const int32_t*>(now("font-style")));
    EXPECT_EQ(1, *static_cast<const int32_t*>(now("font-variant")));
    EXPECT_EQ(1, *static_cast<const int32_t*>(now("font-weight")));
    // The size is the one longhand here that is interpolated: a quarter of the way from 10 to 20
    // is 12.5.
    EXPECT_EQ(12.5f, static_cast<const SVGLength*>(now("font-size"))->value);
    // Neither value names a stretch, so this is the code of the initial one.
    EXPECT_EQ(6, *static_cast<const int32_t*>(now("font-stretch")));
    EXPECT_EQ("serif", str(static_cast<const SVGStringList*>(now("font-family"))
                               ->BuildDelimitedString(',')));
    ASSERT_NE(nullptr, now("font-size-adjust"));

    font->applyAnimationDispatcher(nullptr, 0.75f);
    // Past half way the to side applies, and its unnamed style is back to normal. The size is at
    // 10 + 0.75 * 10 = 17.5.
    EXPECT_EQ(0, *static_cast<const int32_t*>(now("font-style")));
    EXPECT_EQ(17.5f, static_cast<const SVGLength*>(now("font-size"))->value);
    EXPECT_EQ("sans-serif", str(static_cast<const SVGStringList*>(now("font-family"))
                                    ->BuildDelimitedString(',')));

    // A value without a family does not expand: the animator is unusable.
    EXPECT_FALSE(font->setInterval(nullptr, XPString("12px"), XPString("20px serif"), 0,
                                   kAnimationFromTo));
    EXPECT_FALSE(animator->isUsable());
    // After a refused interval the dispatcher returns false, even though an earlier interval had
    // been accepted.
    EXPECT_FALSE(font->applyAnimationDispatcher(nullptr, 0.75f));
}

} // namespace
