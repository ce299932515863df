// Instants that come from outside the sampled times: access keys typed by
// the user, key points of animations whose target records the time of
// each change (an svg element's pause, applied at the exact instant
// between two samples), a timeline set to another local time under its
// animations, and the frame rate shown while the clock animates.
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "CTimeline.h"
#include "SVGDrawSVGElement.h"

using namespace animtest;

namespace {

const char kExtensionNamespace[] = "http://ns.kelvo.com/KelvoVistaneExtensions/3.0/";

class AnimationKeys : public AnimationTest {
protected:
    // Loads the body into a root svg that declares the extension prefix k.
    void startWithExtensions(const std::string& body)
    {
        testClock() = kClockStart;
        ASSERT_TRUE(m_shapes.load(
            body, std::string("width='100' height='100' xmlns:k='") + kExtensionNamespace + "'"));
        log = std::make_unique<EventLog>(&clock());
        document().onAfterParse(true);
    }
    SVGDrawSVGElement* root()
    {
        return dynamic_cast<SVGDrawSVGElement*>(document().getDrawDocumentElement());
    }
    void press(char key, long time)
    {
        clock().keyPressed(key, SVGAnimationTime {int32_t(time), 0});
    }
};

const char* const kKeyed = "<rect id='r' x='7' width='10' height='10'><animate id='a' "
                           "attributeName='x' from='0' "
                           "to='100' dur='10s' begin='accessKey(g)' end='accessKey(s)'/></rect>";

TEST_F(AnimationKeys, AnAccessKeyBeginsAndEndsAnAnimationAtTheInstantItWasTyped)
{
    start(kKeyed);
    listen("a");
    EXPECT_EQ(7, xAt(1000));
    press('x', 1000);
    EXPECT_EQ(7, xAt(1500));
    press('g', 1600);
    EXPECT_FLOAT_EQ(4, xAt(2000));
    press('s', 3000);
    EXPECT_EQ(7, xAt(3000));
    // The events come with the next sample.
    EXPECT_EQ((std::vector<std::string> {"begin@2000", "end@3000"}), log->entries);
}

TEST_F(AnimationKeys, AKeyTypedWhileTheClockIsPausedIsIgnored)
{
    start(kKeyed);
    animateAt(1000);
    clock().pauseAnimationClock(true, 1000);
    press('g', 1000);
    clock().pauseAnimationClock(false, 0);
    EXPECT_EQ(7, xAt(3000));
    EXPECT_EQ(kSVGTimeIndefinite, animation("a")->getIntervalBegin());
}

TEST_F(AnimationKeys, APauseSetBetweenTwoSamplesTakesEffectAtItsOwnInstant)
{
    // The set pauses the root's timeline at 1 s; the first sample after it
    // comes at 1.5 s, yet the moving rect stands where it was at 1 s.
    startWithExtensions("<set k:attributeNS='" + std::string(kExtensionNamespace)
                        + "' attributeName='pause' to='dependents' begin='1s'/>"
                          "<rect id='r' width='10' height='10'><animate "
                          "attributeName='x' from='0' to='100' "
                          "dur='10s'/></rect>");
    EXPECT_FLOAT_EQ(5, xAt(500));
    EXPECT_FLOAT_EQ(10, xAt(1500));
    EXPECT_FLOAT_EQ(10, xAt(4000));
    ASSERT_NE(root(), nullptr);
    EXPECT_TRUE(root()->getTimeline()->isPaused());
}

TEST_F(AnimationKeys, ADiscretePauseChangesAtTheMiddleOfItsInterval)
{
    // Two values over 2 s: "none" for the first half, "dependents" from
    // 1 s on, reached exactly although no sample falls on it.
    startWithExtensions("<animate k:attributeNS='" + std::string(kExtensionNamespace)
                        + "' attributeName='pause' values='none;dependents' "
                          "dur='2s' fill='freeze'/>"
                          "<rect id='r' width='10' height='10'><animate "
                          "attributeName='x' from='0' to='100' "
                          "dur='10s'/></rect>");
    EXPECT_FLOAT_EQ(8, xAt(800));
    EXPECT_FLOAT_EQ(10, xAt(1700));
}

TEST_F(AnimationKeys, AnimationsFollowTheirTimelineSetToAnotherLocalTime)
{
    start("<rect id='r' width='10' height='10'><animate id='a' attributeName='x' "
          "from='0' "
          "to='100' dur='10s' begin='3s'/></rect>");
    EXPECT_EQ(0, xAt(1000));
    ASSERT_NE(root(), nullptr);
    root()->getTimeline()->adjustLocalTime(true, 5000, 1000);
    EXPECT_FLOAT_EQ(20.01f, xAt(1001));
    // Moved on past its active end, it shows the base again.
    root()->getTimeline()->adjustLocalTime(false, 10000, 1001);
    EXPECT_EQ(0, xAt(1002));
}

TEST_F(AnimationKeys, TheFrameRateIsShownWhenTheHostAsksForIt)
{
    m_shapes.context.preferences[{"DebugPreferences", "ShowAnimationFrameRate"}] = "yes";
    start(kKeyed);
    for (long t = 100; t <= 600; t += 100)
        animateAt(t);
    EXPECT_EQ((std::vector<std::string> {"10.00 fps"}), m_shapes.context.statusTexts());
}

} // namespace
