// A port's current path, kept in device coordinates as it is built (the
// matrix at the time of each point places it). Paths are shared: a saved
// graphics state, a run or a clip holds the same one, and a change to a
// shared path copies it first.
#ifndef ZYG_PATH_H
#define ZYG_PATH_H

#include "BinderMemory.h"
#include "Geometry.h"
#include "GrowingArray.h"

#include <cairo.h>
#include <initializer_list>

namespace zyg {

// Adds where a cubic reaches to box: its end (not its start) and the
// extremes of its coordinates between its ends.
void addCubicBounds(Box& box, Point p0, Point p1, Point p2, Point p3);

class PathData : public Shared {
public:
    enum class Verb : uint8_t { move, line, cubic, close };

    PathData() = default;
    PathData(const PathData& other);

    void moveTo(Point p);
    // Without a current point, the first point starts the subpath.
    void lineTo(Point p);
    void curveTo(Point p1, Point p2, Point p3);
    void closePath();

    bool hasCurrentPoint() const { return m_hasCurrentPoint; }
    Point currentPoint() const { return m_current; }

    // A path with a point that is not finite cannot be drawn: it stays
    // unusable until the next new path, and draws, clips and hits nothing.
    bool isUnusable() const { return m_unusable; }
    // Whether a point (a control point too) lies beyond kMaxCoordinate:
    // the rasteriser is then given the part of the path in range
    // (FarPaths.h).
    bool reachesFar() const { return m_farPoints > 0; }
    // Where the path stands, so that what is added after it can be
    // measured and dropped again.
    struct Mark {
        size_t verbs, points;
        Point current, subpathStart;
        bool hasCurrentPoint;
    };
    Mark mark() const { return {m_verbs.size(), m_points.size(), m_current, m_subpathStart, m_hasCurrentPoint}; }
    // The box of the points added since the mark, control points included
    // (so that it holds the curves); none when none were added.
    Box pointsSince(const Mark& mark) const;
    // Drops every verb and point added since the mark.
    void dropSince(const Mark& mark);
    bool isEmpty() const { return m_verbs.empty(); }
    // Where the path itself reaches: ends of lines and the extremes of
    // curves, not their control points.
    Box bounds() const;
    // The rectangle the path is, when it is one closed axis-aligned
    // rectangle (of any winding).
    bool isRectangle(Box& rectangle) const;
    // Adds the path to the context's path, moved by (dx, dy).
    void appendTo(cairo_t* context, double dx, double dy) const;
    // The path with every point mapped by matrix (unusable when a point
    // lands on one that is not finite).
    Ref<PathData> transformedBy(const Matrix& matrix) const;
    // The path's length measured along its control polygon, closing lines
    // included and moves left out: at least the length of the drawn path.
    double controlLength() const;
    // The same length with every step mapped by the linear part of matrix
    // (the length in the space that matrix maps to device space, when
    // given its inverse).
    double controlLength(const Matrix& matrix) const;
    // How many subpaths draw something: those with a line, curve or close.
    size_t drawnSubpaths() const;
    // Calls visit(length) for each subpath that draws something, with its
    // own length as controlLength(matrix) measures the path's.
    template <class Visit>
    void visitSubpathControlLengths(const Matrix& matrix, Visit visit) const;
    // Calls visit(point, direction) for every subpath whose points all
    // coincide (a move then only lines, curves or a close to the same
    // point). The direction is that of the path there: where the last
    // segment of length before it ends, or else where the first one after
    // it starts; (0, 0) when the whole path has no length.
    template <class Visit>
    void visitZeroLengthSubpaths(Visit visit) const;
    size_t bytes() const;
    // Room for a small shape's verbs and points in the path itself (a
    // circle takes six verbs and thirteen points).
    using Verbs = GrowingArray<Verb, 8>;
    using Points = GrowingArray<Point, 16>;
    // The verbs and, in their order, the points they take (move, line: 1;
    // cubic: 3; close: none).
    const Verbs& verbs() const { return m_verbs; }
    static size_t pointsOf(Verb verb) { return verb == Verb::cubic ? 3 : verb == Verb::close ? 0 : 1; }
    const Points& points() const { return m_points; }

private:
    // One drawn segment: a line (a closing line too) or a cubic.
    struct Segment {
        Point from, c1, c2, to;
        bool cubic;
        bool startsSubpath;
        Point startDirection() const;
        Point endDirection() const;
        // Its length along its control polygon, every step mapped by the
        // linear part of matrix.
        double controlLength(const Matrix& matrix) const;
    };
    template <class Visit>
    void visitSegments(Visit visit) const;
    Point firstDirection() const;

    bool accept(Point p);
    // Adds the verb with its points, all or nothing when memory runs out: a
    // verb without its points would have the path read past its points.
    void append(Verb verb, std::initializer_list<Point> points);

    Verbs m_verbs;
    Points m_points;
    Point m_current;
    Point m_subpathStart;
    bool m_hasCurrentPoint = false;
    bool m_unusable = false;
    // How many of the points lie beyond kMaxCoordinate.
    size_t m_farPoints = 0;
    mutable bool m_boundsKnown = false;
    mutable Box m_bounds = Box::none();
};

template <class Visit>
void PathData::visitSubpathControlLengths(const Matrix& matrix, Visit visit) const
{
    double length = 0;
    bool drawn = false;
    visitSegments([&](const Segment& segment) {
        if (segment.startsSubpath && drawn) {
            visit(length);
            length = 0;
        }
        drawn = true;
        length += segment.controlLength(matrix);
    });
    if (drawn)
        visit(length);
}

template <class Visit>
void PathData::visitSegments(Visit visit) const
{
    const Point* p = m_points.data();
    Point start, last;
    bool subpathBegins = false;
    for (Verb verb : m_verbs) {
        switch (verb) {
        case Verb::move:
            start = last = *p++;
            subpathBegins = true;
            break;
        case Verb::line:
            visit(Segment{last, last, *p, *p, false, subpathBegins});
            last = *p++;
            subpathBegins = false;
            break;
        case Verb::cubic:
            visit(Segment{last, p[0], p[1], p[2], true, subpathBegins});
            last = p[2];
            p += 3;
            subpathBegins = false;
            break;
        case Verb::close:
            visit(Segment{last, last, start, start, false, subpathBegins});
            last = start;
            // What follows a close starts another subpath at the same point.
            subpathBegins = true;
            break;
        }
    }
}

template <class Visit>
void PathData::visitZeroLengthSubpaths(Visit visit) const
{
    Point direction;
    bool directionKnown = false;
    bool inSubpath = false;
    bool subpathHasLength = false;
    Point subpathStart;
    const auto subpathEnds = [&]() {
        if (!inSubpath || subpathHasLength)
            return;
        // Only subpaths before any segment of length need the first one
        // after them, and they all need the same one.
        if (!directionKnown) {
            direction = firstDirection();
            directionKnown = true;
        }
        visit(subpathStart, direction);
    };
    visitSegments([&](const Segment& segment) {
        if (segment.startsSubpath) {
            subpathEnds();
            inSubpath = true;
            subpathHasLength = false;
            subpathStart = segment.from;
        }
        const Point end = segment.endDirection();
        if (end.x != 0 || end.y != 0) {
            subpathHasLength = true;
            direction = end;
            directionKnown = true;
        }
    });
    subpathEnds();
}

// The path for changing: a new one when path is shared with anyone else.
PathData& writablePath(Ref<PathData>& path);

// The clip of a port that records rather than draws: paths, each with its
// fill rule, that all clip, the last added first. Lists share their tails,
// so saving a graphics state copies nothing.
struct ClipPath : Shared {
    ClipPath(const Ref<PathData>& clipPath, bool clipEvenOdd, const Ref<ClipPath>& rest)
        : path(clipPath), evenOdd(clipEvenOdd), next(rest)
    {
    }
    // Gives the list back one link at a time, however long it is.
    ~ClipPath() override
    {
        Ref<ClipPath> link = std::move(next);
        while (link && !link->isShared()) {
            Ref<ClipPath> after = std::move(link->next);
            link = std::move(after);
        }
    }

    Ref<PathData> path;
    bool evenOdd;
    Ref<ClipPath> next;
};

} // namespace zyg

#endif // ZYG_PATH_H
