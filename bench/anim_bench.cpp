// Declarative animation through the view object, driven as a host drives
// it: each frame runs the update (which animates the document and tells
// the view listener what changed) and renders every changed area with
// renderTo into the host's pixels. 20,000 shapes in 2000 x 2000 with one
// 10 x 10 rect moving, 500 frames of 10 ms on the view's clock, and a
// full-view renderTo in the same run to compare with. Prints the frame
// times and their ratio to the full redraw (target: 0.05 at most).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ViewAnimationTestSupport.h"

namespace {

using viewtest::HostCall;
using viewtest::TestClock;

const long kSize = 2000;
const int kFrames = 500;
const unsigned long kEraseAndView =
    SVGScriptableRenderer::RENDER_ERASE | SVGScriptableRenderer::RENDER_VIEW;

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Renders one area into pixels of its own, as the host's buffer would.
void renderArea(SVGScriptableRenderer* view, long x, long y, long width, long height)
{
    if (width <= 0 || height <= 0)
        return;
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
    view->renderTo(x, y, width, height, width * 4, XPString("BGRA"),
                   SOMBinary_s{pixels.data(), uint32_t(pixels.size())}, kEraseAndView);
}

using AnimBench = viewtest::AnimatedViewTest;

TEST_F(AnimBench, OneMovingRectAmongTwentyThousandShapes)
{
    SVGScriptableRenderer* view = makeListenedView(nullptr, kSize, kSize);
    host->answerText("getPreference", [](const HostCall& call) -> const char* {
        return call.texts[1] == "MaxAnimationFrameRate" ? "100" : nullptr;
    });
    view->setHostProperties(host->make<HostProperties>(viewtest::kHostProperties));
    std::string body;
    for (int i = 0; i < 20000; ++i) {
        body += "<rect x='" + std::to_string(i % 200 * 10) + "' y='" + std::to_string(i / 200 * 20)
                + "' width='6' height='12' fill='#3060c0'/>";
    }
    // 4 units a frame across the whole width.
    body += "<rect x='0' y='1003' width='10' height='10' fill='red'>"
            "<animate attributeName='x' from='0' to='2000' dur='5s' fill='freeze'/></rect>";
    view->documentOpen();
    view->documentWriteString(XPString(("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" "
                                        "height=\"2000\">"
                                        + body + "</svg>")
                                           .c_str()));
    view->documentClose();
    view->processActionQueue();

    // The full view, as after an expose: the best of three.
    double full = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        renderArea(view, 0, 0, kSize, kSize);
        full = std::min(full, millisecondsSince(begin));
    }

    std::vector<double> frames;
    size_t areas = 0;
    long long pixels = 0;
    for (int frame = 0; frame < kFrames && view->getUpdateAction().isScheduled(); ++frame) {
        host->calls.clear();
        const uint64_t due = view->getUpdateAction().getScheduledTime();
        const auto begin = std::chrono::steady_clock::now();
        TestClock::now() = due;
        view->processActionQueue();
        for (const HostCall& call : host->calls) {
            if (call.method != "viewChanged" || call.numbers.size() != 4)
                continue;
            ++areas;
            pixels += (long long)call.numbers[2] * call.numbers[3];
            renderArea(view, call.numbers[0], call.numbers[1], call.numbers[2], call.numbers[3]);
        }
        frames.push_back(millisecondsSince(begin));
    }
    ASSERT_FALSE(frames.empty());
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double f : frames)
        total += f;
    const double median = sorted[sorted.size() / 2];
    const double mean = total / double(frames.size());
    std::printf("anim-bench: %zu frames, %zu areas (%.1f pixels each on average)\n", frames.size(),
                areas, areas ? double(pixels) / double(areas) : 0.0);
    std::printf("anim-bench: full redraw %.2f ms\n", full);
    std::printf("anim-bench: frame median %.3f ms, mean %.3f ms, 90th percentile %.3f ms, max %.3f ms\n",
                median, mean, sorted[sorted.size() * 9 / 10], sorted.back());
    std::printf("anim-bench: median frame / full redraw = %.4f, mean frame / full redraw = %.4f "
                "(target 0.05 at most)\n",
                median / full, mean / full);
}

} // namespace
