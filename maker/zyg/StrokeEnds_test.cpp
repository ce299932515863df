// The ends of wide strokes along curves against their exact geometry: a
// cap (butt, square or round) and a dash's end lie square to the curve's
// own direction there, so that a circle drawn from 12 o'clock without a
// close shows no seam, and the ends of open curves and of dashes lie
// level. Drawn from closed pieces band by band and from the outline made
// once for all bands.
#include "CellRaster.h"
#include "DashedPath.h"
#include "EllipsePath_test_support.h"
#include "Outlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zyg {
namespace {

struct Picture {
    explicit Picture(const IntRect& area) : region(area), bytes(size_t(area.area()), 0xAA) {}
    Mask mask() { return {region, uint32_t(region.width()), bytes.data()}; }
    int at(int32_t x, int32_t y) const
    {
        if (x < region.left || y < region.top || x >= region.right || y >= region.bottom)
            return 0;
        return bytes[size_t(y - region.top) * size_t(region.width()) + size_t(x - region.left)];
    }

    IntRect region;
    std::vector<uint8_t> bytes;
};

const IntRect kRegion{0, 0, 220, 220};

// How far a pixel may be off: the cells count a pixel's coverage in
// quarter rows (a slanted edge's share is off by a little), and where many
// of a curve's pieces overlap a few pixels fall a little short. A seam or
// a tilted end is off by far more.
constexpr int kLeeway = 8;

Picture strokeOf(const PathData& path, const StrokeStyle& style, const Matrix& matrix, bool joined)
{
    Picture picture(kRegion);
    const StrokePen pen(style, matrix);
    const StrokeOutline outline(path, pen, kRegion, size_t(1) << 22);
    EXPECT_TRUE(outline.made());
    EXPECT_TRUE(CellRaster::render(picture.mask(), false, 1, 0, [&](CellRaster& raster) {
        if (joined)
            outline.addTo(raster);
        else
            addStrokeOutline(raster, path, pen);
    }));
    return picture;
}

Point unit(Point v)
{
    const double length = std::hypot(v.x, v.y);
    return {v.x / length, v.y / length};
}

// An end of a stroke: where it lies and the way the path leaves the
// stroke there. An end alone has its cap; one shared (the start of a path
// that ends where it starts) is stroke on both sides.
struct End {
    Point at;
    Point out;
    bool alone;
};

// The ends of every open subpath of a path, their directions from the
// control points (the first that is not the end itself).
std::vector<End> endsOf(const PathData& path)
{
    std::vector<End> ends;
    const Point* p = path.points().data();
    Point last{}, previous{};
    bool open = false;
    const auto finish = [&] {
        if (open)
            ends.push_back({last, unit({last.x - previous.x, last.y - previous.y}), true});
        open = false;
    };
    for (PathData::Verb verb : path.verbs()) {
        switch (verb) {
        case PathData::Verb::move:
            finish();
            last = *p++;
            break;
        case PathData::Verb::line:
        case PathData::Verb::cubic: {
            const size_t count = PathData::pointsOf(verb);
            if (!open) {
                Point toward = p[0];
                for (size_t i = 1; i < count && toward.x == last.x && toward.y == last.y; ++i)
                    toward = p[i];
                ends.push_back({last, unit({last.x - toward.x, last.y - toward.y}), true});
                open = true;
            }
            previous = last;
            for (size_t i = count; i-- > 0;) {
                if (!(p[i].x == p[count - 1].x && p[i].y == p[count - 1].y)) {
                    previous = p[i];
                    break;
                }
            }
            last = p[count - 1];
            p += count;
            break;
        }
        case PathData::Verb::close:
            if (open)
                ends.pop_back();
            open = false;
            break;
        }
    }
    finish();
    return ends;
}

// The share of the pixel whose centre lies at centre (from a point on a
// line) on the side of the line against its normal.
double shareBehind(Point centre, Point normal)
{
    // The pixel in 256 squares.
    constexpr int kSteps = 16;
    int behind = 0;
    for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
            const Point at = {centre.x + (i + 0.5) / kSteps - 0.5, centre.y + (j + 0.5) / kSteps - 0.5};
            behind += at.x * normal.x + at.y * normal.y < 0 ? 1 : 0;
        }
    }
    return double(behind) / (kSteps * kSteps);
}

// Checks the pixels around an end against the exact stroke there, a pen
// of half width `half`: behind the end (and ahead of it too where it is
// shared) fully covered across the pen, bar the bend of the curve; ahead
// of an end alone, covered exactly as far as its cap reaches, the pixels
// a straight cap's edge crosses in their share. Other pixels whose centres
// lie within 0.75 of an edge are not checked.
void checkEnd(const Picture& picture, const End& end, double half, int32_t cap, const std::string& name)
{
    const Point across = {-end.out.y, end.out.x};
    const int32_t reach = int32_t(std::ceil(half)) + 4;
    int wrong = 0;
    for (int32_t y = int32_t(end.at.y) - reach; y <= int32_t(end.at.y) + reach; ++y) {
        for (int32_t x = int32_t(end.at.x) - reach; x <= int32_t(end.at.x) + reach; ++x) {
            const Point centre = {x + 0.5 - end.at.x, y + 0.5 - end.at.y};
            const double ahead = centre.x * end.out.x + centre.y * end.out.y;
            const double aside = std::fabs(centre.x * across.x + centre.y * across.y);
            const double distance = std::hypot(centre.x, centre.y);
            int expected = -1;
            // Where a straight edge across the pen crosses the pixel.
            const double edge = cap == kCapButt ? 0 : cap == kCapSquare ? half : -1;
            if (ahead >= -3 && ahead <= (end.alone ? -0.75 : 3) && aside <= half - 1.5) {
                expected = 255;
            } else if (end.alone && edge >= 0 && std::fabs(ahead - edge) < 0.75 && aside <= half - 1.5) {
                const Point fromEdge = {centre.x - edge * end.out.x, centre.y - edge * end.out.y};
                expected = int(std::lround(255 * shareBehind(fromEdge, end.out)));
            } else if (end.alone && ahead >= 0.75) {
                switch (cap) {
                case kCapButt:
                    expected = ahead <= 3 && aside <= half - 1 ? 0 : -1;
                    break;
                case kCapSquare:
                    expected = ahead <= half - 0.75 && aside <= half - 1.5   ? 255
                               : ahead >= half + 0.75 && ahead <= half + 3 && aside <= half - 1 ? 0
                                                                                                 : -1;
                    break;
                default:
                    expected = distance <= half - 0.75                          ? 255
                               : distance >= half + 0.75 && distance <= half + 3 ? 0
                                                                                 : -1;
                    break;
                }
            }
            if (expected >= 0 && std::abs(picture.at(x, y) - expected) > kLeeway && ++wrong <= 3)
                ADD_FAILURE() << name << ": " << picture.at(x, y) << " at " << x << ", " << y << " by the end at "
                              << end.at.x << ", " << end.at.y << " (" << expected << " expected)";
        }
    }
}

// The rounded rectangle as the engine builds it, closed from the start of
// its top side (circles and ellipses come from 12 o'clock, without a
// close).
Ref<PathData> roundedRect(double x, double y, double w, double h, double rx, double ry)
{
    const double kx = 0.5522848 * rx, ky = 0.5522848 * ry;
    Ref<PathData> path = new PathData();
    path->moveTo({x + rx, y});
    path->lineTo({x + w - rx, y});
    path->curveTo({x + w - rx + kx, y}, {x + w, y + ry - ky}, {x + w, y + ry});
    path->lineTo({x + w, y + h - ry});
    path->curveTo({x + w, y + h - ry + ky}, {x + w - rx + kx, y + h}, {x + w - rx, y + h});
    path->lineTo({x + rx, y + h});
    path->curveTo({x + rx - kx, y + h}, {x, y + h - ry + ky}, {x, y + h - ry});
    path->lineTo({x, y + ry});
    path->curveTo({x, y + ry - ky}, {x + rx - kx, y}, {x + rx, y});
    path->closePath();
    return path;
}

Ref<PathData> cubic(Point p0, Point p1, Point p2, Point p3)
{
    Ref<PathData> path = new PathData();
    path->moveTo(p0);
    path->curveTo(p1, p2, p3);
    return path;
}

// A quadratic as the engine hands it on, raised to a cubic.
Ref<PathData> quadratic(Point p0, Point q, Point p2)
{
    return cubic(p0, {p0.x + 2 * (q.x - p0.x) / 3, p0.y + 2 * (q.y - p0.y) / 3},
                 {p2.x + 2 * (q.x - p2.x) / 3, p2.y + 2 * (q.y - p2.y) / 3}, p2);
}

TEST(StrokeEnds, CapsAndDashEndsAreSquareToTheCurve)
{
    struct Case {
        const char* name;
        Ref<PathData> path;
        float width;
        Matrix matrix;
        std::vector<float> dashes;
        // A circle's centre and radius, for the ring it covers whole.
        double radius = 0;
        Point centre{};
    };
    const double turn = 0.3;
    const Matrix turned = {1.5 * std::cos(turn), 1.5 * std::sin(turn), -1.5 * std::sin(turn), 1.5 * std::cos(turn),
                           0, 0};
    const Case cases[] = {
        {"circle as wide as its radius", ellipsePath({50, 50}, 20, 20), 40, Matrix(), {}, 20, {50, 50}},
        {"circle", ellipsePath({100, 100}, 60, 60), 30, Matrix(), {}, 60, {100, 100}},
        {"ellipse", ellipsePath({110, 100}, 80, 35), 30, Matrix(), {}},
        {"rounded rectangle", roundedRect(30, 40, 140, 120, 30, 20), 24, Matrix(), {}},
        {"open cubic", cubic({30, 150}, {30, 20}, {170, 20}, {170, 150}), 40, Matrix(), {}},
        {"open quadratic", quadratic({30, 160}, {100, -20}, {170, 160}), 40, Matrix(), {}},
        {"control point on the start", cubic({40, 170}, {40, 170}, {170, 30}, {180, 170}), 36, Matrix(), {}},
        {"control point on the end", cubic({40, 170}, {60, 30}, {180, 170}, {180, 170}), 36, Matrix(), {}},
        {"cubic under a turned pen", cubic({40, 170}, {50, 30}, {160, 40}, {180, 160}), 20, turned, {}},
        {"dashed curve", cubic({20, 190}, {40, -20}, {180, -20}, {200, 190}), 16, Matrix(), {37, 23}},
    };
    for (const Case& c : cases) {
        for (int32_t cap : {kCapButt, kCapSquare, kCapRound}) {
            StrokeStyle style;
            style.width = c.width;
            style.cap = cap;
            style.dashes.assign(c.dashes.begin(), c.dashes.end());
            const Ref<PathData> drawn = c.dashes.empty() ? c.path : dashedPath(*c.path, style, c.matrix);
            style.dashes.clear();
            const double half = 0.5 * c.width * std::hypot(c.matrix.a, c.matrix.b);
            std::vector<End> ends = endsOf(*drawn);
            // An end on the subpath's own start is stroke on both sides.
            if (ends.size() == 2 && std::hypot(ends[0].at.x - ends[1].at.x, ends[0].at.y - ends[1].at.y) < 1e-9)
                ends[0].alone = ends[1].alone = false;
            if (c.path->verbs().back() == PathData::Verb::close)
                ends.push_back({c.path->points()[0], {-1, 0}, false});
            for (bool joined : {false, true}) {
                const std::string name =
                    std::string(c.name) + (cap == kCapButt ? ", butt" : cap == kCapSquare ? ", square" : ", round") +
                    (joined ? ", outline made once" : ", pieces");
                const Picture picture = strokeOf(*drawn, style, c.matrix, joined);
                for (const End& end : ends)
                    checkEnd(picture, end, half, cap, name);
                if (c.radius == 0)
                    continue;
                // A circle's stroke is the ring within half of it, whole;
                // only square caps reach out of it.
                int wrong = 0;
                for (int32_t y = kRegion.top; y < kRegion.bottom; ++y) {
                    for (int32_t x = kRegion.left; x < kRegion.right; ++x) {
                        const double off = std::fabs(std::hypot(x + 0.5 - c.centre.x, y + 0.5 - c.centre.y) - c.radius);
                        const int expected = off <= half - 0.75                           ? 255
                                             : off >= half + 0.75 && cap != kCapSquare ? 0
                                                                                       : -1;
                        if (expected >= 0 && std::abs(picture.at(x, y) - expected) > kLeeway && ++wrong <= 3)
                            ADD_FAILURE() << name << ": " << picture.at(x, y) << " at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace zyg
