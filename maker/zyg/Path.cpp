/*
 * Builds, measures and replays paths held as two arrays: verbs, and the points those verbs take in
 * order. New points pass accept before they are stored, and append keeps the two arrays in step,
 * since readers such as bounds and appendTo walk the verbs and advance through the points without
 * checking. Lengths, subpath counts and directions are worked out from the segments that
 * visitSegments yields. Counts of far points and the cached bounds are kept alongside, so code
 * that changes points must update them too. A path that may be shared is to be changed through
 * writablePath.
 */
#include "Path.h"

#include <algorithm>
#include <cmath>

namespace zyg {

namespace {

bool isFar(Point p)
{
    return std::fabs(p.x) > kMaxCoordinate || std::fabs(p.y) > kMaxCoordinate;
}

size_t farPointsOf(std::initializer_list<Point> points)
{
    return size_t(std::count_if(points.begin(), points.end(), isFar));
}

double cubicAt(double p0, double p1, double p2, double p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// The parameters in (0, 1) where one coordinate of a cubic turns: the roots
// of its derivative. Returns how many there are.
int turningPoints(double p0, double p1, double p2, double p3, double (&t)[2])
{
    // The derivative is 3(at² + bt + c); the common factor 3 is dropped as it does not move the
    // roots. For 0, 4, 4, 0: a = 0, b = -8, c = 4, so the one root is 0.5, where the curve reaches
    // 3, not the handles' 4.
    const double a = p3 - 3 * p2 + 3 * p1 - p0;
    const double b = 2 * (p2 - 2 * p1 + p0);
    const double c = p1 - p0;
    int count = 0;
    const auto keep = [&](double root) {
        if (root > 0 && root < 1)
            t[count++] = root;
    };
    // With no square term the derivative is linear, and the quadratic formula would divide by
    // nearly zero. If b is zero as well, the coordinate has no single turning point to report.
    if (std::fabs(a) < 1e-12) {
        if (b != 0)
            keep(-c / b);
        return count;
    }
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0)
        return 0;
    const double root = std::sqrt(discriminant);
    keep((-b + root) / (2 * a));
    keep((-b - root) / (2 * a));
    return count;
}

bool sameCorner(Point a, Point b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

void addCubicBounds(Box& box, Point p0, Point p1, Point p2, Point p3)
{
    // The end goes in first, so that the hull test below need only look at the other three points.
    box.add(p3);
    // The curve lies within the hull of its control points. Nothing is
    // added where the start and both handles lie within the box so far:
    // along a path of many small curves, most of them.
    const auto within = [&box](Point p) {
        return box.left <= p.x && p.x <= box.right && box.top <= p.y && p.y <= box.bottom;
    };
    if (within(p1) && within(p2) && within(p0))
        return;
    // Along an axis where both handles lie between the ends, the ends are
    // its extremes (the usual case: arcs of circles and ellipses, smooth
    // joins).
    const auto between = [](double v, double a, double b) { return a <= b ? a <= v && v <= b : b <= v && v <= a; };
    double t[2];
    if (!between(p1.x, p0.x, p3.x) || !between(p2.x, p0.x, p3.x)) {
        // The whole point on the curve is added, not just the coordinate that turns; as it lies on
        // the curve, its other coordinate cannot stretch the box too far.
        for (int i = turningPoints(p0.x, p1.x, p2.x, p3.x, t); i-- > 0;)
            box.add(Point{cubicAt(p0.x, p1.x, p2.x, p3.x, t[i]), cubicAt(p0.y, p1.y, p2.y, p3.y, t[i])});
    }
    if (!between(p1.y, p0.y, p3.y) || !between(p2.y, p0.y, p3.y)) {
        for (int i = turningPoints(p0.y, p1.y, p2.y, p3.y, t); i-- > 0;)
            box.add(Point{cubicAt(p0.x, p1.x, p2.x, p3.x, t[i]), cubicAt(p0.y, p1.y, p2.y, p3.y, t[i])});
    }
}

// The base is built afresh rather than copied, so the new path does not take over the original's
// sharing. The cached bounds carry over, as the points are the same.
PathData::PathData(const PathData& other)
    : Shared(), m_verbs(other.m_verbs), m_points(other.m_points), m_current(other.m_current),
      m_subpathStart(other.m_subpathStart), m_hasCurrentPoint(other.m_hasCurrentPoint),
      m_unusable(other.m_unusable), m_farPoints(other.m_farPoints), m_boundsKnown(other.m_boundsKnown),
      m_bounds(other.m_bounds)
{
}

// Gatekeeper for new points: returns false when the point must not be stored. The first point that
// is not finite empties the path and marks it unusable, after which each later point is refused.
bool PathData::accept(Point p)
{
    if (m_unusable)
        return false;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        m_unusable = true;
        m_verbs.clear();
        m_points.clear();
        m_farPoints = 0;
        // Without a current point closePath returns early, so it does not look for the last verb
        // of an emptied array.
        m_hasCurrentPoint = false;
        return false;
    }
    m_boundsKnown = false;
    return true;
}

void PathData::append(Verb verb, std::initializer_list<Point> points)
{
    const size_t count = m_points.size();
    try {
        m_points.append(points);
        m_verbs.push_back(verb);
    } catch (...) {
        // If the verb could not be stored, its points are taken off again. The far count is raised
        // only after both succeed, so it needs no undoing.
        m_points.shrinkTo(count);
        throw;
    }
    m_farPoints += farPointsOf(points);
}

void PathData::moveTo(Point p)
{
    if (!accept(p))
        return;
    // A move after a move only changes where the subpath starts.
    if (!m_verbs.empty() && m_verbs.back() == Verb::move) {
        // The last verb being a move, the last point is its own; the far count swaps the old point
        // for the new one.
        m_farPoints += farPointsOf({p});
        m_farPoints -= farPointsOf({m_points.back()});
        m_points.back() = p;
    } else {
        append(Verb::move, {p});
    }
    m_current = m_subpathStart = p;
    m_hasCurrentPoint = true;
}

void PathData::lineTo(Point p)
{
    if (!m_hasCurrentPoint) {
        moveTo(p);
        return;
    }
    if (!accept(p))
        return;
    append(Verb::line, {p});
    m_current = p;
}

void PathData::curveTo(Point p1, Point p2, Point p3)
{
    // The first handle then serves as the start too, so the cubic begins at p1 with its first
    // handle on its start.
    if (!m_hasCurrentPoint)
        moveTo(p1);
    if (!accept(p1) || !accept(p2) || !accept(p3))
        return;
    append(Verb::cubic, {p1, p2, p3});
    m_current = p3;
}

void PathData::closePath()
{
    if (!m_hasCurrentPoint || m_unusable || m_verbs.back() == Verb::close)
        return;
    // A close takes no point and leaves the bounds as they were, so the cache stays valid. The
    // current point returns to the subpath's start, from where a following line continues.
    m_verbs.push_back(Verb::close);
    m_current = m_subpathStart;
}

Box PathData::pointsSince(const Mark& mark) const
{
    Box box = Box::none();
    for (size_t i = mark.points; i < m_points.size(); ++i)
        box.add(m_points[i]);
    return box;
}

void PathData::dropSince(const Mark& mark)
{
    // The path can be shorter than the mark when a point that is not finite has emptied it since;
    // there is then nothing to drop.
    if (mark.verbs > m_verbs.size() || mark.points > m_points.size())
        return;
    // The far points must be counted off while they can still be read, before the arrays shrink.
    for (size_t i = mark.points; i < m_points.size(); ++i)
        m_farPoints -= farPointsOf({m_points[i]});
    m_verbs.shrinkTo(mark.verbs);
    m_points.shrinkTo(mark.points);
    m_current = mark.current;
    m_subpathStart = mark.subpathStart;
    m_hasCurrentPoint = mark.hasCurrentPoint;
    m_boundsKnown = false;
}

Box PathData::bounds() const
{
    if (m_boundsKnown)
        return m_bounds;
    Box box = Box::none();
    size_t point = 0;
    Point last;
    for (Verb verb : m_verbs) {
        switch (verb) {
        case Verb::move:
        case Verb::line:
            last = m_points[point++];
            // A move counts even when nothing is drawn from it.
            box.add(last);
            break;
        case Verb::cubic:
            addCubicBounds(box, last, m_points[point], m_points[point + 1], m_points[point + 2]);
            last = m_points[point + 2];
            point += 3;
            break;
        case Verb::close:
            break;
        }
    }
    m_bounds = box;
    m_boundsKnown = true;
    return box;
}

bool PathData::isRectangle(Box& rectangle) const
{
    // A trailing close is left out of the count. What remains is a move with three lines, or with
    // four when the last returns to the start.
    size_t count = m_verbs.size();
    if (count > 0 && m_verbs[count - 1] == Verb::close)
        --count;
    if (count != 4 && count != 5)
        return false;
    if (m_verbs[0] != Verb::move || !std::all_of(m_verbs.begin() + 1, m_verbs.begin() + count,
                                                 [](Verb verb) { return verb == Verb::line; }))
        return false;
    const Point* p = m_points.data();
    if (count == 5 && !sameCorner(p[4], p[0]))
        return false;
    // Corners are compared exactly, with sides running along x first or along y first. Opposite
    // corners p[0] and p[2] then give the box, whatever the winding.
    const bool horizontalFirst = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    const bool verticalFirst = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!horizontalFirst && !verticalFirst)
        return false;
    rectangle = Box::none();
    rectangle.add(p[0]);
    rectangle.add(p[2]);
    return true;
}

void PathData::appendTo(cairo_t* context, double dx, double dy) const
{
    const Point* p = m_points.data();
    for (Verb verb : m_verbs) {
        switch (verb) {
        case Verb::move:
            cairo_move_to(context, p->x + dx, p->y + dy);
            ++p;
            break;
        case Verb::line:
            cairo_line_to(context, p->x + dx, p->y + dy);
            ++p;
            break;
        case Verb::cubic:
            cairo_curve_to(context, p[0].x + dx, p[0].y + dy, p[1].x + dx, p[1].y + dy, p[2].x + dx, p[2].y + dy);
            p += 3;
            break;
        case Verb::close:
            cairo_close_path(context);
            break;
        }
    }
}

// Replays the path through the building methods, so that the mapped points are checked for being
// finite and the far count is made anew for where they land.
Ref<PathData> PathData::transformedBy(const Matrix& matrix) const
{
    Ref<PathData> result = new PathData();
    if (m_unusable) {
        result->m_unusable = true;
        return result;
    }
    const Point* p = m_points.data();
    for (Verb verb : m_verbs) {
        switch (verb) {
        case Verb::move:
            result->moveTo(matrix.apply(*p++));
            break;
        case Verb::line:
            result->lineTo(matrix.apply(*p++));
            break;
        case Verb::cubic:
            result->curveTo(matrix.apply(p[0]), matrix.apply(p[1]), matrix.apply(p[2]));
            p += 3;
            break;
        case Verb::close:
            result->closePath();
            break;
        }
    }
    return result;
}

double PathData::controlLength() const
{
    return controlLength(Matrix());
}

double PathData::controlLength(const Matrix& matrix) const
{
    double length = 0;
    visitSegments([&](const Segment& segment) { length += segment.controlLength(matrix); });
    return length;
}

double PathData::Segment::controlLength(const Matrix& matrix) const
{
    const auto step = [&](Point a, Point b) {
        // Mapped as a vector, so the matrix's translation does not count: a step of (3, 4) under
        // the identity measures 5.
        const Point v = matrix.applyToVector({b.x - a.x, b.y - a.y});
        return std::hypot(v.x, v.y);
    };
    return cubic ? step(from, c1) + step(c1, c2) + step(c2, to) : step(from, to);
}

size_t PathData::drawnSubpaths() const
{
    size_t count = 0;
    visitSegments([&](const Segment& segment) { count += segment.startsSubpath ? 1 : 0; });
    return count;
}

Point PathData::Segment::startDirection() const
{
    // Handles that coincide with the start give no direction, so the next point along is tried.
    // The result is (0, 0) only when all four points coincide.
    for (Point towards : {c1, c2, to})
        if (!sameCorner(towards, from))
            return {towards.x - from.x, towards.y - from.y};
    return {};
}

Point PathData::Segment::endDirection() const
{
    for (Point away : {c2, c1, from})
        if (!sameCorner(away, to))
            return {to.x - away.x, to.y - away.y};
    return {};
}

Point PathData::firstDirection() const
{
    Point first;
    bool found = false;
    // The visit cannot be stopped early, so found keeps later segments from replacing the first
    // direction.
    visitSegments([&](const Segment& segment) {
        if (!found) {
            first = segment.startDirection();
            found = first.x != 0 || first.y != 0;
        }
    });
    return first;
}

size_t PathData::bytes() const
{
    return sizeof(*this) + m_verbs.blockBytes() + m_points.blockBytes();
}

// Replaces the caller's reference with a copy when others hold the path, so they keep the old one
// unchanged. A null reference gets an empty path.
PathData& writablePath(Ref<PathData>& path)
{
    if (!path)
        path = new PathData();
    else if (path->isShared())
        path = new PathData(*path);
    return *path;
}

} // namespace zyg
