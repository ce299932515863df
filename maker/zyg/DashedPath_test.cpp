// The dashes of a stroke as subpaths of a path of their own: where each
// starts and ends along lines, corners, curves and closed subpaths, under
// offsets and matrices, and the caps of dashes without length.
#include "DashedPath.h"

#include "CellRaster.h"
#include "EllipsePath_test_support.h"
#include "Outlines.h"
#include "StrokeDashes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zyg {
namespace {

struct Subpath {
    std::vector<Point> points;
    bool closed = false;
};

std::vector<Subpath> subpathsOf(const PathData& path)
{
    std::vector<Subpath> subpaths;
    const Point* p = path.points().data();
    for (PathData::Verb verb : path.verbs()) {
        switch (verb) {
        case PathData::Verb::move:
            subpaths.push_back({{*p++}, false});
            break;
        case PathData::Verb::line:
            subpaths.back().points.push_back(*p++);
            break;
        case PathData::Verb::cubic:
            subpaths.back().points.push_back(p[2]);
            p += 3;
            break;
        case PathData::Verb::close:
            subpaths.back().closed = true;
            break;
        }
    }
    return subpaths;
}

StrokeStyle styleOf(std::vector<float> dashes, float offset, int32_t cap = kCapButt)
{
    StrokeStyle style;
    style.cap = cap;
    style.dashOffset = offset;
    style.dashes.assign(dashes.begin(), dashes.end());
    return style;
}

Ref<PathData> polyline(const std::vector<Point>& points, bool closed = false)
{
    Ref<PathData> path = new PathData();
    path->moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        path->lineTo(points[i]);
    if (closed)
        path->closePath();
    return path;
}

// The x ranges of the dashes of a horizontal line.
std::vector<std::pair<double, double>> spansOf(const PathData& dashed)
{
    std::vector<std::pair<double, double>> spans;
    for (const Subpath& subpath : subpathsOf(dashed))
        spans.push_back({subpath.points.front().x, subpath.points.back().x});
    return spans;
}

TEST(DashedPath, DashesFollowOffsetsPatternsAndThePensSpace)
{
    using Spans = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        std::vector<float> dashes;
        float offset;
        double scale;  // the pen's space to device space
        Spans expected;
    };
    const Case cases[] = {
        {"plain", {10, 5}, 0, 1, {{0, 10}, {15, 25}}},
        {"into the first dash", {10, 5}, 5, 1, {{0, 5}, {10, 20}, {25, 30}}},
        {"negative offset", {10, 5}, -5, 1, {{5, 15}, {20, 30}}},
        {"odd pattern repeated twice", {5}, 0, 1, {{0, 5}, {10, 15}, {20, 25}}},
        {"offset past many periods", {10, 5}, 15 * 1000 + 5, 1, {{0, 5}, {10, 20}, {25, 30}}},
        {"measured in the pen's space", {10, 5}, 0, 2, {{0, 20}, {30, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix matrix = {c.scale, 0, 0, c.scale, 0, 0};
        const Ref<PathData> dashed =
            dashedPath(*polyline({{0, 0}, {30 * c.scale, 0}}), styleOf(c.dashes, c.offset), matrix);
        const Spans spans = spansOf(*dashed);
        ASSERT_EQ(spans.size(), c.expected.size());
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_NEAR(spans[i].first, c.expected[i].first, 1e-9) << i;
            EXPECT_NEAR(spans[i].second, c.expected[i].second, 1e-9) << i;
        }
    }
}

TEST(DashedPath, DashesTurnCornersAndStartAgainWithEverySubpath)
{
    Ref<PathData> path = polyline({{0, 0}, {20, 0}, {20, 20}});
    path->moveTo({0, 50});
    path->lineTo({12, 50});
    const std::vector<Subpath> subpaths = subpathsOf(*dashedPath(*path, styleOf({15, 3}, 0), Matrix()));
    ASSERT_EQ(subpaths.size(), 4u);
    // The second dash goes round the corner as one subpath.
    ASSERT_EQ(subpaths[1].points.size(), 3u);
    EXPECT_NEAR(subpaths[1].points[0].x, 18, 1e-9);
    EXPECT_NEAR(subpaths[1].points[1].x, 20, 1e-9);
    EXPECT_NEAR(subpaths[1].points[1].y, 0, 1e-9);
    EXPECT_NEAR(subpaths[1].points[2].y, 13, 1e-9);
    EXPECT_NEAR(subpaths[3].points[0].x, 0, 1e-9);
    EXPECT_NEAR(subpaths[3].points[1].x, 12, 1e-9);
}

TEST(DashedPath, AClosedSubpathsLastDashGoesOnIntoItsFirst)
{
    const Ref<PathData> square = polyline({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true);
    // From 15 into the pattern: the last dash runs from (0, 15) through the
    // start to (15, 0).
    std::vector<Subpath> subpaths = subpathsOf(*dashedPath(*square, styleOf({30, 10}, 15), Matrix()));
    ASSERT_EQ(subpaths.size(), 4u);
    const Subpath& last = subpaths.back();
    ASSERT_EQ(last.points.size(), 3u);
    EXPECT_NEAR(last.points[0].y, 15, 1e-9);
    EXPECT_NEAR(last.points[1].x, 0, 1e-9);
    EXPECT_NEAR(last.points[1].y, 0, 1e-9);
    EXPECT_NEAR(last.points[2].x, 15, 1e-9);
    EXPECT_FALSE(last.closed);
    // Off at the end: the first dash stands alone, without a join at the
    // start.
    subpaths = subpathsOf(*dashedPath(*square, styleOf({30, 10}, 0), Matrix()));
    ASSERT_EQ(subpaths.size(), 4u);
    int fromStart = 0;
    for (const Subpath& subpath : subpaths) {
        if (subpath.points[0].x == 0 && subpath.points[0].y == 0) {
            ++fromStart;
            ASSERT_EQ(subpath.points.size(), 2u);
            EXPECT_NEAR(subpath.points[1].x, 30, 1e-9);
        }
    }
    EXPECT_EQ(fromStart, 1);
    // A dash longer than the subpath: the subpath closed, with its join.
    subpaths = subpathsOf(*dashedPath(*square, styleOf({500, 10}, 0), Matrix()));
    ASSERT_EQ(subpaths.size(), 1u);
    EXPECT_TRUE(subpaths[0].closed);
}

TEST(DashedPath, CurvesAreCutWhereTheirDashesEnd)
{
    // A half circle of radius 100 (length about 314) in one cubic each way.
    Ref<PathData> path = new PathData();
    path->moveTo({-100, 0});
    path->curveTo({-100, -55.2285}, {-55.2285, -100}, {0, -100});
    path->curveTo({55.2285, -100}, {100, -55.2285}, {100, 0});
    const std::vector<Subpath> subpaths = subpathsOf(*dashedPath(*path, styleOf({50, 100}, 0), Matrix()));
    ASSERT_EQ(subpaths.size(), 3u);
    for (const Subpath& subpath : subpaths) {
        for (const Point& p : subpath.points)
            EXPECT_NEAR(std::hypot(p.x, p.y), 100, 0.05);
    }
    // The second dash starts 150 round, and crosses into the second cubic
    // at 157.
    const double angle = 150.0 / 100;
    EXPECT_NEAR(subpaths[1].points.front().x, -100 * std::cos(angle), 0.5);
    EXPECT_NEAR(subpaths[1].points.front().y, -100 * std::sin(angle), 0.5);
    EXPECT_EQ(subpaths[1].points.size(), 3u);
}

// A dash without length keeps its caps alone, turned along the segment it
// lies on (on a corner, the one coming in), and no join.
TEST(DashedPath, DashesWithoutLengthAreCapsAlongThePath)
{
    const Ref<PathData> corner = polyline({{0, 0}, {40, 0}, {40, 40}});
    for (int32_t cap : {kCapRound, kCapSquare}) {
        SCOPED_TRACE(cap);
        const std::vector<Subpath> subpaths =
            subpathsOf(*dashedPath(*corner, styleOf({0, 20, 10, 10}, 0, cap), Matrix()));
        // Zero-length dashes at 0, 40 (the corner) and 80 (the end); dashes
        // of 10 from 20 and 60.
        ASSERT_EQ(subpaths.size(), 5u);
        for (size_t i : {0u, 2u, 4u}) {
            ASSERT_EQ(subpaths[i].points.size(), 2u) << i;
            const Point a = subpaths[i].points[0], b = subpaths[i].points[1];
            EXPECT_GT(std::hypot(b.x - a.x, b.y - a.y), 0) << i;
            EXPECT_LT(std::hypot(b.x - a.x, b.y - a.y), 1e-6) << i;
        }
        EXPECT_GT(subpaths[2].points[1].x, subpaths[2].points[0].x);
        EXPECT_EQ(subpaths[2].points[1].y, subpaths[2].points[0].y);
        EXPECT_GT(subpaths[4].points[1].y, subpaths[4].points[0].y);
    }
    // Under butt caps they draw nothing and are left out.
    EXPECT_EQ(subpathsOf(*dashedPath(*corner, styleOf({0, 20, 10, 10}, 0), Matrix())).size(), 2u);
    EXPECT_TRUE(dashedPath(*corner, styleOf({0, 20}, 0), Matrix())->isEmpty());
    // A subpath without length where the pattern is on draws its caps.
    Ref<PathData> dot = polyline({{5, 5}, {5, 5}});
    EXPECT_EQ(subpathsOf(*dashedPath(*dot, styleOf({3, 3}, 0, kCapRound), Matrix())).size(), 1u);
    EXPECT_EQ(subpathsOf(*dashedPath(*dot, styleOf({3, 3}, 4, kCapRound), Matrix())).size(), 0u);
}

// Patterns are charged for the dashes and gaps walking them takes, the
// pattern starting again with every subpath: a long pattern over a short
// path is dashed. Dashes of a whole path past the work allowed are left to
// each region drawn.
TEST(StrokeDashes, PatternsAreChargedForTheSegmentsWalked)
{
    StrokeStyle style = styleOf(std::vector<float>(32768, 1), 0);
    // A circle of 2,513 pixels: one segment a pixel, and one to start,
    // along its control polygon (2,781 pixels).
    DashPlan plan = planDashes(style, *ellipsePath({500, 500}, 400, 400), Matrix());
    EXPECT_TRUE(plan.dashed);
    EXPECT_NEAR(plan.segments, 2782, 1);
    // Three hundred subpaths of 10 pixels, each its own 11 segments.
    Ref<PathData> ticks = new PathData();
    for (int i = 0; i < 300; ++i) {
        ticks->moveTo({double(i), 0});
        ticks->lineTo({double(i), 10});
    }
    plan = planDashes(style, *ticks, Matrix());
    EXPECT_TRUE(plan.dashed);
    EXPECT_NEAR(plan.segments, 3300, 1);
    // A million pixels of path: dashed region by region, or drawn as the
    // share the pattern covers where a region's dashes take too much.
    plan = planDashes(styleOf({30, 20}, 0), *polyline({{-5e5, 50}, {5e5, 50}}), Matrix());
    EXPECT_FALSE(plan.dashed);
    EXPECT_TRUE(plan.dashedWithin);
    EXPECT_NEAR(plan.average, 0.6, 1e-9);
}

// The picture of the stroke of a dashed path within region.
std::vector<uint8_t> strokePicture(const PathData& dashes, const StrokeStyle& style, const IntRect& region)
{
    std::vector<uint8_t> bytes(size_t(region.area()), 0);
    const StrokePen pen(style, Matrix());
    EXPECT_TRUE(CellRaster::render({region, uint32_t(region.width()), bytes.data()}, false, 1, 0,
                                   [&](CellRaster& raster) { addStrokeOutline(raster, dashes, pen); }));
    return bytes;
}

// The dashes made for a region draw there what the whole path's dashes
// draw, the pattern carried past the path beyond it by its length (along
// lines and curves, into and out of view, through a closed subpath's
// start), for the work of the dashes in view alone.
TEST(DashedPath, DashesWithinAViewDrawWhatTheWholePathsDrawThere)
{
    const IntRect region{40, 20, 160, 100};
    Ref<PathData> zigzag = new PathData();
    zigzag->moveTo({0, 0});
    for (int i = 1; i <= 40; ++i)
        zigzag->lineTo({7.0 * i, i % 2 ? 130.0 : -10.0});
    Ref<PathData> loop = new PathData();
    loop->moveTo({60, 60});
    loop->curveTo({-4000, -3000}, {4000, -3000}, {120, 70});
    struct Case {
        const char* name;
        Ref<PathData> path;
        std::vector<float> dashes;
        float offset;
        int32_t cap;
        // At most how many segments the walk takes.
        double mostWalked;
    };
    const Case cases[] = {
        {"line of two million pixels", polyline({{-1e6, 60}, {1e6, 62}}), {7, 5}, 3, kCapButt, 40},
        {"closed circle through the view", ellipsePath({100, 5e4 + 50}, 5e4, 5e4, true), {40, 10}, 0, kCapSquare, 12},
        {"open circle ending in view", ellipsePath({100, 5e4 + 50}, 5e4, 5e4), {9, 4, 0, 4}, 2, kCapRound, 60},
        {"lines in and out of view", zigzag, {11, 6}, 0, kCapSquare, 500},
        {"curve leaving the view and coming back", loop, {13, 3}, 1, kCapRound, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrokeStyle style = styleOf(c.dashes, c.offset, c.cap);
        style.width = 6;
        const Point reach = style.reachUnder(Matrix());
        const Box view = Box{double(region.left), double(region.top), double(region.right), double(region.bottom)}
                             .grownBy(reach.x + 1, reach.y + 1);
        double walked = 0;
        const Ref<PathData> within = dashedPathWithin(*c.path, style, Matrix(), view, &walked);
        ASSERT_TRUE(within);
        EXPECT_LE(walked, c.mostWalked);
        const std::vector<uint8_t> part = strokePicture(*within, style, region);
        const std::vector<uint8_t> whole = strokePicture(*dashedPath(*c.path, style, Matrix()), style, region);
        int largest = 0, drawn = 0;
        for (size_t i = 0; i < part.size(); ++i) {
            largest = std::max(largest, std::abs(int(part[i]) - int(whole[i])));
            drawn += part[i] == 255 ? 1 : 0;
        }
        EXPECT_LE(largest, 8);
        EXPECT_GT(drawn, 100);
    }
}

// Dashes in view that take more work than allowed are not made: too fine
// for the length of path in view, or more than the most any walk takes
// (where counting them stops, a stretch of path past it).
TEST(DashedPath, DashesWithinAViewPastTheWorkAllowedAreNotMade)
{
    const Box view{0, 0, 100, 100};
    double walked = 0;
    const Ref<PathData> line = polyline({{-1e6, 50}, {1e6, 50}});
    EXPECT_FALSE(dashedPathWithin(*line, styleOf({0.01f}, 0), Matrix(), view, &walked));
    EXPECT_NEAR(walked, 100 / 0.01, 2);
    EXPECT_TRUE(dashedPathWithin(*line, styleOf({0.2f}, 0), Matrix(), view, &walked));
    EXPECT_NEAR(walked, 100 / 0.2, 2);
    // Ten thousand crossings of the view.
    Ref<PathData> zigzag = new PathData();
    zigzag->moveTo({0, 0});
    for (int i = 1; i <= 10000; ++i)
        zigzag->lineTo({0.01 * i, i % 2 ? 100.0 : 0.0});
    EXPECT_FALSE(dashedPathWithin(*zigzag, styleOf({0.05f}, 0), Matrix(), view, &walked));
    EXPECT_GT(walked, mostDashSegments());
    EXPECT_LT(walked, mostDashSegments() + 100 / 0.05 + 2);
}

} // namespace
} // namespace zyg
