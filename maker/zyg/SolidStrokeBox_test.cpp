// The box worked out from a solid stroke's path holds every pixel of the
// box cairo measures on the stroke's outline, mostly touches just those,
// and passes them by a pixel at most but at the ends of curves (by the
// pen's reach there at most): random paths of lines and curves, small and
// large, open and closed, with sharp turns, reversals and tiny steps, on
// whole and half pixels, under pens that keep the axes, of every cap and
// join.
#include "SolidStrokeBox.h"

#include "MeasuredStroke_test_support.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <random>
#include <string>

namespace zyg {
namespace {

// The pixels of the worked-out box, or none when it is not given.
bool workedOutPixels(const PathData& path, const StrokeStyle& style, const Matrix& matrix, IntRect& pixels)
{
    Box box = Box::none();
    if (!solidStrokeBox(path, style, matrix, box))
        return false;
    pixels = pixelsTouched(box);
    return true;
}

// The pixels of a box that must be given.
IntRect givenPixels(const PathData& path, const StrokeStyle& style, const Matrix& matrix)
{
    IntRect pixels;
    EXPECT_TRUE(workedOutPixels(path, style, matrix, pixels));
    return pixels;
}

std::string text(const IntRect& rect)
{
    return std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) + ", " +
           std::to_string(rect.bottom);
}

TEST(SolidStrokeBox, HoldsTheMeasuredPixelsAndMostlyJustThose)
{
    std::mt19937 random(29);
    std::uniform_real_distribution<double> unit(0, 1);
    int same = 0;
    int compared = 0;
    for (int round = 0; round < 30000; ++round) {
        const Point centre{unit(random) * 1000, unit(random) * 1000};
        // Mostly small paths; now and then one thousands of pixels
        // across, whose curves the stroker halves many times.
        const double spread = (0.5 + unit(random) * 60) * (unit(random) < 0.1 ? 100 : 1);
        // Points on whole or half pixels now and then, so that edges meet
        // pixel borders; now and then one a hair from the last, or the
        // last but one (a turn straight back).
        Point last = centre;
        Point beforeLast = centre;
        const auto point = [&] {
            Point p{centre.x + (unit(random) - 0.5) * spread, centre.y + (unit(random) - 0.5) * spread};
            const double kind = unit(random);
            if (kind < 0.15)
                p = {std::round(p.x * 2) / 2, std::round(p.y * 2) / 2};
            else if (kind < 0.2)
                p = {last.x + (unit(random) - 0.5) * 0.01, last.y + (unit(random) - 0.5) * 0.01};
            else if (kind < 0.25)
                p = beforeLast;
            beforeLast = last;
            last = p;
            return p;
        };
        Ref<PathData> path = new PathData();
        const int subpaths = unit(random) < 0.8 ? 1 : 2;
        for (int s = 0; s < subpaths; ++s) {
            path->moveTo(point());
            const int segments = 1 + int(unit(random) * 5);
            for (int i = 0; i < segments; ++i) {
                if (unit(random) < 0.5) {
                    path->lineTo(point());
                } else {
                    const Point c1 = point(), c2 = point(), to = point();
                    path->curveTo(c1, c2, to);
                }
            }
            if (unit(random) < 0.4)
                path->closePath();
        }

        const double sx = (unit(random) < 0.5 ? 1 : -1) * (0.2 + unit(random) * 3);
        const double sy = unit(random) < 0.5 ? sx : (unit(random) < 0.5 ? 1 : -1) * (0.2 + unit(random) * 3);
        const Matrix matrix{sx, 0, 0, sy, unit(random) * 50, unit(random) * 50};
        StrokeStyle style;
        style.width = float(0.1 + unit(random) * 6 / std::fabs(sx));
        style.cap = int32_t(unit(random) * 3);
        style.join = int32_t(unit(random) * 3);
        style.miterLimit = float(1 + unit(random) * 9);

        const IntRect measured = measuredPixels(*path, style, matrix);
        IntRect workedOut;
        if (!workedOutPixels(*path, style, matrix, workedOut))
            continue;
        ++compared;
        if (measured.isEmpty())
            continue;
        EXPECT_TRUE(workedOut.contains(measured))
            << "round " << round << ": measured " << text(measured) << ", worked out " << text(workedOut);
        const double half = 0.5 * style.penUnder(matrix).width;
        const int byX = 1 + int(std::ceil(half * std::fabs(matrix.a)));
        const int byY = 1 + int(std::ceil(half * std::fabs(matrix.d)));
        const IntRect wider{measured.left - byX, measured.top - byY, measured.right + byX, measured.bottom + byY};
        EXPECT_TRUE(wider.contains(workedOut))
            << "round " << round << ": measured " << text(measured) << ", worked out " << text(workedOut);
        if (workedOut == measured)
            ++same;
    }
    // The box is no use unless it is mostly the measured one, even among
    // these curves, which loop and turn far more than drawn ones do.
    EXPECT_GT(compared, 25000);
    EXPECT_GT(same, compared * 2 / 3);
}

TEST(SolidStrokeBox, MiterTipsAndSquareCapsReachAsTheStrokerDraws)
{
    // A spike whose miter reaches far past the pen's half width, then the
    // same under a limit that bevels it; square caps on a slanted line.
    Ref<PathData> spike = new PathData();
    spike->moveTo({100, 100});
    spike->lineTo({200, 110});
    spike->lineTo({100, 120});
    StrokeStyle style;
    style.width = 10;
    style.join = kJoinMiter;
    style.miterLimit = 30;
    const Matrix identity;
    EXPECT_EQ(givenPixels(*spike, style, identity), measuredPixels(*spike, style, identity));
    EXPECT_GT(givenPixels(*spike, style, identity).right, 250);
    style.miterLimit = 4;
    EXPECT_EQ(givenPixels(*spike, style, identity), measuredPixels(*spike, style, identity));

    Ref<PathData> slanted = new PathData();
    slanted->moveTo({10, 10});
    slanted->lineTo({50, 40});
    style.cap = kCapSquare;
    const Matrix stretched{2, 0, 0, 0.5, 3, 7};
    EXPECT_EQ(givenPixels(*slanted, style, stretched), measuredPixels(*slanted, style, stretched));
}

TEST(SolidStrokeBox, ClosedCurvesMeasureAsTheStrokerDoes)
{
    // Ellipses as the engine builds them, four quarter arcs, under thin
    // and wide pens of every join: their extremes lie between the joins.
    const double k = 0.5522847498307936;
    for (double width : {0.5, 1.0, 3.0, 7.5}) {
        for (int32_t join : {kJoinMiter, kJoinRound, kJoinBevel}) {
            const double cx = 577.1, cy = 885.4, rx = 4.3, ry = 2.2;
            Ref<PathData> ellipse = new PathData();
            ellipse->moveTo({cx + rx, cy});
            ellipse->curveTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
            ellipse->curveTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
            ellipse->curveTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
            ellipse->curveTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
            ellipse->closePath();
            StrokeStyle style;
            style.width = float(width);
            style.join = join;
            const Matrix matrix{1.5, 0, 0, 1.5, 10, 20};
            EXPECT_EQ(givenPixels(*ellipse, style, matrix), measuredPixels(*ellipse, style, matrix))
                << "width " << width << ", join " << join;
        }
    }
}

TEST(SolidStrokeBox, LeavesTurnedPensToTheStroker)
{
    Ref<PathData> line = new PathData();
    line->moveTo({0, 0});
    line->lineTo({10, 10});
    const StrokeStyle style;
    Box box = Box::none();
    EXPECT_FALSE(solidStrokeBox(*line, style, Matrix{0.8, 0.6, -0.6, 0.8, 0, 0}, box));
    EXPECT_FALSE(box.hasPoints());
}

} // namespace
} // namespace zyg
