// Paths that reach past the rasteriser's range (kMaxCoordinate) brought
// within it, so that what lies in view is drawn exactly: a drawing zoomed
// far in, a rectangle reaching a long way off the port, a curve whose
// handles lie far out. Every port's pixels lie within 16 bits of the
// origin, and runs are moved by at most a port's size, so the view is the
// box of kViewReach around the origin: inside it nothing changes, outside
// it the geometry may be cut or approximated.
//
// A fill keeps its winding numbers: each segment is cut where it crosses
// the range's edges and every piece outside is pressed onto the nearest
// edge, which moves no point of the outline across the range's inside. A
// stroke keeps the segments its pen can reach the view from, cut where
// they leave a box beyond that reach, so that the caps at the cuts stay
// out of view. Curves are halved until each piece lies inside, lies where
// it cannot show, or is handled as its chord.
#ifndef ZYG_FAR_PATHS_H
#define ZYG_FAR_PATHS_H

#include "Path.h"

#include <vector>

namespace zyg {

// The half side of the box every port's pixels lie in, with room for a
// run moved by a port's size.
constexpr double kViewReach = 65536;

// The path a fill draws the same within the view: its subpaths closed,
// with no point past kMaxCoordinate.
Ref<PathData> fillWithinRange(const PathData& path);

// The device boxes a stroke with pens reaching `reach` from the path is
// cut to: pieces that come within `near` of the view are kept, cut where
// they leave `keep`, which lies within kMaxCoordinate.
struct StrokeRange {
    explicit StrokeRange(Point reach);
    // What of the stroke draws region: the part within the pen's reach of
    // it and a pixel more for antialiasing, which lies within near.
    Box around(const IntRect& region) const;
    Point reach;
    Box near;
    Box keep;
};

// The pieces of path a stroke needs within the range: open where they are
// cut, a closed subpath cut elsewhere than at its start still joined
// there.
Ref<PathData> strokeWithinRange(const PathData& path, const StrokeRange& range);

// The part of a line within a box: where it starts and ends along the line
// (0 <= t0 <= t1 <= 1), and those points. Where the line is cut, its point
// lies exactly on the edge that cuts it: a line far longer than the box,
// whose parameters there round alike, still crosses it where it should
// (exactly, for a line along an axis).
struct LinePart {
    double t0 = 0, t1 = 1;
    Point from, to;
};
// False when no part of the line lies within.
bool lineWithin(Point a, Point b, const Box& box, LinePart& part);
// The point at t along the line, without overflow for any finite ends.
Point pointOnLine(Point a, Point b, double t);

// A cubic's halves: the parts before and after its middle. A piece keeps
// the parameters of the cubic it was halved from where it starts and ends.
struct CubicPiece {
    Point p0, p1, p2, p3;
    double t0 = 0, t1 = 1;
    Box hull() const;
    void halve(CubicPiece& first, CubicPiece& second) const;
};

// The pieces a cubic is halved into, in order along it: each either lies
// within keep, or misses near (or is too small to halve again); visit(piece,
// within) is told which.
template <class Visit>
void visitCubicPieces(const CubicPiece& cubic, const Box& keep, const Box& near, Visit visit);

template <class Visit>
void visitCubicPieces(const CubicPiece& cubic, const Box& keep, const Box& near, Visit visit)
{
    // A piece is halved at most this often: past it, a piece of any
    // finite curve is narrower than a pixel's fraction where it crosses.
    constexpr int kMostHalvings = 1100;
    struct Pending {
        CubicPiece piece;
        int depth;
    };
    // Plain memory: dashes along far curves are walked on any thread.
    std::vector<Pending> pending;
    pending.push_back({cubic, 0});
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const Box hull = next.piece.hull();
        if (hull.isWithin(keep)) {
            visit(next.piece, true);
        } else if (!hull.meets(near) || next.depth >= kMostHalvings) {
            visit(next.piece, false);
        } else {
            CubicPiece first, second;
            next.piece.halve(first, second);
            pending.push_back({second, next.depth + 1});
            pending.push_back({first, next.depth + 1});
        }
    }
}

} // namespace zyg

#endif // ZYG_FAR_PATHS_H
