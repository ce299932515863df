#include "Outlines.h"

#include "SweptPieces.h"
#include "ZeroLengthCaps.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace zyg {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Halvings of a curve before its pieces are taken as they are.
constexpr int kMaxCurveDepth = 24;
// The most pieces one piece of curve is cut into evenly.
constexpr int kMaxEvenPieces = 16;
// The most pieces an arc of a full turn is drawn with.
constexpr int kMaxArcPieces = 1024;
// The most device pixels a pen may reach from its centre along either axis
// for the box of its stroke to measure curves by their reach.
constexpr double kThinPenReach = 0.5;

Point lerp(Point a, Point b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

bool misses(const Box& box, const Box& band)
{
    return box.top >= band.bottom || box.bottom <= band.top || box.left >= band.right || box.right <= band.left;
}

constexpr double kMostSquared = double(kMaxEvenPieces) * kMaxEvenPieces;

// How flattenCubic cuts a cubic reached after depth halvings: into this
// many even pieces, or (0) into halves first. Evenly cut into n pieces, a
// cubic strays at most 3/4 of its largest second difference over n
// squared.
int evenPieces(Point p0, Point p1, Point p2, Point p3, int depth)
{
    const double ddx = std::max(std::fabs(p0.x - 2 * p1.x + p2.x), std::fabs(p1.x - 2 * p2.x + p3.x));
    const double ddy = std::max(std::fabs(p0.y - 2 * p1.y + p2.y), std::fabs(p1.y - 2 * p2.y + p3.y));
    // (std::hypot's care for overflow costs more than the rest of a small
    // curve's test; an overflow only makes the count the largest.)
    const double squared = 0.75 * std::sqrt(ddx * ddx + ddy * ddy) / kFlatness;
    if (squared > kMostSquared && depth < kMaxCurveDepth)
        return 0;
    return !(squared > 1)            ? 1
           : squared >= kMostSquared ? kMaxEvenPieces
                                     : static_cast<int>(std::ceil(std::sqrt(squared)));
}

// The point ending piece i of a cubic cut evenly into pieces.
Point evenPoint(Point p0, Point p1, Point p2, Point p3, int i, int pieces)
{
    const double t = double(i) / pieces, u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
}

// Splits the cubic p in two at parameter t.
void splitCubic(const Point (&p)[4], double t, Point (&before)[4], Point (&after)[4])
{
    const Point a = lerp(p[0], p[1], t), b = lerp(p[1], p[2], t), c = lerp(p[2], p[3], t);
    const Point ab = lerp(a, b, t), bc = lerp(b, c, t), at = lerp(ab, bc, t);
    before[0] = p[0], before[1] = a, before[2] = ab, before[3] = at;
    after[0] = at, after[1] = bc, after[2] = c, after[3] = p[3];
}

// Calls add(from, to) for line pieces within kFlatness of the cubic. Pieces
// whose control points' box asChord accepts count as their chords: where
// they lie wholly outside the band, what lies left of it matters only by
// where it starts and ends, and the rest not at all.
template <class AsChord, class Add>
void flattenCubic(Point p0, Point p1, Point p2, Point p3, const AsChord& asChord, Add&& add, int depth = 0)
{
    Box hull = Box::none();
    for (Point p : {p0, p1, p2, p3})
        hull.add(p);
    if (asChord(hull)) {
        add(p0, p3);
        return;
    }
    const int pieces = evenPieces(p0, p1, p2, p3, depth);
    if (pieces == 0) {
        Point first[4], second[4];
        splitCubic({p0, p1, p2, p3}, 0.5, first, second);
        flattenCubic(first[0], first[1], first[2], first[3], asChord, add, depth + 1);
        flattenCubic(second[0], second[1], second[2], second[3], asChord, add, depth + 1);
        return;
    }
    Point last = p0;
    for (int i = 1; i < pieces; ++i) {
        const Point next = evenPoint(p0, p1, p2, p3, i, pieces);
        add(last, next);
        last = next;
    }
    add(last, p3);
}

// Where the first piece flattenCubic cuts the cubic into ends, and where
// its last piece starts, when asChord accepts none, with the curve's
// parameters there (for a cubic of one piece, its end and its start).
void endPieces(const Point (&p)[4], Point& firstEnd, double& firstT, Point& lastStart, double& lastT)
{
    for (bool first : {true, false}) {
        Point q[4] = {p[0], p[1], p[2], p[3]};
        double share = 1;
        int depth = 0;
        int pieces = 0;
        while ((pieces = evenPieces(q[0], q[1], q[2], q[3], depth)) == 0) {
            Point halves[2][4];
            splitCubic(q, 0.5, halves[0], halves[1]);
            std::copy(halves[first ? 0 : 1], halves[first ? 0 : 1] + 4, q);
            share /= 2;
            ++depth;
        }
        if (first) {
            firstEnd = pieces == 1 ? q[3] : evenPoint(q[0], q[1], q[2], q[3], 1, pieces);
            firstT = share / pieces;
        } else {
            lastStart = pieces == 1 ? q[0] : evenPoint(q[0], q[1], q[2], q[3], pieces - 1, pieces);
            lastT = 1 - share / pieces;
        }
    }
}

// The part of the cubic p between parameters from and to (from < to).
void cubicBetween(const Point (&p)[4], double from, double to, Point (&part)[4])
{
    Point before[4], after[4];
    splitCubic(p, to, before, after);
    splitCubic(before, from / to, after, part);
}

// Calls visit(verb, points) for each verb of the path.
template <class Visit>
void visitVerbs(const PathData& path, Visit&& visit)
{
    const Point* p = path.points().data();
    for (PathData::Verb verb : path.verbs()) {
        visit(verb, p);
        p += PathData::pointsOf(verb);
    }
}

template <class Sink, class = void>
struct TakesSimpleOutlines : std::false_type {};
template <class Sink>
struct TakesSimpleOutlines<Sink, std::void_t<decltype(std::declval<Sink&>().startSimpleOutline())>>
    : std::true_type {};

template <class Sink, class = void>
struct TakesPieces : std::false_type {};
template <class Sink>
struct TakesPieces<Sink, std::void_t<decltype(std::declval<Sink&>().addPiece(nullptr, size_t()))>>
    : std::true_type {};

// A closed piece in device space, turned to the one way all pieces take
// (or, where it subtracts, the other); a piece without area adds nothing.
// A sink that gathers pieces takes them as they are.
template <class Sink>
void addDevicePolygon(Sink& sink, const Point* corners, size_t count, bool subtracts = false)
{
    if constexpr (TakesPieces<Sink>::value) {
        sink.addPiece(corners, count);
    } else {
        const auto next = [count](size_t i) { return i + 1 == count ? 0 : i + 1; };
        double area = 0;
        for (size_t i = 0; i < count; ++i)
            area += cross(corners[i], corners[next(i)]);
        if (subtracts)
            area = -area;
        // The pieces a stroke is made of are convex, and the notches
        // between pieces gathered never cross themselves: a cell only one
        // of them crosses needs no splitting.
        constexpr bool kTellsOutlines = TakesSimpleOutlines<Sink>::value;
        if constexpr (kTellsOutlines)
            sink.startSimpleOutline();
        if (area > 0) {
            for (size_t i = 0; i < count; ++i)
                sink.addLine(corners[i], corners[next(i)]);
        } else if (area < 0) {
            for (size_t i = count; i-- > 0;)
                sink.addLine(corners[next(i)], corners[i]);
        }
        if constexpr (kTellsOutlines)
            sink.endSimpleOutline();
    }
}

// Whether a sink takes the stroke as one outline whose pieces are joined
// where they meet (the sides of the segments with their joins and caps)
// rather than as a closed piece per segment, join and cap.
template <class Sink, class = void>
struct JoinsPieces : std::false_type {};
template <class Sink>
struct JoinsPieces<Sink, std::void_t<decltype(Sink::kJoinsPieces)>> : std::bool_constant<Sink::kJoinsPieces> {};

// Takes the outline's segments where the raster would and keeps only the
// box they lie in: the bounds of what the cells draw, without cells.
class OutlineBox {
public:
    // A box whose curves are flattened piece by piece when exact says so,
    // else measured by their reach (see Stroker::measureByReach).
    explicit OutlineBox(bool exact = false) : m_exact(exact) {}
    bool measuresCurvesByReach() const { return !m_exact; }
    // Every piece is near.
    const Box& band() const { return m_everywhere; }
    // The raster leaves out segments with an end beyond any number.
    void addLine(Point a, Point b)
    {
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
            return;
        add(a);
        add(b);
    }
    // Adds the box grown by reach along each axis.
    void addGrown(const Box& box, Point reach)
    {
        const Box grown = box.grownBy(reach.x, reach.y);
        if (std::isfinite(grown.left) && std::isfinite(grown.top) && std::isfinite(grown.right) &&
            std::isfinite(grown.bottom)) {
            add({grown.left, grown.top});
            add({grown.right, grown.bottom});
        }
    }
    const Box& box() const { return m_box; }
    // Whether the box so far holds all of other: pieces within it add
    // nothing.
    bool holds(const Box& other) const
    {
        return other.left >= m_box.left && other.right <= m_box.right && other.top >= m_box.top &&
               other.bottom <= m_box.bottom;
    }

private:
    void add(Point p)
    {
        m_box.left = std::min(m_box.left, p.x);
        m_box.top = std::min(m_box.top, p.y);
        m_box.right = std::max(m_box.right, p.x);
        m_box.bottom = std::max(m_box.bottom, p.y);
    }

private:
    Box m_everywhere{-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
    Box m_box = Box::none();
    bool m_exact;
};

// Stops making an outline that would take more lines, or walk more
// cells, than it may.
struct OutlineTooLong {};

// The cell rows a line crosses within the region's rows, with the columns
// it crosses there: what walking it through the cells costs.
double cellsCrossed(Point a, Point b, const Box& region)
{
    const double top = std::max(std::min(a.y, b.y), region.top);
    const double bottom = std::min(std::max(a.y, b.y), region.bottom);
    if (!(bottom > top))
        return 0;
    return (bottom - top) * (1 + std::fabs(b.x - a.x) / std::fabs(b.y - a.y));
}

// Keeps the lines of an outline made once for a region that can change a
// band's cells: those with both ends finite that are not level. Joined,
// they are the stroke's sides with its joins and caps; else its closed
// pieces.
template <bool Joined>
class OutlineLines {
public:
    static constexpr bool kJoinsPieces = Joined;

    // A joined outline makes room at once for lines as many as a few for
    // each verb (the sides of a segment and its join), up to most; pieces
    // gathered mostly take fewer. The outline stops where its lines would
    // walk more than mostCells cells.
    OutlineLines(BinderVector<StrokeOutline::Line>& lines, const Box& region, size_t verbs, size_t most,
                 double mostCells = HUGE_VAL)
        : m_lines(lines), m_region(region), m_most(most), m_mostCells(mostCells)
    {
        constexpr size_t kLinesPerVerb = 6;
        m_lines.reserve(std::min(most, Joined ? verbs * kLinesPerVerb : verbs));
    }

    // The outline serves every band of the region. A piece of curve out of
    // the pen's reach of it may be taken as its chord: the outline is then
    // bent only where it cannot go round any point of the region, which
    // leaves what it covers there as it is.
    const Box& band() const { return m_region; }
    void addLine(Point a, Point b)
    {
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) || a.y == b.y)
            return;
        m_cells += cellsCrossed(a, b, m_region);
        if (m_lines.size() >= m_most || m_cells > m_mostCells)
            throw OutlineTooLong();
        m_lines.push_back({a, b});
    }
    double cells() const { return m_cells; }

private:
    BinderVector<StrokeOutline::Line>& m_lines;
    Box m_region;
    size_t m_most;
    double m_mostCells;
    double m_cells = 0;
};

// Gathers the stroke's pieces that repeat (SweptPieces) on their way to
// the sink.
template <class Sink>
class SweepingSink final : private SweptPieces::Output {
public:
    // Throws std::bad_alloc without memory for the runs.
    explicit SweepingSink(Sink& sink) : m_sink(sink), m_pieces(*this) {}
    const Box& band() const { return m_sink.band(); }
    void addPiece(const Point* corners, size_t count) { m_pieces.add(corners, count); }
    void finish() { m_pieces.finish(); }

private:
    void polygon(const Point* corners, size_t count, bool subtracts) override
    {
        addDevicePolygon(m_sink, corners, count, subtracts);
    }

    Sink& m_sink;
    SweptPieces m_pieces;
};

// Builds the stroke's closed pieces in the pen's space and hands them to
// the sink (a band's cells, or a box) in device space, all turning the
// same way so that overlaps count once; or, for a sink that joins them,
// the outline they make together, which winds the same.
template <class Sink>
class Stroker {
public:
    Stroker(Sink& raster, const StrokePen& pen)
        : m_raster(raster), m_pen(pen), m_band(raster.band()),
          m_flip(pen.toDevice.a * pen.toDevice.d - pen.toDevice.b * pen.toDevice.c > 0),
          m_fullArcPieces(fullArcPieces(pen))
    {
        // A little inside the angle, so that rounding never makes one piece
        // of an arc that needs two.
        const double cosine = std::cos(2 * kPi / m_fullArcPieces * (1 - 1e-9));
        m_onePieceCosineSquared = cosine * cosine;
        m_penReach = {pen.half * pen.toDevice.reachX(), pen.half * pen.toDevice.reachY()};
    }

    void stroke(const PathData& path, const LineRuns* runs)
    {
        const LineRuns::Run* run = runs ? runs->runs().data() : nullptr;
        const LineRuns::Run* lastRun = run ? run + runs->runs().size() : nullptr;
        // A pixel more than the pen's reach, so that no rounding of the
        // sums lets a run pass for out of reach when one of its pieces,
        // grown by the reach, would still touch the band.
        const Box reachable = m_band.grownBy(m_pen.reach.x + 1, m_pen.reach.y + 1);
        const Point* p = path.points().data();
        const auto& verbs = path.verbs();
        for (size_t i = 0; i < verbs.size();) {
            if (run != lastRun && run->firstVerb == i) {
                const LineRuns::Run& here = *run++;
                if (addsNothing(here.box, reachable)) {
                    passOver(p, here.count);
                    p += here.count;
                    i += here.count;
                    continue;
                }
            }
            const PathData::Verb verb = verbs[i++];
            visit(verb, p, verbs, i);
            p += PathData::pointsOf(verb);
        }
        endSubpath(false);
        if constexpr (kMeasures)
            addLaterCaps();
    }

private:
    // Whether the pieces of a run or a piece of curve, all within the
    // pen's reach of box, leave the sink as it is: a band they cannot
    // reach (reachable grown by that reach), or a box that already holds
    // them. A piece of curve that adds nothing is taken as its chord,
    // whose joins and caps lie within the same reach of its ends.
    bool addsNothing(const Box& box, const Box& reachable) const
    {
        if constexpr (kMeasures)
            return holdsReach(box);
        else
            return misses(box, reachable);
    }

    // Whether the box measured so far holds every point within the pen's
    // reach of box, and a pixel more against the rounding of the points
    // worked out around it.
    bool holdsReach(const Box& box) const { return m_raster.holds(box.grownBy(m_pen.reach.x + 1, m_pen.reach.y + 1)); }

    // The verb at p, whose successor is verbs[next].
    void visit(PathData::Verb verb, const Point* p, const PathData::Verbs& verbs, size_t next)
    {
        switch (verb) {
        case PathData::Verb::move:
            endSubpath(false);
            m_start = m_last = *p;
            m_startPen = m_lastPen = m_pen.toPen.apply(*p);
            break;
        case PathData::Verb::line:
            lineTo(*p, false);
            break;
        case PathData::Verb::cubic:
            curveTo(p, verbs, next);
            break;
        case PathData::Verb::close:
            lineTo(m_start, false);
            endSubpath(true);
            // What follows starts another subpath where this one started.
            m_last = m_start;
            m_lastPen = m_startPen;
            break;
        }
    }

    // A curve through the control points p[0] and p[1] to p[2], in pieces
    // joined round. Where it starts or ends an open subpath, the piece
    // there ends square to the curve itself, as its cap does, not to the
    // piece: the two ends of a circle drawn without a close then meet
    // without a seam, and a wide pen's end lies level.
    void curveTo(const Point* p, const PathData::Verbs& verbs, size_t next)
    {
        const Point curve[4] = {m_last, p[0], p[1], p[2]};
        Point startDirection, endDirection;
        const bool opens = !m_hasSegment && !closesAhead(verbs, next) && curveDirection(curve, true, startDirection);
        const bool endsOpen = endsOpenAt(verbs, next, p + 3, p[2]) && curveDirection(curve, false, endDirection);
        if constexpr (kMeasures) {
            if (m_raster.measuresCurvesByReach() && !opens && !endsOpen && measureByReach(p))
                return;
        }
        m_opening = opens;
        m_openingDirection = startDirection;
        // Each piece is added once the next is known: the last one may
        // end square to the curve.
        bool first = true, held = false;
        Point heldTo;
        const Box nearBand = m_band.grownBy(m_pen.reach.x, m_pen.reach.y);
        const auto asChord = [&](const Box& hull) { return addsNothing(hull, nearBand); };
        flattenCubic(curve[0], curve[1], curve[2], curve[3], asChord, [&](Point, Point to) {
            if (held) {
                lineTo(heldTo, !first);
                first = false;
            }
            heldTo = to;
            held = true;
        });
        const bool squared = held && lineTo(heldTo, !first, endsOpen ? &endDirection : nullptr);
        m_opening = false;
        // A last piece without length: the cap still goes square to the
        // curve, a round join turning there from the piece before.
        if (endsOpen && !squared && m_hasSegment) {
            Heading along = Heading::without(endDirection);
            join(m_lastPen, m_last, m_step, along, kJoinRound);
            m_step = along;
        }
    }

    // The unit direction, in the pen's space, in which the curve leaves its
    // start or reaches its end: towards the first control point that is
    // not the end itself. False where every point is the end, or one lies
    // beyond any number.
    bool curveDirection(const Point (&curve)[4], bool atStart, Point& direction) const
    {
        const Point end = atStart ? curve[0] : curve[3];
        for (int i = 1; i < 4; ++i) {
            const Point other = atStart ? curve[i] : curve[3 - i];
            if (other.x == end.x && other.y == end.y)
                continue;
            const Point step = m_pen.toPen.applyToVector(atStart ? Point{other.x - end.x, other.y - end.y}
                                                                 : Point{end.x - other.x, end.y - other.y});
            const double length = lengthOf(step);
            if (!(length > 0) || !std::isfinite(length))
                return false;
            direction = {step.x / length, step.y / length};
            return true;
        }
        return false;
    }

    // Whether the subpath in progress ends with a close, the verb after the
    // current one being verbs[next]; found once a subpath.
    bool closesAhead(const PathData::Verbs& verbs, size_t next)
    {
        if (!m_closingKnown) {
            m_closes = false;
            for (size_t i = next; i < verbs.size() && verbs[i] != PathData::Verb::move; ++i) {
                if (verbs[i] == PathData::Verb::close) {
                    m_closes = true;
                    break;
                }
            }
            m_closingKnown = true;
        }
        return m_closes;
    }

    // Whether the subpath ends open at end, the verb after the one ending
    // there being verbs[next] with its points from after: nothing but lines
    // to that same point follow before the next move or the path's end.
    static bool endsOpenAt(const PathData::Verbs& verbs, size_t next, const Point* after, Point end)
    {
        for (; next < verbs.size(); ++next, ++after) {
            if (verbs[next] == PathData::Verb::move)
                return true;
            if (verbs[next] != PathData::Verb::line || !(after->x == end.x && after->y == end.y))
                return false;
        }
        return true;
    }

    // The state lineTo leaves after the count points (finite), none of
    // whose pieces reach the band: the pen point of the last point that
    // moved it and that step, and the subpath's first step if it had none.
    // A point moves the pen point only where it lies elsewhere in the
    // pen's space than the point before it, so the last such step is found
    // from the end.
    void passOver(const Point* points, size_t count)
    {
        m_inSubpath = true;
        if (!m_hasSegment) {
            for (size_t i = 0; i < count && !m_hasSegment; ++i) {
                const Point toPen = m_pen.toPen.apply(points[i]);
                const Point step = {toPen.x - m_lastPen.x, toPen.y - m_lastPen.y};
                if (hasLength(step)) {
                    m_firstStep = step;
                    m_hasSegment = true;
                }
            }
        }
        m_last = points[count - 1];
        if (!m_hasSegment)
            return;
        Point after = m_pen.toPen.apply(points[count - 1]);
        for (size_t i = count; i-- > 0;) {
            const Point before = i > 0 ? m_pen.toPen.apply(points[i - 1]) : m_lastPen;
            const Point step = {after.x - before.x, after.y - before.y};
            if (hasLength(step)) {
                m_step = Heading(step);
                m_lastPen = m_pen.toPen.apply(points[i]);
                return;
            }
            after = before;
        }
    }

    // A line to device point to; within a curve the joins are round. The
    // whole path is stroked again for every band: a segment, join or cap
    // away from the band costs no more than telling so (its direction,
    // which takes a square root, is found only for pieces near the band).
    // Its end goes square to endsAlong (a unit direction in the pen's
    // space) where given; false when the line has no length.
    bool lineTo(Point to, bool withinCurve, const Point* endsAlong = nullptr)
    {
        m_inSubpath = true;
        const Point toPen = m_pen.toPen.apply(to);
        const Point step = {toPen.x - m_lastPen.x, toPen.y - m_lastPen.y};
        if (!hasLength(step)) {
            m_last = to;
            return false;
        }
        Heading heading(step);
        const Point* startsAlong = nullptr;
        if (!m_hasSegment && m_opening) {
            m_firstStep = m_openingDirection;
            startsAlong = &m_openingDirection;
        } else if (!m_hasSegment) {
            m_firstStep = step;
        } else if (near(m_last)) {
            join(m_lastPen, m_last, m_step, heading, withinCurve ? kJoinRound : m_pen.join);
        }
        if (startsAlong || endsAlong)
            squaredSegment(m_lastPen, toPen, m_last, to, heading, startsAlong, endsAlong);
        else
            segment(m_lastPen, toPen, m_last, to, heading);
        m_hasSegment = true;
        m_step = endsAlong ? Heading::without(*endsAlong) : heading;
        m_last = to;
        m_lastPen = toPen;
        return true;
    }

    // Whether a step has a length, exactly when its hypotenuse is above 0
    // (infinite when a part is, NaN when a part is NaN and none infinite).
    static bool hasLength(Point step)
    {
        if (std::isinf(step.x) || std::isinf(step.y))
            return true;
        return !std::isnan(step.x) && !std::isnan(step.y) && (step.x != 0 || step.y != 0);
    }

    static double lengthOf(Point step) { return hypotenuse(step.x, step.y); }

    static Point directionOf(Point step)
    {
        const double length = lengthOf(step);
        return {step.x / length, step.y / length};
    }

    // A step with its direction, found when first asked for: a join and
    // the segments on either side of it share it.
    class Heading {
    public:
        Heading() = default;
        explicit Heading(Point step) : m_step(step) {}
        // A unit direction with no length of path along it: a curve's own
        // direction at an end, where no side of a segment can cross.
        static Heading without(Point direction)
        {
            Heading heading(direction);
            heading.m_direction = direction;
            heading.m_known = true;
            return heading;
        }
        Point step() const { return m_step; }
        Point direction()
        {
            know();
            return m_direction;
        }
        double length()
        {
            know();
            return m_length;
        }

    private:
        void know()
        {
            if (!m_known) {
                m_length = lengthOf(m_step);
                m_direction = {m_step.x / m_length, m_step.y / m_length};
                m_known = true;
            }
        }

        Point m_step;
        Point m_direction;
        double m_length = 0;
        bool m_known = false;
    };

    // A curve measured for a box under a thin pen counts mostly by how far
    // it reaches. The points the flattening takes lie on the curve, and the
    // pieces between them and the round joins where they meet lie within
    // the pen of those points: the extent of the curve between its first
    // and last pieces, grown by the pen's reach along each axis, holds them
    // all. It reaches farther than they do by at most the pen's reach (at
    // the ends of that stretch, where the pen's whole circle counts while
    // the outline has only its sides) plus the little the curve bends
    // between two points: with a thin pen, by less than a pixel. The first
    // and last pieces are taken as they are, with the join to what comes
    // before. False, having done nothing, where the curve is to be
    // flattened: a wider pen, a point beyond any number, or an end piece
    // without length.
    bool measureByReach(const Point* p)
    {
        if (std::max(m_penReach.x, m_penReach.y) > kThinPenReach)
            return false;
        const Point curve[4] = {m_last, p[0], p[1], p[2]};
        for (Point q : curve) {
            if (!std::isfinite(q.x) || !std::isfinite(q.y))
                return false;
        }
        Point firstEnd, lastStart;
        double firstT = 0, lastT = 0;
        endPieces(curve, firstEnd, firstT, lastStart, lastT);
        const Point firstPen = m_pen.toPen.apply(firstEnd);
        const Point lastPen = m_pen.toPen.apply(lastStart);
        const Point endPen = m_pen.toPen.apply(p[2]);
        Heading first({firstPen.x - m_lastPen.x, firstPen.y - m_lastPen.y});
        Heading last({endPen.x - lastPen.x, endPen.y - lastPen.y});
        if (!hasLength(first.step()) || !hasLength(last.step()))
            return false;
        m_inSubpath = true;
        if (!m_hasSegment)
            m_firstStep = first.step();
        else if (m_pen.join != kJoinBevel)
            join(m_lastPen, curve[0], m_step, first, m_pen.join);
        pieceReach(m_lastPen, firstPen, first);
        pieceReach(lastPen, endPen, last);
        if (firstT <= lastT) {
            Box middle = Box::none();
            middle.add(firstEnd);
            middle.add(lastStart);
            if (firstT < lastT) {
                Point part[4];
                cubicBetween(curve, firstT, lastT, part);
                addCubicBounds(middle, part[0], part[1], part[2], part[3]);
            }
            // The points on the curve are worked out in floating point, as
            // its extent is: a few units in the last place either way.
            const double slack =
                1e-9 * (1 + std::max({std::fabs(middle.left), std::fabs(middle.top), std::fabs(middle.right),
                                      std::fabs(middle.bottom)}));
            m_raster.addGrown(middle, {m_penReach.x + slack, m_penReach.y + slack});
        }
        m_hasSegment = true;
        m_step = last;
        m_last = p[2];
        m_lastPen = endPen;
        return true;
    }

    // The corners of a segment's piece, from and to in the pen's space, for
    // a box.
    void pieceReach(Point from, Point to, Heading& heading)
    {
        const Point n = normal(heading.direction());
        m_raster.addLine(m_pen.toDevice.apply({from.x + n.x, from.y + n.y}),
                         m_pen.toDevice.apply({from.x - n.x, from.y - n.y}));
        m_raster.addLine(m_pen.toDevice.apply({to.x + n.x, to.y + n.y}),
                         m_pen.toDevice.apply({to.x - n.x, to.y - n.y}));
    }

    void endSubpath(bool closed)
    {
        m_closingKnown = false;
        if (m_inSubpath) {
            if (m_hasSegment && closed) {
                Heading first(m_firstStep);
                join(m_startPen, m_start, m_step, first, m_pen.join);
            } else if (m_hasSegment) {
                const Point first = directionOf(m_firstStep);
                cap(m_startPen, m_start, {-first.x, -first.y});
                cap(m_lastPen, m_last, m_step.direction());
            } else if (m_pen.cap == kCapRound) {
                roundDot(m_startPen, m_start);
            }
        }
        m_inSubpath = false;
        m_hasSegment = false;
    }

    // Whether a join or cap at the device point may touch the band. A
    // joined outline takes every one (left open it would wind wrongly
    // everywhere after), but only the shape of those that may.
    bool near(Point device) const
    {
        if constexpr (kJoined)
            return true;
        // A box takes only what lies beyond the part of it measured so far.
        if constexpr (kMeasures)
            return !holdsReach({device.x, device.y, device.x, device.y});
        return reaches(device);
    }

    bool reaches(Point device) const
    {
        const Box box = Box{device.x, device.y, device.x, device.y}.grownBy(m_pen.reach.x, m_pen.reach.y);
        return !misses(box, m_band);
    }

    Point normal(Point direction) const { return {-direction.y * m_pen.half, direction.x * m_pen.half}; }

    void segment(Point from, Point to, Point fromDevice, Point toDevice, Heading& heading)
    {
        if (!kJoined && addsNothingBetween(fromDevice, toDevice))
            return;
        const Point n = normal(heading.direction());
        piece(from, to, n, n);
    }

    // A segment whose start or end (or both) runs square to the direction
    // given there rather than to itself. Where that quadrilateral would
    // fold over itself (a pen wider than the curve is round), the segment
    // is square to itself and round joins turn it to those directions.
    void squaredSegment(Point from, Point to, Point fromDevice, Point toDevice, Heading& heading,
                        const Point* startsAlong, const Point* endsAlong)
    {
        if (!kJoined && addsNothingBetween(fromDevice, toDevice))
            return;
        const Point n = normal(heading.direction());
        const Point start = startsAlong ? normal(*startsAlong) : n, end = endsAlong ? normal(*endsAlong) : n;
        const Point corners[4] = {{from.x + start.x, from.y + start.y},
                                  {to.x + end.x, to.y + end.y},
                                  {to.x - end.x, to.y - end.y},
                                  {from.x - start.x, from.y - start.y}};
        if (isConvex(corners)) {
            piece(from, to, start, end);
            return;
        }
        if (startsAlong) {
            Heading along = Heading::without(*startsAlong);
            join(from, fromDevice, along, heading, kJoinRound);
        }
        piece(from, to, n, n);
        if (endsAlong) {
            Heading along = Heading::without(*endsAlong);
            join(to, toDevice, heading, along, kJoinRound);
        }
    }

    // Whether a segment between the device points leaves the sink as it
    // is: it reaches nowhere near the band, or the box measured so far
    // already holds everything within the pen's reach of it (and so the
    // joins a squared end may turn by).
    bool addsNothingBetween(Point fromDevice, Point toDevice) const
    {
        Box box = Box::none();
        box.add(fromDevice);
        box.add(toDevice);
        if (misses(box.grownBy(m_pen.reach.x, m_pen.reach.y), m_band))
            return true;
        if constexpr (kMeasures)
            return holdsReach(box);
        return false;
    }

    // Whether the corners, in order, turn one way all round.
    static bool isConvex(const Point (&corners)[4])
    {
        bool left = false, right = false;
        for (int i = 0; i < 4; ++i) {
            const Point a = corners[i], b = corners[(i + 1) % 4], c = corners[(i + 2) % 4];
            const double turn = cross({b.x - a.x, b.y - a.y}, {c.x - b.x, c.y - b.y});
            left = left || turn > 0;
            right = right || turn < 0;
        }
        return !(left && right);
    }

    // The piece between from and to whose ends run across the pen from
    // the path by start and end.
    void piece(Point from, Point to, Point start, Point end)
    {
        if constexpr (kJoined) {
            // The ends across the pen meet the neighbouring joins and caps,
            // which run on from the sides.
            edge({from.x + start.x, from.y + start.y}, {to.x + end.x, to.y + end.y});
            edge({to.x - end.x, to.y - end.y}, {from.x - start.x, from.y - start.y});
            return;
        }
        const Point corners[4] = {{from.x + start.x, from.y + start.y},
                                  {to.x + end.x, to.y + end.y},
                                  {to.x - end.x, to.y - end.y},
                                  {from.x - start.x, from.y - start.y}};
        polygon(corners, 4);
    }

    void join(Point at, Point atDevice, Heading& before, Heading& after, int32_t style)
    {
        const Point in = before.direction(), out = after.direction();
        const double turn = cross(in, out);
        const double cosine = dot(in, out);
        const Point n1 = normal(in), n2 = normal(out);
        // Straight on: the quadrilaterals meet without a gap.
        if (std::fabs(turn) < 1e-12 && cosine > 0) {
            if constexpr (kJoined) {
                edge({at.x + n1.x, at.y + n1.y}, {at.x + n2.x, at.y + n2.y});
                edge({at.x - n2.x, at.y - n2.y}, {at.x - n1.x, at.y - n1.y});
            }
            return;
        }
        if (!near(atDevice))
            return;
        // The gap opens on the side away from the turn.
        const double side = turn > 0 ? -1 : 1;
        const Point a = {at.x + side * n1.x, at.y + side * n1.y};
        const Point b = {at.x + side * n2.x, at.y + side * n2.y};
        if constexpr (kJoined) {
            // The sides towards the turn cross where the segments'
            // pieces both cover what lies between them and the path's
            // point, when both segments are long enough against the pen.
            const double overlap = m_pen.half * std::fabs(turn) / std::min(1.0, 1 + cosine);
            const bool crossWithin = overlap <= std::min(before.length(), after.length());
            // Out of reach of the region, the join's bevel bends the
            // outline only where it cannot go round the region's points.
            joinSides(at, a, b, in, out, n1, n2, side, cosine, reaches(atDevice) ? style : kJoinBevel, crossWithin);
            return;
        }
        if (style == kJoinRound) {
            arcWedge(at, a, b, {in.x - out.x, in.y - out.y});
            return;
        }
        if (style == kJoinMiter && m_pen.miterLimit * m_pen.miterLimit * (1 + cosine) >= 2) {
            const double scale = side / (1 + cosine);
            const Point tip = {at.x + (n1.x + n2.x) * scale, at.y + (n1.y + n2.y) * scale};
            const Point corners[4] = {at, a, tip, b};
            polygon(corners, 4);
            return;
        }
        const Point corners[3] = {at, a, b};
        polygon(corners, 3);
    }

    void cap(Point at, Point atDevice, Point direction)
    {
        if constexpr (kJoined) {
            // Out of reach of the region a butt end serves, as a bevel does
            // for a join.
            capSides(at, direction, reaches(atDevice) ? m_pen.cap : kCapButt);
            return;
        }
        if (m_pen.cap == kCapButt || !near(atDevice))
            return;
        if constexpr (kMeasures) {
            // A dashed path has two caps to every dash, each an arc worked
            // out by its angles, and all but the few at its far ends lie
            // within the box the dashes' sides make: they are measured
            // once every side is in, and only those reaching beyond it
            // are worked out.
            if (!m_addingLaterCaps) {
                m_laterCaps.push_back({at, atDevice, direction});
                return;
            }
        }
        const Point n = normal(direction);
        const Point ahead = {direction.x * m_pen.half, direction.y * m_pen.half};
        if (m_pen.cap == kCapSquare) {
            const Point corners[4] = {{at.x + n.x, at.y + n.y},
                                      {at.x + n.x + ahead.x, at.y + n.y + ahead.y},
                                      {at.x - n.x + ahead.x, at.y - n.y + ahead.y},
                                      {at.x - n.x, at.y - n.y}};
            polygon(corners, 4);
            return;
        }
        arcWedge(at, {at.x + n.x, at.y + n.y}, {at.x - n.x, at.y - n.y}, direction);
    }

    void roundDot(Point at, Point atDevice)
    {
        if (!near(atDevice))
            return;
        m_points.clear();
        const int pieces = arcPieces(2 * kPi);
        for (int i = 0; i < pieces; ++i) {
            const double angle = 2 * kPi * i / pieces;
            m_points.push_back({at.x + m_pen.half * std::cos(angle), at.y + m_pen.half * std::sin(angle)});
        }
        polygon(m_points.data(), m_points.size());
    }

    // The caps held back while measuring, each now taken unless the box
    // already holds it. A box takes the same points whatever their order.
    void addLaterCaps()
    {
        m_addingLaterCaps = true;
        for (const LaterCap& later : m_laterCaps)
            cap(later.at, later.atDevice, later.direction);
        m_laterCaps.clear();
        m_addingLaterCaps = false;
    }

    // How many pieces a full turn of the pen's circle takes.
    static int fullArcPieces(const StrokePen& pen)
    {
        const double ratio = 1 - kFlatness / pen.deviceRadius;
        const double step = ratio > -1 ? 2 * std::acos(ratio) : kPi;
        return std::clamp(static_cast<int>(std::ceil(2 * kPi / std::max(step, 1e-9))), 4, kMaxArcPieces);
    }

    // How many pieces an arc of the pen's circle through angle takes.
    int arcPieces(double angle) const
    {
        return std::max(1, static_cast<int>(std::ceil(m_fullArcPieces * std::fabs(angle) / (2 * kPi))));
    }

    // The wedge of the pen's circle around centre from a to b, the way that
    // passes through the side of towards.
    void arcWedge(Point centre, Point a, Point b, Point towards)
    {
        m_points.clear();
        m_points.push_back(centre);
        arcPoints(centre, a, b, towards);
        polygon(m_points.data(), m_points.size());
    }

    // Appends the points of the pen's circle around centre from a to b, the
    // way that passes through the side of towards.
    void arcPoints(Point centre, Point a, Point b, Point towards)
    {
        // Every join within a curve turns a little, and its arc is one
        // piece: where the short way is the one, and the cosine between a
        // and b says it lies within a piece's angle (a quarter turn at
        // most), no angle need be known. The middle of the short way lies
        // square to the chord from a to b, on the side the way turns from.
        const Point fromA = {a.x - centre.x, a.y - centre.y}, fromB = {b.x - centre.x, b.y - centre.y};
        const double along = dot(fromA, fromB);
        if (along > 0 && along * along > dot(fromA, fromA) * dot(fromB, fromB) * m_onePieceCosineSquared) {
            const Point chord = {fromB.x - fromA.x, fromB.y - fromA.y};
            const Point middle =
                cross(fromA, fromB) >= 0 ? Point{chord.y, -chord.x} : Point{-chord.y, chord.x};
            if (dot(middle, towards) >= 0) {
                m_points.push_back(a);
                m_points.push_back(b);
                return;
            }
        }
        const double start = std::atan2(fromA.y, fromA.x);
        double sweep = std::atan2(fromB.y, fromB.x) - start;
        while (sweep > kPi)
            sweep -= 2 * kPi;
        while (sweep <= -kPi)
            sweep += 2 * kPi;
        const double middle = start + sweep / 2;
        if (std::cos(middle) * towards.x + std::sin(middle) * towards.y < 0)
            sweep += sweep > 0 ? -2 * kPi : 2 * kPi;
        const int pieces = arcPieces(sweep);
        m_points.push_back(a);
        for (int i = 1; i < pieces; ++i) {
            const double angle = start + sweep * i / pieces;
            m_points.push_back({centre.x + m_pen.half * std::cos(angle), centre.y + m_pen.half * std::sin(angle)});
        }
        m_points.push_back(b);
    }

    // The joined outline's part of a join. The closed pieces a segment,
    // join and cap would be, all turning one way, cancel each other along
    // the lines across the pen where they meet; what is left is the same
    // coverage drawn by the outline's sides alone. The side away from the
    // turn runs from a round the join to b. The side towards it passes
    // through the path's point, unless the sides cross within both
    // segments: there it may pass through their crossing instead, as what
    // it leaves out lies in both segments' pieces. (Where the pen is wide
    // against the segments a shortcut would leave out or add what only
    // one piece, or none, covers.)
    void joinSides(Point at, Point a, Point b, Point in, Point out, Point n1, Point n2, double side, double cosine,
                   int32_t style, bool crossWithin)
    {
        // From the path's point to the miter's tip, and the other way to
        // where the sides towards the turn cross.
        const double scale = side / (1 + cosine);
        m_points.clear();
        if (style == kJoinRound) {
            arcPoints(at, a, b, {in.x - out.x, in.y - out.y});
        } else {
            m_points.push_back(a);
            if (style == kJoinMiter && m_pen.miterLimit * m_pen.miterLimit * (1 + cosine) >= 2)
                m_points.push_back({at.x + (n1.x + n2.x) * scale, at.y + (n1.y + n2.y) * scale});
            m_points.push_back(b);
        }
        const Point inner = crossWithin ? Point{at.x - (n1.x + n2.x) * scale, at.y - (n1.y + n2.y) * scale} : at;
        // The left side (n's) runs forwards, the right one backwards.
        if (side > 0) {
            polyline(m_points.data(), m_points.size(), false);
            edge({at.x - n2.x, at.y - n2.y}, inner);
            edge(inner, {at.x - n1.x, at.y - n1.y});
        } else {
            polyline(m_points.data(), m_points.size(), true);
            edge({at.x + n1.x, at.y + n1.y}, inner);
            edge(inner, {at.x + n2.x, at.y + n2.y});
        }
    }

    // The joined outline's cap at an open end, from the left side's end to
    // the right side's going ahead.
    void capSides(Point at, Point direction, int32_t style)
    {
        const Point n = normal(direction);
        const Point left = {at.x + n.x, at.y + n.y}, right = {at.x - n.x, at.y - n.y};
        if (style == kCapButt) {
            edge(left, right);
            return;
        }
        m_points.clear();
        if (style == kCapSquare) {
            const Point ahead = {direction.x * m_pen.half, direction.y * m_pen.half};
            m_points.push_back(left);
            m_points.push_back({left.x + ahead.x, left.y + ahead.y});
            m_points.push_back({right.x + ahead.x, right.y + ahead.y});
            m_points.push_back(right);
        } else {
            arcPoints(at, left, right, direction);
        }
        polyline(m_points.data(), m_points.size(), false);
    }

    // The lines between count points in the pen's space, or between them
    // taken from the last.
    void polyline(const Point* points, size_t count, bool backwards)
    {
        for (size_t i = 1; i < count; ++i) {
            if (backwards)
                edge(points[count - i], points[count - i - 1]);
            else
                edge(points[i - 1], points[i]);
        }
    }

    // One line of the joined outline, given in the pen's space the way the
    // segments' pieces turn there; the sink takes it the way they turn in
    // device space.
    void edge(Point a, Point b)
    {
        const Point from = m_pen.toDevice.apply(a), to = m_pen.toDevice.apply(b);
        if (m_flip)
            m_raster.addLine(to, from);
        else
            m_raster.addLine(from, to);
    }

    // A closed piece given in the pen's space.
    void polygon(const Point* corners, size_t count)
    {
        // Segments, joins and caps of straight lines have at most four
        // corners; only arcs need the vector.
        constexpr size_t kFewCorners = 4;
        if (count <= kFewCorners) {
            Point device[kFewCorners];
            for (size_t i = 0; i < count; ++i)
                device[i] = m_pen.toDevice.apply(corners[i]);
            addDevicePolygon(m_raster, device, count);
            return;
        }
        m_device.clear();
        for (size_t i = 0; i < count; ++i)
            m_device.push_back(m_pen.toDevice.apply(corners[i]));
        addDevicePolygon(m_raster, m_device.data(), m_device.size());
    }

    static constexpr bool kJoined = JoinsPieces<Sink>::value;
    // Whether the sink measures the outline's box rather than drawing it.
    static constexpr bool kMeasures = std::is_same_v<Sink, OutlineBox>;

    Sink& m_raster;
    const StrokePen& m_pen;
    Box m_band;
    // Whether the joined outline's lines go to the sink reversed: the
    // pieces turn one way in the pen's space, and a matrix that keeps the
    // sense of turning (its determinant above 0) turns them the other way
    // from the one the sink counts as covering.
    bool m_flip;
    int m_fullArcPieces;
    // The squared cosine of the largest angle an arc of one piece spans.
    double m_onePieceCosineSquared = 1;
    // How far the pen's circle reaches from its centre along each device
    // axis.
    Point m_penReach;
    Point m_start, m_last, m_startPen, m_lastPen;
    // The pen-space steps of the subpath's last and first segments with
    // length.
    Heading m_step;
    Point m_firstStep;
    // Whether the subpath has a line, curve or close (a lone move draws
    // nothing).
    bool m_inSubpath = false;
    bool m_hasSegment = false;
    // Within a curve that opens an open subpath: its direction there.
    bool m_opening = false;
    Point m_openingDirection;
    // Whether the subpath in progress closes, once looked for.
    bool m_closingKnown = false;
    bool m_closes = false;
    std::vector<Point> m_points;
    std::vector<Point> m_device;
    // The caps a box's measure takes once the rest of the outline is in.
    struct LaterCap {
        Point at, atDevice, direction;
    };
    std::vector<LaterCap> m_laterCaps;
    bool m_addingLaterCaps = false;
};

} // namespace

namespace {

template <class Sink>
void fillInto(Sink& raster, const PathData& path)
{
    const Box band = raster.band();
    const auto add = [&](Point from, Point to) { raster.addLine(from, to); };
    Point start, last;
    visitVerbs(path, [&](PathData::Verb verb, const Point* p) {
        switch (verb) {
        case PathData::Verb::move:
            add(last, start);
            start = last = *p;
            break;
        case PathData::Verb::line:
            add(last, *p);
            last = *p;
            break;
        case PathData::Verb::cubic:
            flattenCubic(last, p[0], p[1], p[2], [&](const Box& hull) { return misses(hull, band); }, add);
            last = p[2];
            break;
        case PathData::Verb::close:
            add(last, start);
            last = start;
            break;
        }
    });
    add(last, start);
}

} // namespace

void addFillOutline(CellRaster& raster, const PathData& path)
{
    fillInto(raster, path);
}

StrokePen::StrokePen(const StrokeStyle& style, const Matrix& matrix)
{
    const Pen pen = style.penUnder(matrix);
    half = 0.5 * pen.width;
    miterLimit = pen.miterLimit;
    cap = style.cap;
    join = style.join;
    toDevice = matrix;
    toPen = matrix.inverse();
    reach = style.reachUnder(matrix);
    deviceRadius = half * hypotenuse(matrix.reachX(), matrix.reachY());
}

LineRuns::LineRuns(const PathData& path)
{
    // Long enough that passing over a run saves its points' work, short
    // enough that its box stays small along a winding path.
    constexpr size_t kRunLines = 32;
    const auto& verbs = path.verbs();
    const Point* points = path.points().data();
    size_t point = 0;
    for (size_t i = 0; i < verbs.size();) {
        // A run starts where the current point is the last point given:
        // after a move, a line or a curve, not after a close.
        const bool startsHere = i > 0 && verbs[i] == PathData::Verb::line && verbs[i - 1] != PathData::Verb::close;
        size_t count = 0;
        if (startsHere) {
            while (count < kRunLines && i + count < verbs.size() && verbs[i + count] == PathData::Verb::line)
                ++count;
        }
        if (count < kRunLines) {
            const PathData::Verb verb = verbs[i++];
            point += PathData::pointsOf(verb);
            continue;
        }
        Box box = Box::none();
        bool finite = true;
        for (size_t k = 0; k <= count; ++k) {
            const Point at = points[point - 1 + k];
            finite = finite && std::isfinite(at.x) && std::isfinite(at.y);
            box.add(at);
        }
        if (finite)
            m_runs.push_back({i, count, box});
        i += count;
        point += count;
    }
}

namespace {

template <class Sink>
void strokeInto(Sink& sink, const PathData& path, const StrokePen& pen, const LineRuns* runs)
{
    Stroker<Sink>(sink, pen).stroke(path, runs);
    if (pen.cap == kCapSquare) {
        visitZeroLengthSquares(path, 2 * pen.half, pen.toDevice,
                               [&](const Point (&corners)[4]) { addDevicePolygon(sink, corners, 4); });
    }
}

} // namespace

namespace {

// A pen this wide (its radius in device pixels) puts lines across itself
// long enough that gathering the pieces that repeat pays.
constexpr double kSweepingPenRadius = 2;
// A joined outline crossing the region's rows this many times on average
// is costly enough to be made again from its pieces gathered.
constexpr double kSweepingCrossings = 64;

} // namespace

void addStrokeOutline(CellRaster& raster, const PathData& path, const StrokePen& pen, const LineRuns* runs)
{
    if (pen.deviceRadius >= kSweepingPenRadius) {
        std::unique_ptr<SweepingSink<CellRaster>> sweeping;
        try {
            sweeping = std::make_unique<SweepingSink<CellRaster>>(raster);
        } catch (const std::bad_alloc&) {
        }
        // Without memory for the runs the pieces go as they are.
        if (sweeping) {
            strokeInto(*sweeping, path, pen, runs);
            sweeping->finish();
            return;
        }
    }
    strokeInto(raster, path, pen, runs);
}

StrokeOutline::StrokeOutline(const PathData& path, const StrokePen& pen, const IntRect& region, size_t mostLines)
{
    const Box box{double(region.left), double(region.top), double(region.right), double(region.bottom)};
    double cells = HUGE_VAL;
    try {
        OutlineLines<true> sink(m_lines, box, path.verbs().size(), mostLines);
        strokeInto(sink, path, pen, nullptr);
        m_made = true;
        cells = sink.cells();
    } catch (const OutlineTooLong&) {
        m_lines = BinderVector<Line>();
    }
    // A wide pen over segments far shorter than it puts the lines of its
    // joins across the pen at every one: where they repeat, the pieces
    // gathered may walk far fewer cells. They are kept where they walk at
    // most half as many.
    if (pen.deviceRadius < kSweepingPenRadius || !(cells > kSweepingCrossings * (box.bottom - box.top)))
        return;
    BinderVector<Line> swept;
    try {
        OutlineLines<false> sink(swept, box, path.verbs().size(), mostLines, cells / 2);
        SweepingSink<OutlineLines<false>> sweeping(sink);
        strokeInto(sweeping, path, pen, nullptr);
        sweeping.finish();
        m_lines = std::move(swept);
        m_made = true;
    } catch (const OutlineTooLong&) {
    } catch (const std::bad_alloc&) {
    }
}

void StrokeOutline::addTo(CellRaster& raster) const
{
    const Box& band = raster.band();
    for (const Line& line : m_lines) {
        if (std::max(line.a.y, line.b.y) <= band.top || std::min(line.a.y, line.b.y) >= band.bottom ||
            std::min(line.a.x, line.b.x) >= band.right)
            continue;
        raster.addLine(line.a, line.b);
    }
}

namespace {

Box strokeOutlineBox(const PathData& path, const StrokePen& pen, bool flattened)
{
    OutlineBox box(flattened);
    // Most runs of a long path lie within the box its first pieces make:
    // they are passed over. Without memory for them every run is walked.
    std::unique_ptr<LineRuns> runs;
    try {
        runs = std::make_unique<LineRuns>(path);
    } catch (const std::bad_alloc&) {
    }
    strokeInto(box, path, pen, runs.get());
    return box.box();
}

} // namespace

Box strokeOutlineBounds(const PathData& path, const StrokePen& pen)
{
    return strokeOutlineBox(path, pen, false);
}

Box flattenedStrokeOutlineBounds(const PathData& path, const StrokePen& pen)
{
    return strokeOutlineBox(path, pen, true);
}

namespace {

// Takes the segments of the outline as a band as large as the region
// would: what lies outside it is left out or taken by its ends, as in
// every band within it.
class OutlineRecorder {
public:
    OutlineRecorder(std::vector<RecordedOutline::Line>& lines, const Box& region) : m_region(region), m_lines(lines)
    {
    }
    const Box& band() const { return m_region; }
    void addLine(Point a, Point b) { m_lines.push_back({a, b, std::min(a.y, b.y), std::max(a.y, b.y), m_outline}); }
    void startSimpleOutline() { m_outline = ++m_outlines; }
    void endSimpleOutline() { m_outline = 0; }

private:
    Box m_region;
    uint32_t m_outline = 0;
    uint32_t m_outlines = 0;
    std::vector<RecordedOutline::Line>& m_lines;
};

} // namespace

void RecordedOutline::recordFill(const PathData& path, const IntRect& region)
{
    OutlineRecorder recorder(m_lines, boxOf(region));
    fillInto(recorder, path);
    fileByRows(region);
}

void RecordedOutline::recordStroke(const PathData& path, const StrokePen& pen, const IntRect& region)
{
    OutlineRecorder recorder(m_lines, boxOf(region));
    strokeInto(recorder, path, pen, nullptr);
    fileByRows(region);
}

Box RecordedOutline::boxOf(const IntRect& region)
{
    return {double(region.left), double(region.top), double(region.right), double(region.bottom)};
}

void RecordedOutline::fileByRows(const IntRect& region)
{
    // Rows of a stretch: bands of short paths across wide regions are a
    // few rows high, and a segment is filed once for each stretch it
    // crosses. Regions of a few stretches are not filed, nor outlines whose
    // filing would take far more memory than their segments.
    constexpr int32_t kStretchRows = 16;
    constexpr int32_t kLeastStretches = 8;
    constexpr size_t kMostFiledPerLine = 16;
    const int32_t stretches = (region.height() + kStretchRows - 1) / kStretchRows;
    if (stretches < kLeastStretches || m_lines.size() >= UINT32_MAX)
        return;
    // A segment's stretches, from the first whose rows it may reach to the
    // last; none for segments that change no band (level, beyond the
    // region's rows, or not finite).
    const auto stretchesOf = [&](const Line& line, int32_t& first, int32_t& last) {
        if (!(line.top < line.bottom) || !(line.bottom > region.top) || !(line.top < region.bottom) ||
            !std::isfinite(line.a.x) || !std::isfinite(line.b.x))
            return false;
        first = static_cast<int32_t>(std::floor((std::max(line.top, double(region.top)) - region.top) / kStretchRows));
        last = static_cast<int32_t>(
                   std::ceil((std::min(line.bottom, double(region.bottom)) - region.top) / kStretchRows)) - 1;
        first = std::clamp(first, 0, stretches - 1);
        last = std::clamp(last, first, stretches - 1);
        return true;
    };
    std::vector<uint32_t> starts(size_t(stretches) + 1, 0);
    size_t filed = 0;
    for (const Line& line : m_lines) {
        int32_t first = 0, last = 0;
        if (!stretchesOf(line, first, last))
            continue;
        for (int32_t k = first; k <= last; ++k)
            ++starts[size_t(k) + 1];
        filed += size_t(last - first + 1);
    }
    if (filed > kMostFiledPerLine * m_lines.size() + size_t(stretches) || filed >= UINT32_MAX)
        return;
    for (size_t k = 1; k < starts.size(); ++k)
        starts[k] += starts[k - 1];
    std::vector<uint32_t> lines(filed);
    std::vector<uint32_t> firstStretch(m_lines.size(), 0);
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        int32_t first = 0, last = 0;
        if (!stretchesOf(m_lines[i], first, last))
            continue;
        firstStretch[i] = uint32_t(first);
        for (int32_t k = first; k <= last; ++k)
            lines[next[size_t(k)]++] = uint32_t(i);
    }
    m_top = region.top;
    m_stretchRows = kStretchRows;
    m_stretchStarts = std::move(starts);
    m_filed = std::move(lines);
    m_firstStretch = std::move(firstStretch);
}

void RecordedOutline::addTo(CellRaster& raster) const
{
    const Box& band = raster.band();
    // The lines go to the cells in the order they were made, each simple
    // outline's marked as such, so that the cells split as they do for
    // the outline made again for every band.
    uint32_t open = 0;
    const auto add = [&](const Line& line) {
        if (line.outline != open) {
            if (open != 0)
                raster.endSimpleOutline();
            if (line.outline != 0)
                raster.startSimpleOutline();
            open = line.outline;
        }
        raster.addLine(line.a, line.b);
    };
    if (m_stretchRows == 0) {
        for (const Line& line : m_lines) {
            if (reachesBand(line, band))
                add(line);
        }
        if (open != 0)
            raster.endSimpleOutline();
        return;
    }
    // The band's rows are whole rows of the region. A segment filed in
    // several of the band's stretches is added at the first of them.
    const int32_t stretches = int32_t(m_stretchStarts.size()) - 1;
    const int32_t first = std::clamp(int32_t(std::floor(band.top) - m_top) / m_stretchRows, 0, stretches - 1);
    const int32_t last = std::clamp(int32_t(std::ceil(band.bottom) - m_top - 1) / m_stretchRows, first, stretches - 1);
    std::vector<uint32_t> reaching;
    for (int32_t k = first; k <= last; ++k) {
        for (uint32_t at = m_stretchStarts[size_t(k)]; at < m_stretchStarts[size_t(k) + 1]; ++at) {
            const uint32_t index = m_filed[at];
            if (std::max(int32_t(m_firstStretch[index]), first) != k)
                continue;
            if (reachesBand(m_lines[index], band))
                reaching.push_back(index);
        }
    }
    // Each stretch's lines are in order already.
    if (last > first)
        std::sort(reaching.begin(), reaching.end());
    for (uint32_t index : reaching)
        add(m_lines[index]);
    if (open != 0)
        raster.endSimpleOutline();
}

} // namespace zyg
