// The dashes of a stroke as subpaths of a path of their own: where each
// starts and ends along lines, corners, curves and closed subpaths, under
// offsets and matrices, and the caps of dashes without length.
#include "DashedPath.h"

#include <gtest/gtest.h>

#include <cmath>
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

} // namespace
} // namespace zyg
