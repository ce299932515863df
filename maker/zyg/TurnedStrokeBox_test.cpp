// Wherever the ends of a path's segments alone say that the box measured
// around its stroke reaches every pixel of an area, the box cairo measures
// on the whole outline does: random paths of lines and curves, open and
// closed, under turned, stretched and slanted pens of every cap and join.
#include "TurnedStrokeBox.h"

#include "MeasuredStroke_test_support.h"
#include "StrokeStyle.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <random>

namespace zyg {
namespace {

// Where the pen can reach from the path: the area the stroke's bounds
// start from.
IntRect reachOf(const PathData& path, const StrokeStyle& style, const Matrix& matrix)
{
    const Point reach = style.reachUnder(matrix);
    return pixelsTouched(path.bounds().grownBy(reach.x, reach.y));
}

TEST(TurnedStrokeBox, CoversOnlyWhereTheMeasuredBoxDoes)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto point = [&](Point around, double spread) {
        return Point{around.x + (unit(random) - 0.5) * spread, around.y + (unit(random) - 0.5) * spread};
    };
    int covered = 0;
    for (int round = 0; round < 20000; ++round) {
        const Point centre{unit(random) * 1000, unit(random) * 1000};
        const double spread = 1 + unit(random) * 60;
        Ref<PathData> path = new PathData();
        path->moveTo(point(centre, spread));
        const int segments = 1 + int(unit(random) * 4);
        for (int i = 0; i < segments; ++i) {
            if (unit(random) < 0.5)
                path->lineTo(point(centre, spread));
            else
                path->curveTo(point(centre, spread), point(centre, spread), point(centre, spread));
        }
        if (unit(random) < 0.5)
            path->closePath();

        const double angle = unit(random) * 6.283185307179586;
        const double scale = 0.2 + unit(random) * 3;
        const double slant = unit(random) < 0.3 ? unit(random) - 0.5 : 0;
        const Matrix matrix{scale * std::cos(angle), scale * std::sin(angle),
                            scale * (slant * std::cos(angle) - std::sin(angle)),
                            scale * (slant * std::sin(angle) + std::cos(angle)), unit(random) * 50, unit(random) * 50};
        StrokeStyle style;
        style.width = float(0.1 + unit(random) * 6 / scale);
        style.cap = int32_t(unit(random) * 3);
        style.join = int32_t(unit(random) * 3);
        style.miterLimit = float(1 + unit(random) * 9);

        const IntRect around = reachOf(*path, style, matrix);
        if (!turnedStrokeBoxCovers(*path, matrix, around))
            continue;
        ++covered;
        const IntRect measured = measuredPixels(*path, style, matrix);
        EXPECT_TRUE(measured.contains(around))
            << "round " << round << ": measured " << measured.left << ", " << measured.top << ", " << measured.right
            << ", " << measured.bottom << " within reach " << around.left << ", " << around.top << ", "
            << around.right << ", " << around.bottom;
    }
    // The rule is no use if it never holds.
    EXPECT_GT(covered, 2000);
}

TEST(TurnedStrokeBox, EndsOfNoLengthOrAPenKeepingAxesMeasureAsBefore)
{
    StrokeStyle style;
    style.width = 2;
    const Matrix turned{0.7071067811865476, 0.7071067811865476, -0.7071067811865476, 0.7071067811865476, 100, 100};
    // A dot, and a line along one axis: their ends make a box without area.
    Ref<PathData> dot = new PathData();
    dot->moveTo({10, 10});
    dot->lineTo({10, 10});
    dot->closePath();
    EXPECT_FALSE(turnedStrokeBoxCovers(*dot, turned, reachOf(*dot, style, turned)));
    Ref<PathData> line = new PathData();
    line->moveTo({10, 10});
    line->lineTo({60, 10});
    EXPECT_FALSE(turnedStrokeBoxCovers(*line, Matrix(), reachOf(*line, style, Matrix())));
    // A move alone draws nothing, wherever it lies.
    Ref<PathData> moves = new PathData();
    moves->moveTo({0, 0});
    moves->lineTo({1, 1});
    moves->moveTo({500, 500});
    EXPECT_FALSE(turnedStrokeBoxCovers(*moves, turned, IntRect{0, 0, 700, 700}));
}

} // namespace
} // namespace zyg
