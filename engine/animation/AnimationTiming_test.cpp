// Intervals of animation elements: repeats, begin lists and restart,
// durations, script control, and the begin, end and repeat events as the
// document clock moves on.
#include <gtest/gtest.h>

#include "AnimationBindings.h"
#include "AnimationTestSupport.h"
#include "SOMMethodBindings.h"
#include "SOMPackage.h"

using namespace animtest;

namespace {

// Tests load a document with start, which puts document time at 0, then jump to chosen times. The
// log stamps an event with the time of the sample that sent it, while getIntervalBegin gives the
// exact instant; the two differ whenever a jump passes an instant.
class AnimationTiming : public AnimationTest {};

TEST_F(AnimationTiming, RepeatsAreSignalledAtEachSimpleDurationWithTheirIteration)
{
    start("<rect width='10' height='10'><animate id='a' attributeName='x' from='0' to='10' "
          "dur='2s' repeatCount='2.5'/></rect>");
    // The begin at 0 is over before this listener is attached, so the log has no begin entry.
    listen("a");
    EXPECT_EQ(5000, animation("a")->getActiveDuration());
    // Each instant is sampled one millisecond early and then exactly, so an event sent too soon
    // would carry the wrong time. 2.5 repeats of 2000 ms end at 5000, halfway through the third.
    for (long t : {1999L, 2000L, 3999L, 4000L, 4999L, 5000L})
        animateAt(t);
    EXPECT_EQ((std::vector<std::string>{"repeat1@2000", "repeat2@4000", "end@5000"}), log->entries);
}

TEST_F(AnimationTiming, ABeginListBeginsAtItsFirstOffsetAndRestartsAtTheNext)
{
    start("<rect width='10' height='10'><animate id='a' attributeName='x' from='0' to='10' "
          "dur='10s' begin='5s;2s'/></rect>");
    listen("a");
    // The offsets come out sorted, whatever their order in the attribute.
    EXPECT_EQ((std::vector<long>{2000, 5000}), animation("a")->getBeginOffsets());
    animateAt(1999);
    EXPECT_TRUE(log->entries.empty());
    animateAt(2000);
    animateAt(6000);
    // The begin at 5000 cuts short the interval that started at 2000 and would have run to 12000,
    // so its end is sent before the new begin.
    EXPECT_EQ((std::vector<std::string>{"begin@2000", "end@6000", "begin@6000"}), log->entries);
    EXPECT_EQ(5000, animation("a")->getIntervalBegin());
}

TEST_F(AnimationTiming, RestartNeverRefusesAndWhenNotActiveRefusesOnlyWhileActive)
{
    start("<rect width='10' height='10'>"
          "<animate id='never' attributeName='x' from='0' to='10' dur='3s' begin='0;2s;5s' "
          "restart='never'/>"
          "<animate id='idle' attributeName='y' from='0' to='10' dur='3s' begin='0;2s;5s' "
          "restart='whenNotActive'/></rect>");
    animateAt(6000);
    // With dur 3s, idle is active from 0 to 3000 and refuses 2000, but takes 5000 and runs to
    // 8000. never keeps its first begin even after it has ended.
    EXPECT_EQ(0, animation("never")->getIntervalBegin());
    EXPECT_EQ(5000, animation("idle")->getIntervalBegin());
    // A new instant inside the active interval is refused, after it taken.
    EXPECT_FALSE(animation("idle")->setBeginTime({6500, 0}));
    EXPECT_TRUE(animation("idle")->setBeginTime({9000, 0}));
    EXPECT_FALSE(animation("never")->setBeginTime({9000, 0}));
}

TEST_F(AnimationTiming, ActiveDurationsFollowDurRepeatCountAndRepeatDur)
{
    // Expected lengths in milliseconds. A dur of 0 gives 0 whatever the repeats; an endless repeat
    // is cut by repeatDur at 2500; 1e20 repeats of 1 s are too long to count and become
    // indefinite; a negative dur acts as if none were given.
    struct Case {
        const char* timing;
        long active;
    } cases[] = {
        {"repeatDur='3s'", 3000},
        {"dur='0s' repeatCount='5' repeatDur='3s'", 0},
        {"dur='1s' repeatCount='indefinite' repeatDur='2.5s'", 2500},
        {"dur='1s' repeatCount='1e20'", kSVGTimeIndefinite},
        {"dur='-1s'", kSVGTimeIndefinite},
        {"dur='1s'", 1000},
    };
    for (const Case& c : cases) {
        // start loads a new document for each case, so the element is looked up again every time.
        start(std::string("<rect width='10' height='10'><animate id='a' attributeName='x' to='1' ")
              + c.timing + "/></rect>");
        EXPECT_EQ(c.active, animation("a")->getActiveDuration()) << c.timing;
    }
}

TEST_F(AnimationTiming, ScriptsBeginOnlyWithAnIndefiniteBeginAndWithinRange)
{
    start("<rect id='r' width='10' height='10'>"
          "<animate id='a' attributeName='x' from='0' to='100' dur='1s' begin='indefinite'/>"
          "<animate id='b' attributeName='y' from='0' to='100' dur='1s'/></rect>");
    animateAt(1000);
    // b has no begin attribute and so begins at 0, not indefinitely; a script cannot begin it.
    EXPECT_FALSE(animation("b")->beginElement());
    // 3e9 seconds is 3e12 ms, beyond a 32-bit count of milliseconds; the call is refused rather
    // than wrapped round.
    EXPECT_FALSE(animation("a")->beginElementAt(3e9f));
    EXPECT_FALSE(animation("a")->endElementAt(-1));
    // Had a refused call begun a at 1000, x would be 20 here.
    EXPECT_FLOAT_EQ(0, xAt(1200));
    // The offset counts from the last sample, 1200, so a begins at 1700 and has run 300 of its
    // 1000 ms at 2000, giving 30.
    EXPECT_TRUE(animation("a")->beginElementAt(0.5f));
    EXPECT_FLOAT_EQ(30, xAt(2000));
}

TEST_F(AnimationTiming, ScriptsReachTheTimeControlMethods)
{
    ASSERT_EQ(0u, AnimationInstallBindings());
    // The numbers 200 to 203 must each have a binding once the install has succeeded; the check of
    // 201 below ties a number to its name.
    for (int method = 200; method <= 203; ++method)
        EXPECT_NE(nullptr, SOMGetMethodBinding(method)) << SOMGetMethodName(method);
    EXPECT_EQ(std::string("beginElementAt"), SOMGetMethodName(201));
}

TEST_F(AnimationTiming, EventsWaitForTheLoadEvent)
{
    start("<rect width='10' height='10'><animate id='a' attributeName='x' to='10' dur='1s' "
          "begin='0.5s'/></rect>",
          false);
    listen("a");
    // This passes the begin at 500 and the end at 1500, yet neither is sent, as start was told to
    // leave out the load event.
    animateAt(2000);
    EXPECT_TRUE(log->entries.empty());
}

TEST_F(AnimationTiming, InstantsBetweenTwoSamplesAreProcessedInOrderBeforeTheValue)
{
    start("<rect id='r' x='5' width='10' height='10'><animate id='a' attributeName='x' from='0' "
          "to='100' begin='1050ms' dur='20ms' fill='freeze'/></rect>");
    listen("a");
    animateAt(1000);
    std::vector<float> seen;
    // The handler reads x during dispatch, which shows what a script would see at that moment.
    log->onEvent = [&](XPEvent*) { seen.push_back(lengthOf(byId("r"))); };
    EXPECT_FLOAT_EQ(100, xAt(1100));
    // Both ran at the later sample, before its value was applied.
    EXPECT_EQ((std::vector<std::string>{"begin@1100", "end@1100"}), log->entries);
    // The interval from 1050 to 1070 lies wholly between the samples. Both handlers still see the
    // base 5; the frozen 100 is applied after them.
    EXPECT_EQ((std::vector<float>{5, 5}), seen);
}

TEST_F(AnimationTiming, AnEndHandlerMayRemoveItsElementOrTheTarget)
{
    for (const char* removed : {"a", "r"}) {
        // a and b share a target and end at the same instant, so the removal happens while b is
        // affected too. The animation of s must go on undisturbed.
        start("<rect id='r' x='5' width='10' height='10'/>"
              "<animate id='a' xlink:href='#r' attributeName='x' from='0' to='100' dur='1s'/>"
              "<animate id='b' xlink:href='#r' attributeName='x' from='0' to='100' dur='1s'/>"
              "<rect id='s' x='5' width='10' height='10'>"
              "<animate attributeName='x' from='0' to='100' dur='2s'/></rect>");
        listen("a");
        log->onEvent = [&](XPEvent* event) {
            // Acting on the end alone matters, because after the removal byId finds nothing to
            // remove.
            if (event->getType() != "end")
                return;
            SVGElementImpl* element = byId(removed);
            element->getXPParentNode()->removeChild(element);
        };
        // s is 1500 ms into 2000, hence 75; the later 90 shows that the clock still drives it
        // after the removal.
        EXPECT_FLOAT_EQ(75, xAt(1500, "s")) << removed;
        EXPECT_EQ(nullptr, byId(removed));
        EXPECT_FLOAT_EQ(90, xAt(1800, "s")) << removed;
    }
}

TEST_F(AnimationTiming, LongSeeksVisitOnlyTheRepeatsSomeoneObserves)
{
    start("<rect width='10' height='10'>"
          "<animate id='a' attributeName='x' from='0' to='10' dur='1ms' repeatCount='indefinite'/>"
          "<animate id='b' attributeName='y' from='0' to='10' dur='100ms' "
          "repeatCount='indefinite'/></rect>");
    auto* chain = dynamic_cast<CAnimationChain*>(clock().getChain());
    ASSERT_NE(chain, nullptr);
    animateAt(3600000);
    // By one hour a has repeated 3,600,000 times and b 36,000 times. With no repeat listener these
    // are skipped, so the work does not grow with the length of the jump.
    EXPECT_LT(chain->getInstantsProcessed(), 10u);
    // A repeat listener sees every repeat.
    listen("b");
    animateAt(3601000);
    // 1000 ms hold ten repeats of 100 ms. The last is number 3601000 / 100 = 36010, so the count
    // stays right across the skipped ones.
    EXPECT_EQ(10u, log->entries.size());
    EXPECT_EQ("repeat36010@3601000", log->entries.back());
}

} // namespace
