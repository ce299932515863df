// Values of animate and set over time: interpolation by calcMode, key
// times, splines, paced timing, fill, and the sandwich of several
// animations of one attribute.
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"

using namespace animtest;

namespace {

class AnimationValues : public AnimationTest {};

struct ValueCase {
    const char* animation;  // attributes of an animate of x on a rect at x = 5
    long time;
    float expected;
};

TEST_F(AnimationValues, AnimateInterpolatesByCalcModeKeyTimesAndSplines)
{
    const ValueCase cases[] = {
        {"from='0' to='100' dur='10s'", 5000, 50},
        // After the end: the base with fill remove, the last value frozen.
        {"from='0' to='100' dur='10s'", 10000, 5},
        {"from='0' to='100' dur='10s' fill='freeze'", 12000, 100},
        {"values='0;50;100' dur='3s'", 1500, 50},
        {"values='0;50;100' dur='3s'", 2250, 75},
        // A closing ";" adds no value.
        {"values='0;50;100;' dur='3s'", 2250, 75},
        {"values='0;50;100' dur='3s' calcMode='discrete'", 1999, 50},
        {"values='0;50;100' dur='3s' calcMode='discrete'", 2000, 100},
        // The boundary between two intervals lies at ceil(k d / A).
        {"values='0;50;100' dur='1000ms'", 500, 50},
        {"values='0;50;100' dur='1001ms'", 500, 50.0f * 500 / 501},
        {"values='0;50;100' dur='1001ms'", 501, 50},
        // Paced: each value's time in proportion to the distance covered.
        {"values='0;10;30' dur='3s' calcMode='paced'", 2000, 20},
        {"values='0;50;100' keyTimes='0;0.8;1' dur='1s'", 400, 25},
        {"values='0;50;100' keyTimes='0;0.8;1' dur='1s'", 900, 75},
        // A wrong number of key times disables the animation.
        {"values='0;50;100' keyTimes='0;1' dur='1s'", 500, 5},
        {"values='0;100' dur='1s' calcMode='spline' keyTimes='0;1' keySplines='0 0 1' ", 500, 5},
        // An interval without four numbers of its own has no spline.
        {"values='0;100' dur='1s' calcMode='spline' keySplines='0 0 1'", 500, 50},
        {"from='0' by='20' dur='1s'", 500, 10},
        {"to='105' dur='1s'", 500, 55},
    };
    for (const ValueCase& c : cases) {
        start(std::string("<rect id='r' x='5' width='10' height='10'><animate attributeName='x' ")
              + c.animation + "/></rect>");
        EXPECT_NEAR(c.expected, xAt(c.time), 0.01f) << c.animation << " at " << c.time;
    }
}

TEST_F(AnimationValues, AKeySplineEasesTheFraction)
{
    start("<rect id='r' width='10' height='10'><animate attributeName='x' values='0;100' dur='1s' "
          "calcMode='spline' keyTimes='0;1' keySplines='0.42 0 1 1'/></rect>");
    EXPECT_NEAR(31.5f, xAt(500), 0.1f);
}

TEST_F(AnimationValues, SeekingBackwardsShowsTheEarlierValue)
{
    start("<rect id='r' width='10' height='10'><animate attributeName='x' from='0' to='100' "
          "dur='10s'/></rect>");
    EXPECT_FLOAT_EQ(80, xAt(8000));
    EXPECT_FLOAT_EQ(20, xAt(2000));
}

TEST_F(AnimationValues, TheLaterReplacingAnimationWinsAndAdditiveOnesAddOnTop)
{
    start("<rect id='r' x='5' width='10' height='10'>"
          "<animate attributeName='x' from='0' to='100' dur='10s'/>"
          "<animate attributeName='x' from='200' to='300' dur='10s'/>"
          "<animate attributeName='x' by='10' dur='10s' additive='sum'/>"
          "</rect>");
    // 250 from the second, plus 5 by the additive one.
    EXPECT_FLOAT_EQ(255, xAt(5000));
}

TEST_F(AnimationValues, AnAdditiveAnimationAloneStartsFromTheBase)
{
    start("<rect id='r' x='5' width='10' height='10'><animate attributeName='x' by='10' dur='1s'/>"
          "</rect>");
    EXPECT_FLOAT_EQ(10, xAt(500));
}

TEST_F(AnimationValues, AccumulationAddsTheLastValuePerRepeat)
{
    start("<rect id='r' width='10' height='10'><animate attributeName='x' from='0' to='10' "
          "dur='1s' repeatCount='3' accumulate='sum'/></rect>");
    EXPECT_FLOAT_EQ(25, xAt(2500));
}

TEST_F(AnimationValues, FrozenAfterWholeRepeatsTheValueIsTheEndOfTheLastOne)
{
    start("<rect id='r' width='10' height='10'><animate attributeName='x' from='0' to='10' "
          "dur='1s' repeatCount='2' fill='freeze'/></rect>");
    EXPECT_FLOAT_EQ(10, xAt(5000));
}

TEST_F(AnimationValues, FrozenAccumulationCountsTheLastRepeatOnce)
{
    // Two repeats of 0 to 10 end at 20, sought past the end or played to it.
    const char* const body = "<rect id='r' width='10' height='10'><animate attributeName='x' "
                             "from='0' to='10' dur='1s' repeatCount='2' accumulate='sum' "
                             "fill='freeze'/></rect>";
    start(body);
    EXPECT_FLOAT_EQ(20, xAt(5000));
    start(body);
    EXPECT_FLOAT_EQ(15, xAt(1500));
    EXPECT_FLOAT_EQ(20, xAt(2000));
    EXPECT_FLOAT_EQ(20, xAt(2500));
}

TEST_F(AnimationValues, SetHoldsItsValueAndWithoutToSetsNothing)
{
    start("<rect id='r' x='5' width='10' height='10'>"
          "<set attributeName='x' to='40' begin='1s' dur='1s' fill='freeze'/></rect>"
          "<rect id='s' x='5' width='10' height='10'><set attributeName='x' dur='1s'/></rect>");
    EXPECT_FLOAT_EQ(5, xAt(999));
    EXPECT_FLOAT_EQ(40, xAt(1500));
    EXPECT_FLOAT_EQ(40, xAt(3000));
    EXPECT_FLOAT_EQ(5, lengthOf(byId("s")));
}

TEST_F(AnimationValues, RemovingTheLastAnimationRestoresTheBaseAndMarksTheTargetChanged)
{
    start("<rect id='r' x='5' width='10' height='10'/>"
          "<animate id='a' xlink:href='#r' attributeName='x' from='0' to='100' dur='10s'/>");
    EXPECT_FLOAT_EQ(50, xAt(5000));
    SVGElementImpl* target = byId("r");
    target->setElementChanged(false, false);
    SVGElementImpl* a = byId("a");
    a->getXPParentNode()->removeChild(a);
    EXPECT_FLOAT_EQ(5, lengthOf(target));
    EXPECT_TRUE(target->elementChanged());
    EXPECT_FALSE(target->getTraitList().isAnimated());
    delete a;
}

TEST_F(AnimationValues, BadSettingsHaveNoEffectButKeepTheirEvents)
{
    start("<rect id='r' x='5' width='10' height='10'>"
          "<animate id='a' attributeName='nosuch' from='0' to='100' dur='1s'/>"
          "<animate id='b' attributeName='x' values='' dur='1s'/></rect>");
    listen("a");
    listen("b");
    EXPECT_FLOAT_EQ(5, xAt(500));
    EXPECT_FLOAT_EQ(5, xAt(1500));
    EXPECT_EQ((std::vector<std::string>{"end@1500", "end@1500"}), log->entries);
}

} // namespace
