#include "FarPaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zyg {

namespace {

const Box kRange{-kMaxCoordinate, -kMaxCoordinate, kMaxCoordinate, kMaxCoordinate};
const Box kView{-kViewReach, -kViewReach, kViewReach, kViewReach};

// How far past the pen's reach a stroke is cut: the caps at the cuts stay
// this far out of view, and curves crossing the cut are halved until their
// pieces are about this small.
constexpr double kCutMargin = 1024;

// Halves are taken before differences so that no finite coordinates
// overflow.
Point midpoint(Point a, Point b)
{
    return {a.x * 0.5 + b.x * 0.5, a.y * 0.5 + b.y * 0.5};
}

Box narrowedTo(const Box& box, const Box& within)
{
    return {std::max(box.left, within.left), std::max(box.top, within.top), std::min(box.right, within.right),
            std::min(box.bottom, within.bottom)};
}

Point clampedTo(Point p, const Box& box)
{
    return {std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
}

bool sameCorner(Point a, Point b)
{
    return a.x == b.x && a.y == b.y;
}

// a b - c d to within a few units in the last place of the answer, where
// working it out directly loses it all to cancellation (Kahan's way).
double differenceOfProducts(double a, double b, double c, double d)
{
    const double cd = c * d;
    const double error = std::fma(-c, d, cd);
    return std::fma(a, b, -cd) + error;
}

// The point where the line through a and b crosses the line x = edge
// (vertical) or y = edge, t along from a. The other coordinate comes from
// the line's equation, its cross product taken without cancellation: a
// line between points 1e30 apart, whose parameters across the view all
// round alike, still crosses the view where it should. Where that
// overflows, the point at t stands in.
Point crossing(Point a, Point b, double t, double edge, bool vertical)
{
    const double ua = vertical ? a.x : a.y, va = vertical ? a.y : a.x;
    const double ub = vertical ? b.x : b.y, vb = vertical ? b.y : b.x;
    const double cross = differenceOfProducts(va, ub, ua, vb);
    double other = (cross + edge * (vb - va)) / (ub - ua);
    if (!std::isfinite(other)) {
        const Point at = pointOnLine(a, b, t);
        other = vertical ? at.y : at.x;
    }
    return vertical ? Point{edge, other} : Point{other, edge};
}

// Calls add(verb, points) for every verb of path from the first, with the
// subpath's start for closes.
template <class Add>
void forEachVerb(const PathData& path, Add add)
{
    const Point* p = path.points().data();
    for (PathData::Verb verb : path.verbs()) {
        add(verb, p);
        p += PathData::pointsOf(verb);
    }
}

// Fills: every line cut where it crosses the range's edges, and each piece
// pressed onto the range (a piece beside it becomes a piece of its edge, one
// off a corner that corner). The outline moves only outside the range, so
// every winding number inside stays as it was. Each subpath is closed by a
// line of its own, cut like the others.
class FillClipper {
public:
    explicit FillClipper(PathData& out) : m_out(out) {}

    void run(const PathData& path)
    {
        forEachVerb(path, [this](PathData::Verb verb, const Point* p) {
            switch (verb) {
            case PathData::Verb::move:
                closeSubpath();
                m_start = m_last = p[0];
                m_out.moveTo(clampedTo(p[0], kRange));
                m_open = true;
                break;
            case PathData::Verb::line:
                reopen();
                addLine(m_last, p[0]);
                m_last = p[0];
                break;
            case PathData::Verb::cubic:
                reopen();
                visitCubicPieces({m_last, p[0], p[1], p[2]}, kRange, kView,
                                 [this](const CubicPiece& piece, bool within) {
                                     if (within)
                                         m_out.curveTo(piece.p1, piece.p2, piece.p3);
                                     else
                                         addLine(piece.p0, piece.p3);
                                 });
                m_last = p[2];
                break;
            case PathData::Verb::close:
                closeSubpath();
                m_last = m_start;
                break;
            }
        });
        closeSubpath();
    }

private:
    // What follows a close starts another subpath where the closed one did.
    void reopen()
    {
        if (m_open)
            return;
        m_out.moveTo(clampedTo(m_start, kRange));
        m_open = true;
    }

    void closeSubpath()
    {
        if (!m_open)
            return;
        addLine(m_last, m_start);
        m_out.closePath();
        m_open = false;
    }

    void addLine(Point a, Point b)
    {
        // Where the line crosses each edge, the point exactly on it, and
        // how far along the line that lies (for cuts whose parameters round
        // alike on a line far longer than the range).
        struct Cut {
            double t;
            Point at;
            double along;
        };
        const Point direction{b.x * 0.5 - a.x * 0.5, b.y * 0.5 - a.y * 0.5};
        Cut cuts[4];
        int count = 0;
        const auto cutAt = [&](double from, double to, double edge, bool vertical) {
            if ((from < edge) == (to < edge) || from == to)
                return;
            const double t = (edge * 0.5 - from * 0.5) / (to * 0.5 - from * 0.5);
            if (!(t > 0 && t < 1))
                return;
            const Point at = crossing(a, b, t, edge, vertical);
            cuts[count++] = {t, at, at.x * direction.x + at.y * direction.y};
        };
        cutAt(a.x, b.x, kRange.left, true);
        cutAt(a.x, b.x, kRange.right, true);
        cutAt(a.y, b.y, kRange.top, false);
        cutAt(a.y, b.y, kRange.bottom, false);
        const auto before = [](const Cut& c, const Cut& d) { return c.t < d.t || (c.t == d.t && c.along < d.along); };
        // At most four cuts, put in order along the line.
        for (int i = 1; i < count; ++i) {
            for (int j = i; j > 0 && before(cuts[j], cuts[j - 1]); --j)
                std::swap(cuts[j], cuts[j - 1]);
        }
        for (int i = 0; i <= count; ++i)
            lineTo(clampedTo(i < count ? cuts[i].at : b, kRange));
    }

    void lineTo(Point to)
    {
        if (!sameCorner(to, m_out.currentPoint()))
            m_out.lineTo(to);
    }

    PathData& m_out;
    Point m_start;
    Point m_last;
    bool m_open = false;
};

// Strokes: the parts of segments within the keep box, pieces broken where
// a part leaves it. The first piece of each subpath is held back until the
// subpath ends, so that a closed one whose last piece comes back to its
// start goes on into it with the join there.
class StrokeClipper {
public:
    StrokeClipper(PathData& out, const StrokeRange& range) : m_out(out), m_range(range), m_head(new PathData()) {}

    void run(const PathData& path)
    {
        forEachVerb(path, [this](PathData::Verb verb, const Point* p) {
            switch (verb) {
            case PathData::Verb::move:
                endSubpath(false);
                beginSubpath(p[0]);
                break;
            case PathData::Verb::line:
                reopen();
                addLine(m_last, p[0]);
                m_last = p[0];
                break;
            case PathData::Verb::cubic:
                reopen();
                visitCubicPieces({m_last, p[0], p[1], p[2]}, m_range.keep, m_range.near,
                                 [this](const CubicPiece& piece, bool within) {
                                     if (!within) {
                                         // Out of the pen's reach of the view, or
                                         // too small a part of it to matter.
                                         addLine(piece.p0, piece.p3);
                                         return;
                                     }
                                     startPiece(piece.p0);
                                     target().curveTo(piece.p1, piece.p2, piece.p3);
                                     m_inPiece = true;
                                 });
                m_last = p[2];
                break;
            case PathData::Verb::close:
                reopen();
                endSubpath(true);
                m_last = m_start;
                m_afterClose = true;
                break;
            }
        });
        endSubpath(false);
    }

private:
    static constexpr PathData::Mark kNothing{0, 0, {}, {}, false};

    PathData& target() { return m_holding ? *m_head : m_out; }

    void beginSubpath(Point start)
    {
        m_start = m_last = start;
        m_open = true;
        m_afterClose = false;
        m_cut = false;
        m_inPiece = false;
        m_holding = true;
        m_head->dropSince(kNothing);
    }

    void reopen()
    {
        if (m_afterClose)
            beginSubpath(m_start);
    }

    void startPiece(Point at)
    {
        if (!m_inPiece)
            target().moveTo(at);
    }

    void breakPiece()
    {
        m_inPiece = false;
        m_cut = true;
        m_holding = false;
    }

    void addLine(Point a, Point b)
    {
        LinePart part;
        if (!lineWithin(a, b, m_range.keep, part)) {
            breakPiece();
            return;
        }
        if (part.t0 > 0)
            breakPiece();
        startPiece(part.from);
        target().lineTo(part.to);
        m_inPiece = true;
        if (part.t1 < 1)
            breakPiece();
    }

    void endSubpath(bool closed)
    {
        if (!m_open)
            return;
        m_open = false;
        if (closed && !m_cut) {
            LinePart part;
            if (lineWithin(m_last, m_start, m_range.keep, part) && part.t0 == 0 && part.t1 == 1) {
                // Never cut: the subpath as it was (one of no length too).
                if (m_head->isEmpty())
                    m_head->moveTo(m_start);
                m_head->closePath();
                appendHead(false);
                return;
            }
        }
        if (closed) {
            addLine(m_last, m_start);
            // The last piece ends at the start, where the held first one
            // begins: they go on into one another.
            if (m_inPiece && !m_holding && !m_head->isEmpty()) {
                appendHead(true);
                return;
            }
        }
        appendHead(false);
    }

    // Adds the held first piece to the path: as a subpath of its own, or
    // going on from the path's current point, which is where it starts.
    void appendHead(bool goingOn)
    {
        forEachVerb(*m_head, [&](PathData::Verb verb, const Point* p) {
            switch (verb) {
            case PathData::Verb::move:
                if (!goingOn)
                    m_out.moveTo(p[0]);
                break;
            case PathData::Verb::line:
                m_out.lineTo(p[0]);
                break;
            case PathData::Verb::cubic:
                m_out.curveTo(p[0], p[1], p[2]);
                break;
            case PathData::Verb::close:
                m_out.closePath();
                break;
            }
        });
        m_head->dropSince(kNothing);
        m_holding = false;
    }

    PathData& m_out;
    const StrokeRange& m_range;
    Ref<PathData> m_head;
    Point m_start;
    Point m_last;
    bool m_open = false;
    bool m_afterClose = false;
    // Whether part of the subpath has been left out, whether the path's
    // current point is where the walk is, and whether what is drawn goes
    // to the held first piece.
    bool m_cut = false;
    bool m_inPiece = false;
    bool m_holding = false;
};

} // namespace

Box CubicPiece::hull() const
{
    Box box = Box::none();
    for (Point p : {p0, p1, p2, p3})
        box.add(p);
    return box;
}

void CubicPiece::halve(CubicPiece& first, CubicPiece& second) const
{
    const Point a = midpoint(p0, p1), b = midpoint(p1, p2), c = midpoint(p2, p3);
    const Point ab = midpoint(a, b), bc = midpoint(b, c);
    const Point middle = midpoint(ab, bc);
    const double half = 0.5 * t0 + 0.5 * t1;
    first = {p0, a, ab, middle, t0, half};
    second = {middle, bc, c, p3, half, t1};
}

bool lineWithin(Point a, Point b, const Box& box, LinePart& part)
{
    // The line is a + t (b - a); every bound is p t <= q, halved alike. The
    // edges that set t0 and t1 are kept: 0 for none, else 1 + which.
    double t0 = 0, t1 = 1;
    int enters = 0, leaves = 0;
    const double dx = b.x * 0.5 - a.x * 0.5, dy = b.y * 0.5 - a.y * 0.5;
    const double edges[] = {box.left, box.right, box.top, box.bottom};
    const double ps[] = {-dx, dx, -dy, dy};
    const double qs[] = {a.x * 0.5 - box.left * 0.5, box.right * 0.5 - a.x * 0.5, a.y * 0.5 - box.top * 0.5,
                         box.bottom * 0.5 - a.y * 0.5};
    for (int edge = 0; edge < 4; ++edge) {
        const double p = ps[edge], q = qs[edge];
        if (p == 0) {
            if (q < 0)
                return false;
            continue;
        }
        const double t = q / p;
        if (p < 0 && t > t0) {
            t0 = t;
            enters = edge + 1;
        } else if (p > 0 && t < t1) {
            t1 = t;
            leaves = edge + 1;
        }
    }
    // A line far longer than the box may find its parameters there a
    // rounding apart in either order.
    if (t0 > t1) {
        if (t0 - t1 > 4 * std::numeric_limits<double>::epsilon())
            return false;
        t1 = t0;
    }
    const auto onEdge = [&](double t, int edge) {
        if (edge == 0)
            return clampedTo(pointOnLine(a, b, t), box);
        const bool vertical = edge <= 2;
        const Point at = crossing(a, b, t, edges[edge - 1], vertical);
        // Parameters that round alike may name an edge the line crosses
        // beyond the box: it comes in or goes out across the other axis'
        // edge there.
        const double other = vertical ? at.y : at.x;
        const double low = vertical ? box.top : box.left, high = vertical ? box.bottom : box.right;
        if (other < low || other > high)
            return clampedTo(crossing(a, b, t, other < low ? low : high, !vertical), box);
        return at;
    };
    part = {t0, t1, t0 > 0 ? onEdge(t0, enters) : a, t1 < 1 ? onEdge(t1, leaves) : b};
    return true;
}

Point pointOnLine(Point a, Point b, double t)
{
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    return {a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t};
}

StrokeRange::StrokeRange(Point reach) : reach(reach)
{
    // A pixel more for antialiasing.
    near = narrowedTo(kView.grownBy(reach.x + 1, reach.y + 1), kRange);
    keep = narrowedTo(near.grownBy(kCutMargin, kCutMargin), kRange);
}

Box StrokeRange::around(const IntRect& region) const
{
    const Box box{double(region.left), double(region.top), double(region.right), double(region.bottom)};
    return narrowedTo(box.grownBy(reach.x + 1, reach.y + 1), near);
}

Ref<PathData> fillWithinRange(const PathData& path)
{
    Ref<PathData> out = new PathData();
    FillClipper(*out).run(path);
    return out;
}

Ref<PathData> strokeWithinRange(const PathData& path, const StrokeRange& range)
{
    Ref<PathData> out = new PathData();
    StrokeClipper(*out, range).run(path);
    return out;
}

} // namespace zyg
