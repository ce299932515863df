// The elements beyond animate: set over other animations, animateTransform
// (its kinds, to-only replacement from the middle, composition with the
// element's own transform) and animateMotion (paced and even timing over
// the path's intervals, mpath, the measurement of curves).
#include <cmath>

#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "SVGDrawAnimateMotionElement.h"
#include "SVGMatrix.h"

using namespace animtest;

namespace {

const int kAtomTransform = 632;

class AnimationElements : public AnimationTest {
protected:
    SVGMatrix transformOf(const char* id)
    {
        const void* value =
            byId(id)->getTraitList().getTraitValueOrDefault(kAnimatedValues, kAtomTransform, false);
        return value ? *static_cast<const SVGMatrix*>(value) : SVGMatrix{0, 0, 0, 0, -1, -1};
    }
    // Where the rect's transform takes the origin at the time.
    std::pair<float, float> originAt(long time, const char* id = "r")
    {
        animateAt(time);
        const SVGMatrix m = transformOf(id);
        return {m.e, m.f};
    }
    void expectOrigin(long time, float x, float y, float tolerance = 0.01f)
    {
        const auto at = originAt(time);
        EXPECT_NEAR(x, at.first, tolerance) << "x at " << time;
        EXPECT_NEAR(y, at.second, tolerance) << "y at " << time;
    }
};

TEST_F(AnimationElements, SetReplacesTheAdditiveAnimationsBelowIt)
{
    start("<rect id='r' x='5' width='10' height='10'>"
          "<animate attributeName='x' by='10' dur='10s' additive='sum'/>"
          "<set attributeName='x' to='40' dur='10s'/></rect>");
    EXPECT_FLOAT_EQ(40, xAt(5000));
}

TEST_F(AnimationElements, AToOnlyRotateReplacesTheTransformFromTheMiddleOn)
{
    start("<rect id='r' width='10' height='10' transform='translate(10)'>"
          "<animateTransform attributeName='transform' type='rotate' to='90' dur='2s'/></rect>");
    // Before the middle the element's own transform shows.
    SVGMatrix m = (animateAt(400), transformOf("r"));
    EXPECT_FLOAT_EQ(1, m.a);
    EXPECT_FLOAT_EQ(10, m.e);
    m = (animateAt(1500), transformOf("r"));
    EXPECT_NEAR(0, m.a, 1e-6);
    EXPECT_NEAR(1, m.b, 1e-6);
    EXPECT_NEAR(0, m.e, 1e-6);
}

TEST_F(AnimationElements, ScaleInterpolatesAndAnAdditiveSumComposesWithTheOwnTransform)
{
    start("<rect id='r' width='10' height='10'>"
          "<animateTransform attributeName='transform' type='scale' from='1' to='2' dur='2s'/>"
          "</rect>"
          "<rect id='s' width='10' height='10' transform='translate(10)'>"
          "<animateTransform attributeName='transform' type='scale' from='1' to='3' dur='2s' "
          "additive='sum'/></rect>");
    animateAt(1000);
    EXPECT_FLOAT_EQ(1.5f, transformOf("r").a);
    EXPECT_FLOAT_EQ(1.5f, transformOf("r").d);
    // translate(10) then scale(2): (1, 0) goes to (12, 0).
    const SVGMatrix m = transformOf("s");
    EXPECT_FLOAT_EQ(2, m.a);
    EXPECT_FLOAT_EQ(10, m.e);
}

TEST_F(AnimationElements, AChangedTypeReachesTheAnimator)
{
    start("<rect id='r' width='10' height='10'>"
          "<animateTransform id='a' attributeName='transform' type='translate' from='0' to='4' "
          "dur='2s'/></rect>");
    EXPECT_FLOAT_EQ(2, (animateAt(1000), transformOf("r")).e);
    byId("a")->setAttribute(XPString("type"), XPString("scale"));
    const SVGMatrix m = (animateAt(1500), transformOf("r"));
    EXPECT_FLOAT_EQ(3, m.a);
    EXPECT_FLOAT_EQ(0, m.e);
}

TEST_F(AnimationElements, AReplacingTransformComposesFromTheIdentity)
{
    start("<rect id='q' width='10' height='10' transform='translate(30)'/>"
          "<rect id='r' width='10' height='10' transform='translate(10)'>"
          "<animateTransform attributeName='transform' type='translate' from='0' to='100' "
          "dur='2s'/></rect>");
    // Each sample starts over: nothing of the last one is composed again.
    expectOrigin(500, 25, 0);
    expectOrigin(1000, 50, 0);
}

TEST_F(AnimationElements, PacedMotionSpendsItsTimeInProportionToLength)
{
    start("<rect id='r' width='10' height='10'>"
          "<animateMotion path='M0 0 L100 0 L100 100' dur='2s'/></rect>");
    expectOrigin(500, 50, 0);
    expectOrigin(1000, 100, 0);
    expectOrigin(1500, 100, 50);
}

TEST_F(AnimationElements, LinearMotionGivesEachIntervalAnEqualShare)
{
    start("<rect id='r' width='10' height='10'>"
          "<animateMotion path='M0 0 L10 0 L100 0 L100 10' calcMode='linear' dur='3s' "
          "fill='freeze'/></rect>");
    expectOrigin(500, 5, 0);
    expectOrigin(1500, 55, 0);
    expectOrigin(2500, 100, 5);
    // Frozen at the end of the path.
    expectOrigin(4000, 100, 10);
}

TEST_F(AnimationElements, ALineAfterACloseStartsFromTheSubpathsStart)
{
    // The close runs back to (10, 0); the line after it starts there, not
    // from (100, 100) where the close began.
    start("<rect id='r' width='10' height='10'>"
          "<animateMotion path='M10 0 L100 0 L100 100 Z L10 100' calcMode='linear' dur='4s'/></rect>");
    expectOrigin(2500, 55, 50);
    expectOrigin(3500, 10, 50);
    // Paced, the same path: the last line is 100 of about 417.
    start("<rect id='r' width='10' height='10'>"
          "<animateMotion path='M0 0 L100 0 L100 100 Z L0 100' dur='4414ms'/></rect>");
    expectOrigin(3914, 0, 50);
}

TEST_F(AnimationElements, AnMPathChildOverridesThePathAttribute)
{
    start("<path id='p' d='M0 0 L0 100'/>"
          "<rect id='r' width='10' height='10'>"
          "<animateMotion path='M0 0 L100 0' dur='1s'><mpath xlink:href='#p'/></animateMotion>"
          "</rect>");
    expectOrigin(500, 0, 50);
}

TEST_F(AnimationElements, MotionAlongACurveIsPacedByLength)
{
    // The curve lies on its chord but runs fast at its start: by parameter
    // its middle would be at x = 83.75.
    start("<rect id='r' width='10' height='10'>"
          "<animateMotion path='M0 0 C90 0 100 0 100 0' dur='1s'/></rect>");
    expectOrigin(500, 50, 0, 1);
}

TEST_F(AnimationElements, WithoutAPathMotionGoesBetweenValues)
{
    start("<rect id='r' width='10' height='10'>"
          "<animateMotion values='0,0;20,40' calcMode='linear' dur='1s'/></rect>");
    expectOrigin(500, 10, 20);
}

TEST_F(AnimationElements, MotionTurnsWithThePathAndAccumulatesItsEndPerRepeat)
{
    start("<rect id='r' width='10' height='10'>"
          "<animateMotion path='M0 0 L0 10' rotate='auto' dur='1s' repeatCount='2' "
          "accumulate='sum'/></rect>");
    animateAt(1500);
    const SVGMatrix m = transformOf("r");
    // Turned a quarter to follow the path down, and one path's end further.
    EXPECT_NEAR(0, m.a, 1e-6);
    EXPECT_NEAR(1, m.b, 1e-6);
    EXPECT_FLOAT_EQ(0, m.e);
    EXPECT_FLOAT_EQ(15, m.f);
}

TEST_F(AnimationElements, KeyPointsPaceTheMotionAlongTheWholePath)
{
    // Two intervals of 50: the key points are shares of the path's 100.
    const struct {
        const char* settings;
        long time;
        float x;
        float y;
    } cases[] = {
        {"keyPoints='0;0.75;1' keyTimes='0;0.5;1' calcMode='linear'", 250, 37.5f, 0},
        {"keyPoints='0;0.75;1' keyTimes='0;0.5;1' calcMode='linear'", 400, 50, 10},
        {"keyPoints='0;0.75;1' keyTimes='0;0.5;1' calcMode='linear'", 500, 50, 25},
        {"keyPoints='0;0.75;1' keyTimes='0;0.5;1' calcMode='linear'", 750, 50, 37.5f},
        // Back along the path, across its corner.
        {"keyPoints='1;0.2' keyTimes='0;1' calcMode='linear'", 500, 50, 10},
        {"keyPoints='1;0.2' keyTimes='0;1' calcMode='linear'", 875, 30, 0},
        {"keyPoints='0;0.6;0.3' keyTimes='0;0.5;1' calcMode='discrete'", 600, 50, 10},
        // Spline easing over a key interval within one path interval.
        {"keyPoints='0;0.5' keyTimes='0;1' calcMode='spline' keySplines='0 0 1 1'", 500, 25, 0},
        // One point is held.
        {"keyPoints='0.5' keyTimes='0' calcMode='linear'", 500, 50, 0},
        // Key points without as many key times do not move the target.
        {"keyPoints='0;1' keyTimes='0;0.5;1' calcMode='linear'", 500, 0, 0},
        {"keyPoints='0;1.5' keyTimes='0;1' calcMode='linear'", 500, 0, 0},
    };
    for (const auto& c : cases) {
        start(std::string("<rect id='r' width='10' height='10'><animateMotion path='M0 0 L50 0 "
                          "L50 50' dur='1s' ")
              + c.settings + "/></rect>");
        SCOPED_TRACE(c.settings);
        expectOrigin(c.time, c.x, c.y, 0.05f);
    }
}

TEST_F(AnimationElements, KeyPointsIndexTheMotionPathHoweverItIsGiven)
{
    // Along -150..150 in 4 s: to the end by 2 s, back to the middle by 4 s,
    // frozen there; calcMode is left at its default, paced.
    const char* const timing = "dur='4s' keyPoints='0;1;0.5' keyTimes='0;0.5;1' fill='freeze'";
    const struct {
        const char* motion;
        const char* children;
    } sources[] = {
        {"path='M-150 0 L150 0'", ""},
        {"", "<mpath xlink:href='#p'/>"},
        {"values='-150 0; 150 0'", ""},
        {"from='-150,0' to='150,0'", ""},
        {"from='-150,0' by='300,0'", ""},
        // The element's own transform puts the start of the by motion at -150.
        {"by='300,0'", ""},
    };
    const std::pair<long, float> samples[] = {{500, -75}, {2000, 150}, {3000, 75}, {5000, 0}};
    for (const auto& source : sources) {
        SCOPED_TRACE(std::string(source.motion) + source.children);
        const bool by = std::string(source.motion).rfind("by=", 0) == 0;
        start(std::string("<path id='p' d='M-150 0 L150 0'/><rect id='r' width='10' height='10'")
              + (by ? " transform='translate(-150)'" : "") + "><animateMotion " + source.motion
              + " " + timing + ">" + source.children + "</animateMotion></rect>");
        for (const auto& [time, x] : samples)
            expectOrigin(time, x, 0, 0.05f);
    }

    // Through several values the points are shares of the polyline's
    // length: three quarters of 200 is half way down its second line.
    start("<rect id='r' width='10' height='10'><animateMotion values='0 0; 100 0; 100 100' "
          "keyPoints='0;0.75' keyTimes='0;1' dur='1s' fill='freeze'/></rect>");
    expectOrigin(500, 75, 0, 0.05f);
    expectOrigin(1000, 100, 50, 0.05f);
}

TEST_F(AnimationElements, MotionOfATargetWithoutTransformStaysDisabled)
{
    start("<svg id='inner'><animateMotion id='m' path='M0 0 L10 0' dur='1s'/></svg>");
    animateAt(100);
    EXPECT_TRUE(animation("m")->hasFlag(CAnimatorEntry::kDisabled));
    // Settings read again keep it so.
    byId("m")->setAttribute(XPString("dur"), XPString("2s"));
    animateAt(200);
    EXPECT_TRUE(animation("m")->hasFlag(CAnimatorEntry::kDisabled));
}

TEST_F(AnimationElements, ACurveOnItsChordMeasuresAsTheChordInOneStep)
{
    const float points[8] = {0, 0, 10, 0, 20, 0, 30, 0};
    float length = 0;
    EXPECT_EQ(1u, SVGDrawAnimateMotionElement::getCubicSplineLength(points, length, nullptr));
    EXPECT_FLOAT_EQ(30, length);
}

TEST_F(AnimationElements, DegenerateCurvesMeasureInBoundedSteps)
{
    const float huge[8] = {0, 0, 3e38f, 3e38f, -3e38f, -3e38f, 0, 0};
    float length = 0;
    EXPECT_LE(SVGDrawAnimateMotionElement::getCubicSplineLength(huge, length, nullptr),
              1u << SVGDrawAnimateMotionElement::kMaxHalvings);
    const float notFinite[8] = {0, 0, NAN, 0, 1, 1, INFINITY, 0};
    length = 0;
    EXPECT_EQ(0u, SVGDrawAnimateMotionElement::getCubicSplineLength(notFinite, length, nullptr));
    EXPECT_EQ(0, length);

    // A path of many humps 1e9 units high, each halved the most times:
    // past the path's budget of chords a hump counts as its chord.
    std::string path = "M0 0";
    for (int i = 0; i < 100; ++i)
        path += " c0 1e9 1e9 1e9 1e9 0";
    start("<rect width='10' height='10'><animateMotion id='m' path='" + path
          + "' dur='1s'/></rect>");
    animateAt(500);
    const auto* motion = dynamic_cast<SVGDrawAnimateMotionElement*>(byId("m"));
    ASSERT_NE(nullptr, motion);
    ASSERT_EQ(100u, motion->getIntervalTable().size());
    EXPECT_GT(motion->getIntervalTable().front().totalLength, 1.5e9f);
    EXPECT_NEAR(1e9f, motion->getIntervalTable().back().totalLength, 1e4f);

    // The whole element over such a curve.
    start("<rect id='r' width='10' height='10'>"
          "<animateMotion path='M0 0 C3e38 3e38 -3e38 -3e38 0 0' dur='1s'/></rect>");
    animateAt(500);
    EXPECT_TRUE(std::isfinite(transformOf("r").e));
}

} // namespace
