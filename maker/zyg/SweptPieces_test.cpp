#include "SweptPieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace zyg {

namespace {

using Polygon = std::vector<Point>;

// Keeps what the pieces are handed on as.
struct Kept final : SweptPieces::Output {
    void polygon(const Point* corners, size_t count, bool subtracts) override
    {
        (subtracts ? taken : added).emplace_back(corners, corners + count);
    }
    size_t corners() const
    {
        size_t total = 0;
        for (const auto* polygons : {&added, &taken}) {
            for (const Polygon& polygon : *polygons)
                total += polygon.size();
        }
        return total;
    }
    std::vector<Polygon> added, taken;
};

double twiceArea(const Polygon& polygon)
{
    double twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice;
}

// How many times the polygon winds round p, counted positive the way its
// area is.
int windingAround(const Polygon& polygon, Point p)
{
    int winding = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y && b.y > p.y && side > 0)
            ++winding;
        else if (a.y > p.y && b.y <= p.y && side < 0)
            --winding;
    }
    return twiceArea(polygon) < 0 ? -winding : winding;
}

// How many times what was handed on covers p: the regions less the
// notches.
int coverAt(const Kept& kept, Point p)
{
    int cover = 0;
    for (const Polygon& polygon : kept.added)
        cover += windingAround(polygon, p);
    for (const Polygon& polygon : kept.taken)
        cover -= windingAround(polygon, p);
    return cover;
}

double distanceToOutline(const Polygon& polygon, Point p)
{
    double nearest = HUGE_VAL;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
        const double t = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0;
        nearest = std::min(nearest, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return nearest;
}

Polygon moved(const Polygon& polygon, Point by)
{
    Polygon result;
    for (Point p : polygon)
        result.push_back({p.x + by.x, p.y + by.y});
    return result;
}

Polygon reversed(Polygon polygon)
{
    std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

// Whether two polygons have the very same corners in the same order round
// them, from whichever corner and either way.
bool sameOutline(const Polygon& a, const Polygon& b)
{
    const size_t n = a.size();
    for (const Polygon& other : {b, reversed(b)}) {
        for (size_t start = 0; start < n && other.size() == n; ++start) {
            bool same = true;
            for (size_t i = 0; i < n && same; ++i)
                same = a[(start + i) % n].x == other[i].x && a[(start + i) % n].y == other[i].y;
            if (same)
                return true;
        }
    }
    return false;
}

// Pieces of a zigzag's stroke under a wide pen: a miter join's wedge and
// a segment's quadrilateral, a round join's fan, a square cap (its top
// level) and a bevel join's triangle.
Polygon fan()
{
    Polygon corners{{0, 0}};
    for (int i = 0; i <= 40; ++i) {
        const double angle = 3.14159265358979 * (0.1 + 0.8 * i / 40);
        corners.push_back({20 * std::cos(angle), -20 * std::sin(angle)});
    }
    return reversed(corners);
}

const std::vector<Polygon>& shapes()
{
    static const std::vector<Polygon> all = {
        {{0, 0}, {-14.4, -4.3}, {0, -52}, {14.4, -4.3}},
        {{0.2, -14.9}, {0.45, -14.8}, {-0.2, 14.9}, {-0.45, 14.8}},
        fan(),
        {{0, 0}, {0, -6}, {10, -6}, {10, 0}},
        {{0, 0}, {3, -9}, {7, 1}},
    };
    return all;
}

// Pieces of one shape moved step by step, with what was handed on for them:
// each point away from every outline is covered once where a piece covers
// it and not at all elsewhere, but for notches too shallow to show left
// filled (within their depth, or half a step, of a piece).
void expectCoversThePieces(const std::vector<Polygon>& pieces, const Kept& kept, double step, size_t shape)
{
    Box box = Box::none();
    for (const Polygon& piece : pieces) {
        for (Point p : piece)
            box.add(p);
    }
    std::mt19937 random(9);
    int wrong = 0;
    for (int i = 0; i < 4000; ++i) {
        const Point p{std::uniform_real_distribution<double>(box.left - 1, box.right + 1)(random),
                      std::uniform_real_distribution<double>(box.top - 1, box.bottom + 1)(random)};
        bool inside = false;
        double nearest = HUGE_VAL;
        for (const Polygon& piece : pieces) {
            inside = inside || windingAround(piece, p) != 0;
            nearest = std::min(nearest, distanceToOutline(piece, p));
        }
        if (nearest < 1e-6)
            continue;
        const int cover = coverAt(kept, p);
        const bool filledNotch = cover == 1 && !inside && nearest <= std::max(1.0 / 32, step / 2);
        wrong += cover != (inside ? 1 : 0) && !filledNotch;
    }
    EXPECT_EQ(wrong, 0) << "shape " << shape << " moved by " << step;
}

} // namespace

// Runs of each shape moved along lines in many directions by steps from
// far under to a good part of its size, given in either turning and from
// any corner: what is handed on covers what the pieces cover, once.
TEST(SweptPieces, RunsCoverWhatTheirPiecesCover)
{
    std::mt19937 random(3);
    for (size_t shape = 0; shape < shapes().size(); ++shape) {
        for (double step : {0.004, 0.05, 0.4, 3.0}) {
            for (int trial = 0; trial < 3; ++trial) {
                const double angle = std::uniform_real_distribution<double>(0, 6.3)(random);
                const Point along{std::cos(angle) * step, std::sin(angle) * step};
                std::vector<Polygon> pieces;
                Kept kept;
                SweptPieces swept(kept);
                for (int i = 0; i < 40; ++i) {
                    Polygon piece = moved(shapes()[shape], {along.x * i, along.y * i});
                    if (i % 3 == 1)
                        piece = reversed(piece);
                    std::rotate(piece.begin(), piece.begin() + i % piece.size(), piece.end());
                    pieces.push_back(piece);
                    swept.add(piece.data(), piece.size());
                }
                swept.finish();
                expectCoversThePieces(pieces, kept, step, shape);
            }
        }
    }
}

// Many pieces close together cost what one run of them does: the region
// swept, and notches only where the pieces part deeply enough to show.
TEST(SweptPieces, ManyPiecesAlongALineCostOneRun)
{
    for (const Polygon& shape : shapes()) {
        const auto corners = [&](int pieces) {
            Kept kept;
            SweptPieces swept(kept);
            for (int i = 0; i < pieces; ++i) {
                const Polygon piece = moved(shape, {6.0 * i / pieces, 0.02 * i / pieces});
                swept.add(piece.data(), piece.size());
            }
            swept.finish();
            return kept.corners();
        };
        EXPECT_LE(corners(10000), shape.size() + 2);
        EXPECT_EQ(corners(10000), corners(400));
    }
}

// What is not a run goes on as it came: fewer pieces than a run takes,
// pieces that leave the line, step back, or do not overlap; a piece of
// more corners than are gathered, one that is not convex, and one
// reaching farther than its corners are compared. The same piece again
// adds nothing.
TEST(SweptPieces, WhatIsNoRunGoesOnAsItCame)
{
    const Polygon wedge = shapes()[0];
    const auto handedOn = [&](const std::vector<Point>& places) {
        Kept kept;
        SweptPieces swept(kept);
        for (Point at : places) {
            const Polygon piece = moved(wedge, at);
            swept.add(piece.data(), piece.size());
        }
        swept.finish();
        return kept;
    };
    const struct {
        const char* name;
        std::vector<Point> places;
        size_t added, taken;
    } cases[] = {
        {"too few", {{0, 0}, {0.1, 0}, {0.2, 0}}, 3, 0},
        {"a run, notched at the tip", {{0, 0}, {0.1, 0}, {0.2, 0}, {0.3, 0}}, 1, 3},
        {"the same again", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 1, 0},
        {"off the line", {{0, 0}, {1, 0}, {2, 1}, {3, 0}}, 4, 0},
        {"back", {{0, 0}, {1, 0}, {0.5, 0}, {2, 0}}, 4, 0},
        {"apart", {{0, 0}, {40, 0}, {80, 0}, {120, 0}}, 4, 0},
    };
    for (const auto& c : cases) {
        const Kept kept = handedOn(c.places);
        EXPECT_EQ(kept.added.size(), c.added) << c.name;
        EXPECT_EQ(kept.taken.size(), c.taken) << c.name;
    }
    // Pieces of a short run are handed on corner for corner.
    EXPECT_TRUE(sameOutline(handedOn({{0, 0}, {0.1, 0}}).added[1], moved(wedge, {0.1, 0})));

    Kept kept;
    SweptPieces swept(kept);
    Polygon large;
    for (size_t i = 0; i < SweptPieces::kMostCorners + 1; ++i) {
        const double angle = 6.283185307179586 * double(i) / (SweptPieces::kMostCorners + 1);
        large.push_back({10 * std::cos(angle), 10 * std::sin(angle)});
    }
    const Polygon dart = {{0, 0}, {10, 0}, {5, 1}, {5, 10}};
    const Polygon vast = {{0, 0}, {1e17, 1}, {0, 1e17}};
    const Polygon* const unfit[] = {&large, &dart, &vast};
    for (int i = 0; i < 5; ++i) {
        for (const Polygon* shape : unfit) {
            const Polygon here = moved(*shape, {0.1 * i, 0});
            swept.add(here.data(), here.size());
        }
    }
    swept.finish();
    EXPECT_EQ(kept.added.size(), 15u);
    EXPECT_TRUE(kept.taken.empty());
}

} // namespace zyg
