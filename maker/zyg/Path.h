// A port's current path, kept in device coordinates as it is built (the
// matrix at the time of each point places it). Paths are shared: a saved
// graphics state, a run or a clip holds the same one, and a change to a
// shared path copies it first.
#ifndef ZYG_PATH_H
#define ZYG_PATH_H

#include "BinderMemory.h"
#include "Geometry.h"

#include <cairo.h>

namespace zyg {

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

    // A path with a point that is not finite or lies beyond kMaxCoordinate
    // cannot be drawn: it stays unusable until the next new path, and
    // draws, clips and hits nothing.
    bool isUnusable() const { return m_unusable; }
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
    // lands where it cannot be drawn).
    Ref<PathData> transformedBy(const Matrix& matrix) const;
    // The path's length measured along its control polygon: at least the
    // length of the drawn path.
    double controlLength() const;
    size_t bytes() const;

private:
    bool accept(Point p);

    BinderVector<Verb> m_verbs;
    BinderVector<Point> m_points;
    Point m_current;
    Point m_subpathStart;
    bool m_hasCurrentPoint = false;
    bool m_unusable = false;
    mutable bool m_boundsKnown = false;
    mutable Box m_bounds = Box::none();
};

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
