// Shapes with points far beyond the rasteriser's fixed-point range that
// cross a small port: what lies in view is drawn exactly (the painted
// pixels counted against the shape's exact area in the port), with
// antialiasing and without; clips to such shapes, hit tests and bounds;
// and a dashed line a billion pixels long costs what its part near the
// view costs.
#include "ZygRasterTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace graphicstest;

class CZygFarPointsTest : public StartedZygTest {};

constexpr int kSize = 100;

// The handles of a quarter circle's cubic, over its radius.
constexpr double kQuarterHandle = 0.5522847498307936;

// A circle of radius r around (cx, cy), as four cubics.
void circle(PortCalls& c, double cx, double cy, double r)
{
    const double k = r * kQuarterHandle;
    const auto f = [](double v) { return float(v); };
    c.m.NewPath(c.object);
    c.m.MoveTo(c.object, f(cx + r), f(cy));
    c.m.CurveTo(c.object, f(cx + r), f(cy + k), f(cx + k), f(cy + r), f(cx), f(cy + r));
    c.m.CurveTo(c.object, f(cx - k), f(cy + r), f(cx - r), f(cy + k), f(cx - r), f(cy));
    c.m.CurveTo(c.object, f(cx - r), f(cy - k), f(cx - k), f(cy - r), f(cx), f(cy - r));
    c.m.CurveTo(c.object, f(cx + k), f(cy - r), f(cx + r), f(cy - k), f(cx + r), f(cy));
    c.m.ClosePath(c.object);
}

void line(PortCalls& c, float x0, float y0, float x1, float y1)
{
    c.m.NewPath(c.object);
    c.m.MoveTo(c.object, x0, y0);
    c.m.LineTo(c.object, x1, y1);
}

void pen(PortCalls& c, float width, std::initializer_list<float> dashes = {}, float offset = 0)
{
    c.m.SetLineWidth(c.object, width);
    const std::vector<float> pattern(dashes);
    c.m.SetLineDash(c.object, offset, int32_t(pattern.size()), pattern.data());
}

struct Coverage {
    double area = 0;  // the bytes summed, over 255
    int full = 0;     // pixels fully covered
    int partial = 0;  // pixels neither covered nor clear
};

Coverage coverageOf(HostPixels& pixels)
{
    Coverage coverage;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int value = pixels.pixel(x, y)[0];
            coverage.area += value / 255.0;
            coverage.full += value == 255 ? 1 : 0;
            coverage.partial += value != 0 && value != 255 ? 1 : 0;
        }
    }
    return coverage;
}

struct FarShape {
    const char* name;
    std::function<void(PortCalls&)> draw;
    // The shape's area within the port; every straight edge in view lies
    // on whole pixels, so the pixels it covers are all fully covered.
    int area;
    // Whether an edge in view is curved (by far less than a pixel): the
    // rasteriser's chords may then stray a tenth of a pixel from it.
    bool curved = false;
};

const FarShape kFarShapes[] = {
    {"a band filled from -1e30 to 1e30",
     [](PortCalls& c) {
         c.polygon({{-1e30f, 20}, {1e30f, 20}, {1e30f, 60}, {-1e30f, 60}});
         c.fill();
     },
     40 * kSize},
    {"a triangle with a corner at 1e20",
     [](PortCalls& c) {
         c.polygon({{10, 10}, {1e20f, 10}, {10, 90}});
         c.fill();
     },
     90 * 80},
    {"a rectangle beyond the fixed point on every side",
     [](PortCalls& c) {
         c.rect(-1e7f, -1e7f, 1e7f, 1e7f);
         c.fill();
     },
     kSize * kSize},
    {"a strip of a 10,000-unit drawing zoomed 1024 times",
     [](PortCalls& c) {
         c.m.Scale(c.object, 1024, 1024);
         c.m.Translate(c.object, -5000, -5000);
         c.rect(4999, 5000, 5000 + 40 / 1024.0f, 10000);
         c.fill();
     },
     40 * kSize},
    {"even-odd: a band with a far hole",
     [](PortCalls& c) {
         c.m.NewPath(c.object);
         c.m.Rect(c.object, -1e30f, 20, 1e30f, 80);
         c.m.Rect(c.object, -1e30f, 40, 50, 60);
         c.eoFill();
     },
     60 * kSize - 50 * 20},
    {"a circle of radius 1e7 whose edge runs down the middle",
     [](PortCalls& c) {
         circle(c, 50 - 1e7, 50, 1e7);
         c.fill();
     },
     50 * kSize, true},
    {"the same circle stroked 10 wide",
     [](PortCalls& c) {
         circle(c, 50 - 1e7, 50, 1e7);
         pen(c, 10);
         c.stroke();
     },
     10 * kSize, true},
    {"a line from -1e9 to 1e9 stroked 10 wide",
     [](PortCalls& c) {
         line(c, -1e9f, 50, 1e9f, 50);
         pen(c, 10);
         c.stroke();
     },
     10 * kSize},
    {"a line from -1e30 to 1e30 stroked 10 wide",
     [](PortCalls& c) {
         line(c, -1e30f, 50, 1e30f, 50);
         pen(c, 10);
         c.stroke();
     },
     10 * kSize},
    {"the line dashed 10 on, 10 off from -1e9",
     [](PortCalls& c) {
         line(c, -1e9f, 50, 1e9f, 50);
         pen(c, 10, {10, 10});
         c.stroke();
     },
     5 * 10 * 10},
    {"the line dashed 1 on, 1 off",
     [](PortCalls& c) {
         line(c, -1e9f, 50, 1e9f, 50);
         pen(c, 10, {1, 1});
         c.stroke();
     },
     50 * 10},
    {"the line dashed 1000 on, 1000 off, whose few dashes near the view are made once",
     [](PortCalls& c) {
         line(c, -1e9f, 50, 1e9f, 50);
         pen(c, 10, {1000, 1000});
         c.stroke();
     },
     10 * kSize},
    {"the circle dashed 5 on, 5 off, from its start in the middle",
     [](PortCalls& c) {
         circle(c, 50 - 1e7, 50, 1e7);
         pen(c, 10, {5, 5});
         c.stroke();
     },
     5 * kSize, true},
    {"a clip to a band from -1e30 to 1e30",
     [](PortCalls& c) {
         c.polygon({{-1e30f, 30}, {1e30f, 30}, {1e30f, 70}, {-1e30f, 70}});
         c.clip();
         c.rect(0, 0, kSize, kSize);
         c.fill();
     },
     40 * kSize},
};

TEST_F(CZygFarPointsTest, WhatLiesInViewIsDrawnExactly)
{
    for (bool antialias : {true, false}) {
        for (const FarShape& shape : kFarShapes) {
            SCOPED_TRACE(std::string(shape.name) + (antialias ? "" : ", not antialiased"));
            HostPixels pixels(kGray, kSize, kSize, 0);
            const CZygRasterPort port = pixels.port();
            PortCalls calls(port);
            calls.antialias(antialias);
            calls.color(1, 1, 1);
            shape.draw(calls);
            const Coverage coverage = coverageOf(pixels);
            if (shape.curved) {
                EXPECT_NEAR(coverage.area, shape.area, 0.1 * kSize);
            } else {
                EXPECT_EQ(coverage.full, shape.area);
                EXPECT_EQ(coverage.partial, 0);
            }
            EXPECT_EQ(calls.m.GetBrixError(calls.object), nullptr);
        }
    }
}

// A slanted edge between points 1e30 apart, whose parameters across the
// view all round alike, crosses the view where the same edge between near
// points does: the pixels are the same, antialiased and not.
TEST_F(CZygFarPointsTest, ASlantedFarEdgeCrossesTheViewWhereItShould)
{
    struct Slanted {
        const char* name;
        std::function<void(PortCalls&, float)> draw;  // given how far the points lie
    } const cases[] = {
        {"a triangle whose side runs diagonally across",
         [](PortCalls& c, float far) {
             c.polygon({{-far, -far}, {far, far}, {far, -far}});
             c.fill();
         }},
        {"a line twice as steep stroked 10 wide",
         [](PortCalls& c, float far) {
             line(c, -far, -2 * far, far, 2 * far);
             pen(c, 10);
             c.stroke();
         }},
    };
    for (bool antialias : {true, false}) {
        for (const Slanted& shape : cases) {
            SCOPED_TRACE(std::string(shape.name) + (antialias ? "" : ", not antialiased"));
            const auto draw = [&](float far) {
                HostPixels pixels(kGray, kSize, kSize, 0);
                const CZygRasterPort port = pixels.port();
                PortCalls calls(port);
                calls.antialias(antialias);
                calls.color(1, 1, 1);
                shape.draw(calls, far);
                EXPECT_EQ(calls.m.GetBrixError(calls.object), nullptr);
                return pixels.bytes();
            };
            const std::vector<uint8_t> near = draw(200);
            EXPECT_GT(std::count(near.begin(), near.end(), 255), 5 * kSize);
            EXPECT_EQ(draw(1e30f), near);
        }
    }
}

// A closed subpath cut far out of view still goes on into its start
// where its last dash meets its first, with the join there rather than
// two caps: the same as when nothing is cut.
TEST_F(CZygFarPointsTest, AClosedSubpathCutFarAwayKeepsItsJoinAtTheStart)
{
    // Round from (40, 50) left to far, down to y = 90 and back, then up to
    // the start: 2 (40 - far) + 80 long, a whole number of periods; the
    // pattern, 10 into a dash where it starts and ends, runs up from
    // (40, 60) on into the first dash to (30, 50).
    for (float far : {-1e3f, -1e9f}) {
        SCOPED_TRACE(far);
        HostPixels pixels(kGray, kSize, kSize, 0);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.antialias(true);
        calls.color(1, 1, 1);
        calls.polygon({{40, 50}, {far, 50}, {far, 90}, {40, 90}});
        pen(calls, 10, {20, 20}, 10);
        calls.stroke();
        // The miter's corner beyond (45, 45), which caps would leave out;
        // the last dash; the gap before it.
        EXPECT_EQ(pixels.pixel(44, 45)[0], 255);
        EXPECT_EQ(pixels.pixel(44, 57)[0], 255);
        EXPECT_EQ(pixels.pixel(44, 65)[0], 0);
        // The first dash, and the gap after it.
        EXPECT_EQ(pixels.pixel(32, 50)[0], 255);
        EXPECT_EQ(pixels.pixel(28, 50)[0], 0);
    }
}

TEST_F(CZygFarPointsTest, FarShapesAnswerHitTestsAndBounds)
{
    HostPixels pixels(kGray, kSize, kSize, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.polygon({{-1e30f, 20}, {1e30f, 20}, {1e30f, 60}, {-1e30f, 60}});
    const _t_VLMInt16Rect inside = around(50, 40), outside = around(50, 70);
    EXPECT_EQ(calls.raster.InFill(calls.object, &inside), 1);
    EXPECT_EQ(calls.raster.InFill(calls.object, &outside), 0);
    const _t_VLMInt16Rect* bounds = calls.raster.CurrentFillRunBounds(calls.object, 0, 0);
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(bounds->left, -32768);
    EXPECT_EQ(bounds->top, 20);
    EXPECT_EQ(bounds->right, 32767);
    EXPECT_EQ(bounds->bottom, 60);

    line(calls, -1e9f, 50, 1e9f, 50);
    pen(calls, 10);
    const _t_VLMInt16Rect onLine = around(50, 50);
    EXPECT_EQ(calls.raster.InStroke(calls.object, &onLine), 1);
    EXPECT_EQ(calls.raster.InStroke(calls.object, &outside), 0);
    bounds = calls.raster.CurrentStrokeRunBounds(calls.object, 0);
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(bounds->top, 45);
    EXPECT_EQ(bounds->bottom, 55);
}

// The dashes kept are those near the view: a line a billion pixels long
// holds no more of them than one that reaches just past the view.
TEST_F(CZygFarPointsTest, AFarDashedLineCostsWhatItsPartNearTheViewCosts)
{
    HostPixels pixels(kGray, kSize, kSize, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.antialias(true);
    const auto runSize = [&](float reach) {
        line(calls, -reach, 50, reach, 50);
        pen(calls, 2, {1, 1});
        ZygRun* run = calls.raster.CurrentStrokeRun(calls.object, 0);
        EXPECT_NE(run, nullptr);
        const uint32_t size = run ? CZygUtils::GetRunSize(run) : 0;
        CZygUtils::ReleaseRun(run);
        return size;
    };
    const uint32_t near = runSize(2e5f);
    const uint32_t far = runSize(1e9f);
    EXPECT_GT(near, 0u);
    // The pattern lands a little differently on the two.
    EXPECT_LE(far, near + near / 100);
}

} // namespace
