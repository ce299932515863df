// Animation driven by the view object as a host drives it: every update
// animates the document on the view's clock, and the view listeners hear
// only the areas the moving element left and entered.
#include <gtest/gtest.h>

#include <string>

#include "CDocumentAnimatorList.h"
#include "SVGAnimationElementMakers.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::HostCall;
using viewtest::TestClock;

class ViewAnimationTest : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        SVGRegisterAnimationElementMakers();
        // The document clock follows the view's.
        CDocumentAnimatorList::setSystemClockForTesting([] { return int64_t(TestClock::now()); });
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        CDocumentAnimatorList::setSystemClockForTesting(nullptr);
        SVGUnregisterAnimationElementMakers();
    }
};

TEST_F(ViewAnimationTest, AMovingRectReportsOnlyItsOldAndNewBoundsAmongManyShapes)
{
    SVGScriptableRenderer* view = makeListenedView(nullptr, 1000, 1000);
    host->answerText("getPreference", [](const HostCall& call) -> const char* {
        return call.texts[1] == "MaxAnimationFrameRate" ? "100" : nullptr;
    });
    view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
    // 10,000 shapes on a 10-unit grid, and a 10 x 10 rect moving 500
    // units a second: 5 units in each 10 ms frame.
    std::string body;
    for (int i = 0; i < 10000; ++i) {
        body += "<rect x='" + std::to_string(i % 100 * 10) + "' y='" + std::to_string(i / 100 * 10)
                + "' width='6' height='6' fill='#3060c0'/>";
    }
    body += "<rect x='0' y='502' width='10' height='10' fill='red'>"
            "<animate attributeName='x' from='0' to='1000' dur='2s' fill='freeze'/></rect>";
    view->documentOpen();
    view->documentWriteString(XPString(("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" "
                                        "height=\"1000\">"
                                        + body + "</svg>")
                                           .c_str()));
    view->documentClose();
    const uint64_t start = TestClock::now();
    view->processActionQueue();
    ASSERT_TRUE(view->getUpdateAction().isScheduled());

    for (int frame = 1; frame <= 40; ++frame) {
        host->calls.clear();
        const uint64_t due = view->getUpdateAction().getScheduledTime();
        ASSERT_EQ(start + 10 * uint64_t(frame), due) << frame;
        runAt(view, due);
        // The rect was at x = 5 (frame - 1) and is now at 5 frame; a pixel
        // of antialiasing either side.
        const long left = 5 * (frame - 1) - 1;
        const long right = 5 * frame + 10 + 1;
        int areas = 0;
        for (const HostCall& call : host->calls) {
            if (call.method != "viewChanged")
                continue;
            ++areas;
            ASSERT_EQ(4u, call.numbers.size());
            const long x = call.numbers[0], y = call.numbers[1];
            const long width = call.numbers[2], height = call.numbers[3];
            EXPECT_GE(x, left) << frame;
            EXPECT_LE(x + width, right) << frame;
            EXPECT_GE(y, 501) << frame;
            EXPECT_LE(y + height, 513) << frame;
        }
        EXPECT_GE(areas, 1) << frame;
    }
}

} // namespace
