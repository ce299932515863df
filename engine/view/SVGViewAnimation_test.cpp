// Animation driven by the view object as a host drives it: every update
// animates the document on the view's clock, and the view listeners hear
// only the areas the moving element left and entered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewAnimationTestSupport.h"

namespace {

using viewtest::HostCall;
using viewtest::TestClock;

using ViewAnimationTest = viewtest::AnimatedViewTest;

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

// A host's buffer of the whole view: areas are rendered into it in place.
struct ViewBuffer {
    static constexpr long kWidth = 100;
    static constexpr long kHeight = 100;
    static constexpr long kRowBytes = kWidth * 4;

    void render(SVGScriptableRenderer* view, long x, long y, long width, long height)
    {
        if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > kWidth
            || y + height > kHeight) {
            ADD_FAILURE() << "area " << x << " " << y << " " << width << " " << height;
            return;
        }
        const size_t offset = size_t(y) * kRowBytes + size_t(x) * 4;
        view->renderTo(x, y, width, height, kRowBytes, XPString("BGRA"),
                       SOMBinary_s{pixels.data() + offset, uint32_t(pixels.size() - offset)},
                       SVGScriptableRenderer::RENDER_ERASE | SVGScriptableRenderer::RENDER_VIEW);
    }
    void renderAll(SVGScriptableRenderer* view) { render(view, 0, 0, kWidth, kHeight); }

    std::vector<unsigned char> pixels = std::vector<unsigned char>(size_t(kRowBytes) * kHeight);
};

TEST_F(ViewAnimationTest, RenderingOnlyTheReportedAreasKeepsThePictureWhole)
{
    SVGScriptableRenderer* view = makeListenedView(nullptr, 100, 100);
    host->answerText("getPreference", [](const HostCall& call) -> const char* {
        return call.texts[1] == "MaxAnimationFrameRate" ? "100" : nullptr;
    });
    view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
    // Still shapes around, over and under what changes: a moving rect, a
    // growing one in a transformed group, a fill set at 0.3 s in a group
    // drawn half transparent, and a circle moving with its group.
    std::string body;
    for (int i = 0; i < 100; ++i) {
        body += "<rect x='" + std::to_string(i % 10 * 10) + "' y='" + std::to_string(i / 10 * 10)
                + "' width='4' height='4' fill='#3060c0'/>";
        if (i == 40) {
            body += "<rect x='0' y='42' width='12' height='9' fill='red'>"
                    "<animate attributeName='x' from='0' to='88' dur='0.5s' fill='freeze'/>"
                    "</rect>";
        }
    }
    body += "<g transform='translate(3 61.5)'><rect width='5' height='5' fill='green'/>"
            "<rect x='10' width='2' height='7' fill='orange'><animate attributeName='width' "
            "from='2' to='40' dur='0.5s'/></rect><circle cx='50' cy='10' r='3'/></g>"
            "<g opacity='0.5'><rect x='20' y='80' width='30' height='8' fill='blue'>"
            "<set attributeName='fill' to='purple' begin='0.3s'/></rect>"
            "<rect x='30' y='84' width='30' height='8' fill='teal'/></g>"
            "<g><circle cx='10' cy='95' r='4' fill='black'/><animate attributeName='opacity' "
            "from='1' to='0.2' dur='0.5s'/></g>";
    load(view, body);
    ViewBuffer shown;
    shown.renderAll(view);

    for (int frame = 1; frame <= 60 && view->getUpdateAction().isScheduled(); ++frame) {
        host->calls.clear();
        runAt(view, view->getUpdateAction().getScheduledTime());
        for (const HostCall& call : host->calls) {
            if (call.method == "viewChanged" && call.numbers.size() == 4)
                shown.render(view, call.numbers[0], call.numbers[1], call.numbers[2],
                             call.numbers[3]);
        }
        if (frame % 20 != 0)
            continue;
        ViewBuffer whole;
        whole.renderAll(view);
        EXPECT_TRUE(shown.pixels == whole.pixels) << "frame " << frame;
    }
}

} // namespace
