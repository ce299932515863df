// Two small pieces of the animation clock: an svg element's timeline set
// or moved on while running and while paused (saturating at the 32-bit
// limits), and the frame-rate figure shown on the status line.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CFrameRateMeter.h"
#include "CTimeline.h"
#include "RecordingSVGContext.h"

namespace {

// A timeline of no element, given back at the end.
struct TimelineHolder {
    TimelineHolder() : timeline(new CTimeline(nullptr)) { }
    ~TimelineHolder() { timeline->decReference(); }
    CTimeline* timeline;
};

TEST(Timeline, AdjustingSetsOrMovesTheLocalTimeOfARunningTimeline)
{
    struct Case {
        bool absolute;
        long value;
        long localAt2000;
    };
    for (const Case& c : {Case {true, 5000, 6000}, Case {true, -300, 700}, Case {false, 300, 2300},
                          Case {false, -500, 1500}}) {
        TimelineHolder holder;
        CTimeline& timeline = *holder.timeline;
        timeline.adjustLocalTime(c.absolute, c.value, 1000);
        EXPECT_EQ(c.localAt2000, timeline.convertMainToLocal(2000)) << c.absolute << " " << c.value;
        // The clock runs on from there at document speed, and converts
        // back.
        EXPECT_EQ(c.localAt2000 + 500, timeline.convertMainToLocal(2500));
        EXPECT_EQ(2500, timeline.convertLocalToMain(c.localAt2000 + 500, 2500));
    }
}

TEST(Timeline, AdjustingAPausedTimelineMovesItsPausedTimeAndResumingGoesOnFromThere)
{
    TimelineHolder holder;
    CTimeline& timeline = *holder.timeline;
    timeline.setPause(true, 1000);
    timeline.adjustLocalTime(true, 200, 1800);
    EXPECT_EQ(200, timeline.convertMainToLocal(5000));
    timeline.adjustLocalTime(false, 50, 1900);
    EXPECT_EQ(250, timeline.convertMainToLocal(1900));
    timeline.setPause(false, 3000);
    EXPECT_EQ(250, timeline.convertMainToLocal(3000));
    EXPECT_EQ(350, timeline.convertMainToLocal(3100));
}

TEST(Timeline, AdjustingSaturatesAtTheLimitsOfThirtyTwoBits)
{
    TimelineHolder holder;
    CTimeline& timeline = *holder.timeline;
    timeline.setPause(true, 0);
    timeline.adjustLocalTime(true, INT_MAX - 10, 0);
    timeline.adjustLocalTime(false, 100, 0);
    EXPECT_EQ(INT_MAX, timeline.convertMainToLocal(0));
    timeline.adjustLocalTime(true, INT_MIN + 10, 0);
    timeline.adjustLocalTime(false, -100, 0);
    EXPECT_EQ(long(INT_MIN), timeline.convertMainToLocal(0));

    // Running: far moves either way keep every conversion in range.
    timeline.setPause(false, 0);
    timeline.adjustLocalTime(false, INT_MAX, 0);
    timeline.adjustLocalTime(false, INT_MAX, 0);
    EXPECT_EQ(INT_MAX, timeline.convertMainToLocal(1000));
    timeline.adjustLocalTime(true, 0, 0);
    timeline.adjustLocalTime(false, INT_MIN, 0);
    timeline.adjustLocalTime(false, INT_MIN, 0);
    EXPECT_EQ(long(INT_MIN), timeline.convertMainToLocal(-1000));
}

class FrameRateMeter : public ::testing::Test {
protected:
    // Adds the frame times; the status texts shown meanwhile (all with
    // priority 0).
    std::vector<std::string> shownAfter(const std::vector<long>& times)
    {
        for (long time : times)
            meter.addFrameTime(time);
        std::vector<std::string> texts;
        for (const auto& status : context.statuses) {
            EXPECT_EQ(0u, status.priority);
            texts.push_back(status.text);
        }
        context.statuses.clear();
        return texts;
    }
    static std::vector<long> every(long step, long from, long to)
    {
        std::vector<long> times;
        for (long t = from; t <= to; t += step)
            times.push_back(t);
        return times;
    }

    svgtest::RecordingSVGContext context;
    CFrameRateMeter meter {context};
};

TEST_F(FrameRateMeter, ShowsTheAverageOfTheFramesSoFarOnceMoreThanHalfASecondPassed)
{
    // Seven frames 100 ms apart: nothing until 600, then six frames over
    // 600 ms.
    EXPECT_EQ(std::vector<std::string> {}, shownAfter(every(100, 0, 500)));
    EXPECT_EQ(std::vector<std::string> {"10.00 fps"}, shownAfter({600}));
    // Exactly 500 ms after the last figure is not enough.
    EXPECT_EQ(std::vector<std::string> {}, shownAfter({700, 1100}));
    EXPECT_EQ(std::vector<std::string> {"8.17 fps"}, shownAfter({1101}));
}

TEST_F(FrameRateMeter, AveragesOverTheLastSixteenFrames)
{
    // Slow frames first, then fast ones: by the figure's time only the
    // last 16 count (15 intervals of 10 ms), not all 34.
    std::vector<long> times = every(100, 0, 200);
    const std::vector<long> fast = every(10, 210, 500);
    times.insert(times.end(), fast.begin(), fast.end());
    EXPECT_EQ(std::vector<std::string> {}, shownAfter(times));
    EXPECT_EQ(std::vector<std::string> {"100.00 fps"}, shownAfter({510}));
}

TEST_F(FrameRateMeter, FramesAtOneInstantShowNoFigure)
{
    // A first frame at 501 after one at the same time: no interval to
    // divide by.
    EXPECT_EQ(std::vector<std::string> {}, shownAfter({501, 501}));
}

} // namespace
