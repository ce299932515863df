// animateClock: setting and advancing the clock of an animation or of an
// svg element's timeline when it begins, and the offsets its values give.
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "SVGDrawAnimateClockElement.h"

using namespace animtest;

namespace {

const std::string kExtension = "xmlns:k='http://ns.kelvo.com/KelvoVistaneExtensions/3.0/'";

class AnimateClockElement : public AnimationTest {
protected:
    // A rect at x = 5 whose x runs from 0 to 100 over 10 s, and a clock
    // on that animation beginning at 1 s.
    void startWithClock(const std::string& clockAttributes)
    {
        start("<rect id='r' x='5' width='10' height='10'>"
              "<animate id='a' attributeName='x' from='0' to='100' dur='10s'/></rect>"
              "<k:animateClock " + kExtension + " xlink:href='#a' begin='1s' " + clockAttributes
              + "/>");
    }
};

TEST_F(AnimateClockElement, ToMakesTheTargetBehaveAsBegunThatLongBefore)
{
    startWithClock("to='5s'");
    EXPECT_NEAR(9.99f, xAt(999), 0.001f);
    EXPECT_FLOAT_EQ(50, xAt(1000));
    EXPECT_FLOAT_EQ(60, xAt(2000));
}

TEST_F(AnimateClockElement, ANegativeByMovesTheTargetsBeginLater)
{
    startWithClock("by='-2s'");
    EXPECT_FLOAT_EQ(5, xAt(1500));
    EXPECT_FLOAT_EQ(10, xAt(3000));
}

TEST_F(AnimateClockElement, AValueThatDoesNotParseGivesOffsetZero)
{
    startWithClock("to='soon'");
    // Begun afresh at the clock's begin.
    EXPECT_FLOAT_EQ(10, xAt(2000));

    struct Case {
        const char* value;
        long offset;
    };
    const Case cases[] = {{"5s", 5000}, {"  -2s", -2000}, {"1:00", 60000}, {"   ", 0},
                          {"soon", 0},  {"--2s", 0},      {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.offset, SVGDrawAnimateClockElement::parseClockOffset(XPString(c.value)))
            << c.value;
}

TEST_F(AnimateClockElement, OnAnSVGTargetItSetsTheLocalClockEvenWhilePaused)
{
    start("<svg id='inner' " + kExtension + " k:timeline='independent' k:pause='all'>"
          "<rect id='r' x='5' width='10' height='10'>"
          "<animate attributeName='x' from='0' to='100' dur='10s'/></rect></svg>"
          "<k:animateClock " + kExtension + " xlink:href='#inner' begin='1s' to='5s'/>");
    EXPECT_FLOAT_EQ(0, xAt(500));
    EXPECT_FLOAT_EQ(50, xAt(1000));
    EXPECT_FLOAT_EQ(50, xAt(3000));
}

} // namespace
