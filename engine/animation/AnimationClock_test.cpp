// The document clock with animations on it: start, pause, smooth and
// immediate seeks, the duration reported to the host, and the delay
// animate answers.
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "CAnimationCallback.h"
#include "SVGDrawSVGElement.h"

using namespace animtest;

namespace {

class AnimationClock : public AnimationTest {};

// Keeps each reported duration in order of arrival, so a test can check both the values and how
// many reports came. Pause and mute reports are dropped.
class DurationHost : public CAnimationCallback {
public:
    void animationDurationChanged(bool indefinite, long duration) override
    {
        durations.emplace_back(indefinite, duration);
    }
    void pauseStateChanged(bool, long) override {}
    void muteStateChanged(bool, long) override {}
    std::vector<std::pair<bool, long>> durations;
};

const char* const kOneSecond =
    "<rect id='r' width='10' height='10'><animate attributeName='x' from='0' to='100' "
    "dur='1s'/></rect>";

TEST_F(AnimationClock, StandsAtZeroWithoutAnimatorsUntilTheDocumentStarts)
{
    ASSERT_TRUE(m_shapes.load(kOneSecond));
    // These five seconds pass before the start and must not count: the timeline still begins at 0
    // below.
    testClock() += 5000;
    EXPECT_EQ(0, clock().getMainTimelineTime());
    EXPECT_FALSE(clock().hasAnimators());
    document().onAfterParse(true);
    EXPECT_TRUE(clock().hasAnimators());
    EXPECT_EQ(0, clock().getMainTimelineTime());
    testClock() += 250;
    EXPECT_EQ(250, clock().getMainTimelineTime());
}

TEST_F(AnimationClock, ATimeSoughtByTheLoadEventIsWhereTheTimelineStarts)
{
    ASSERT_TRUE(m_shapes.load(kOneSecond, "width='100' height='100'"));
    // The listener has to be in place before onAfterParse, which is what sends the load event.
    log = std::make_unique<EventLog>(&clock());
    auto* root = dynamic_cast<SVGDrawSVGElement*>(document().getDrawDocumentElement());
    ASSERT_NE(root, nullptr);
    // The seek is in seconds, the clock in milliseconds: 0.5 becomes 500, half of the one second
    // animation, so x is 50 of 100.
    log->onEvent = [root](XPEvent*) { root->setCurrentTime(0.5f); };
    root->addEventListener(XPString("SVGLoad"), log.get(), false);
    document().onAfterParse(true);
    EXPECT_EQ(500, clock().getMainTimelineTime());
    EXPECT_FLOAT_EQ(50, lengthOf(byId("r")));
    // A quarter second later the timeline runs on from there.
    EXPECT_FLOAT_EQ(75, xAt(250));
}

TEST_F(AnimationClock, ASeekBeforeTheTimelineBeginsWaitsForIt)
{
    // As a script element runs them, before the load event.
    struct Case {
        const char* name;
        std::vector<float> seeks;
        bool pausedFirst;
        // Timeline times in milliseconds: right after the start, and after another 250 on the test
        // clock. When paused the two are equal.
        long begin;
        long quarterLater;
    } const cases[] = {
        {"one seek", {2.0f}, false, 2000, 2250},
        {"the last seek wins", {2.0f, 0.5f}, false, 500, 750},
        {"paused", {2.0f}, true, 2000, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each sets the test clock back to the same start before
        // loading its document.
        testClock() = kClockStart;
        ASSERT_TRUE(m_shapes.load(kOneSecond, "width='100' height='100'"));
        auto* root = dynamic_cast<SVGDrawSVGElement*>(document().getDrawDocumentElement());
        ASSERT_NE(root, nullptr);
        if (c.pausedFirst)
            root->pauseAnimations();
        for (float seek : c.seeks)
            root->setCurrentTime(seek);
        // Time that passes while the seek waits is not added to it: the first case begins at 2000,
        // not at 2300.
        testClock() += 300;
        // The waiting seek does not show yet; until the start both the element and the clock
        // answer 0.
        EXPECT_FLOAT_EQ(0, root->getCurrentTime());
        EXPECT_EQ(0, clock().getMainTimelineTime());
        document().onAfterParse(true);
        EXPECT_EQ(c.begin, clock().getMainTimelineTime());
        EXPECT_FLOAT_EQ(float(c.begin) / 1000, root->getCurrentTime());
        testClock() += 250;
        EXPECT_EQ(c.quarterLater, clock().getMainTimelineTime());
    }
}

TEST_F(AnimationClock, PausingTwiceDoesNothingAndResumingGoesOnFromThePausedTime)
{
    start(kOneSecond);
    animateAt(300);
    clock().pauseAnimationClock(true, 300);
    testClock() += 5000;
    // The clock is already paused, so the 4000 given here is ignored and the time stays at 300.
    clock().pauseAnimationClock(true, 4000);
    EXPECT_EQ(300, clock().getMainTimelineTime());
    // The 0 does not move the clock either. It goes on from 300, and the 5000 ms that passed
    // during the pause are left out.
    clock().pauseAnimationClock(false, 0);
    EXPECT_EQ(300, clock().getMainTimelineTime());
    testClock() += 10;
    EXPECT_EQ(310, clock().getMainTimelineTime());
}

TEST_F(AnimationClock, ASmallDifferenceIsCorrectedSmoothlyAndNeverBackwards)
{
    start(kOneSecond);
    // The document time is now 1000. The seek to 600 below differs by 400, which is within its
    // tolerance of 1000, so it is smoothed instead of jumping.
    testClock() = kClockStart + 1000;
    // 400 ms behind at 2000 ms per second, not allowed backwards: the clock
    // stands for 400 ms instead of running back for 200.
    clock().setAnimationClockTime(600, 1000, 2000, false);
    testClock() += 300;
    EXPECT_EQ(1000, clock().getMainTimelineTime());
    testClock() += 100;
    EXPECT_EQ(1000, clock().getMainTimelineTime());
    // 501 ms after the seek the clock reads 600 + 501 = 1101, just as if it had jumped to 600 at
    // once: the correction is complete and it runs at normal speed again.
    testClock() += 101;
    EXPECT_EQ(1101, clock().getMainTimelineTime());

    // A difference of exactly the tolerance at rate 0 changes nothing; one
    // beyond it jumps.
    clock().setAnimationClockTime(1151, 50, 0, true);
    EXPECT_EQ(1101, clock().getMainTimelineTime());
    // 1151 was 50 ahead of 1101, exactly the tolerance; 1152 is 51 ahead and is taken over at
    // once.
    clock().setAnimationClockTime(1152, 50, 0, true);
    EXPECT_EQ(1152, clock().getMainTimelineTime());
}

TEST_F(AnimationClock, OneIndefiniteAnimationMakesTheDurationIndefinite)
{
    start("<rect width='10' height='10'>"
          "<animate attributeName='x' from='0' to='100' dur='4s'/></rect>");
    DurationHost host;
    // Set after the start, so the one report expected below comes from animateAt.
    document().setHost(&host);
    animateAt(10);
    EXPECT_EQ(4000, document().getAnimationDuration());
    EXPECT_EQ((std::vector<std::pair<bool, long>>{{false, 4000}}), host.durations);

    start("<rect width='10' height='10'>"
          "<animate attributeName='x' from='0' to='100' dur='4s'/>"
          "<animate attributeName='y' from='0' to='100' dur='1s' repeatCount='indefinite'/>"
          "</rect>");
    // The host is the same object and still holds the first report, which is why only the last
    // entry is checked below.
    document().setHost(&host);
    animateAt(10);
    // The document answers -1 for an indefinite duration, while the host gets true together with
    // kSVGTimeIndefinite. The 4 s animation no longer counts beside the endless one.
    EXPECT_EQ(-1, document().getAnimationDuration());
    EXPECT_EQ(std::make_pair(true, kSVGTimeIndefinite), host.durations.back());
}

TEST_F(AnimationClock, AnimateAnswersOneWhileBusyAndIndefiniteWhenIdle)
{
    start("<rect id='r' width='10' height='10'><animate attributeName='x' from='0' to='100' "
          "dur='1s' begin='2s'/></rect>");
    // Before the begin: the time to it.
    EXPECT_EQ(1500, animateAt(500));
    // 2500 lies between the begin at 2000 and the end at 3000, so the next frame is wanted almost
    // at once. At 3500 nothing is left to wait for.
    EXPECT_EQ(1, animateAt(2500));
    EXPECT_EQ(kSVGTimeIndefinite, animateAt(3500));
}

} // namespace
