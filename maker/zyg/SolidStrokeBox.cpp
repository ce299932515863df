#include "SolidStrokeBox.h"

#include <algorithm>
#include <cmath>

namespace zyg {

namespace {

// Steps of the stroker's fixed-point grid: points are rounded to it, and
// so are the pen's offsets from them.
constexpr double kGridSteps = 256;
// The stroker's tolerance: how far its outline may depart from the true
// one (cairo's default, which every context drawing strokes keeps).
constexpr double kTolerance = 0.1;
constexpr double kPi = 3.14159265358979323846;
// Radians an arc of tangents is widened by for rounding.
constexpr double kArcSlack = 1e-6;
// Pens no wider than this many device pixels each side are left to the
// stroker.
constexpr double kThinPen = 1.5 * kTolerance;
// How near a join's turn may come to where the stroker changes how it
// draws the join (miter or bevel, miter or round) and still count both
// ways.
constexpr double kTurnSlack = 1e-6;

double gridRound(double v)
{
    return std::nearbyint(v * kGridSteps) / kGridSteps;
}

double gridCeil(double v)
{
    return std::ceil(v * kGridSteps) / kGridSteps;
}

double gridFloor(double v)
{
    return std::floor(v * kGridSteps) / kGridSteps;
}

Point onGrid(Point p)
{
    return {gridRound(p.x), gridRound(p.y)};
}

bool same(Point p, Point q)
{
    return p.x == q.x && p.y == q.y;
}

// The unit vector along v; false for a vector without length.
bool unit(Point v, Point& out)
{
    const double length = std::hypot(v.x, v.y);
    if (!(length > 0) || !std::isfinite(length))
        return false;
    out = {v.x / length, v.y / length};
    return true;
}

// How far up and left of a curve the stroker's points on it may lie. It
// halves the curve until each piece is within its tolerance of a line,
// about once more each time the curve is four times larger, and each
// halving on the grid rounds down, by less than a step; the bound is twice
// the drift measured on cairo's stroker over curves from a fifth of a
// pixel to 50,000 pixels across.
double halvingDrift(Point start, Point c1, Point c2, Point end)
{
    double spread = kTolerance;
    for (Point p : {c1, c2, end})
        spread = std::max({spread, std::fabs(p.x - start.x), std::fabs(p.y - start.y)});
    return (3 + 0.6 * std::log2(spread / kTolerance)) / kGridSteps;
}

// Walks a path's drawn segments on the stroker's grid, adding to the box
// every point the outline has or may reach, worked out as the stroker
// works it out.
class OutlineWalk {
public:
    OutlineWalk(const StrokeStyle& style, const Matrix& matrix)
        : m_pen(style.penUnder(matrix)), m_cap(style.cap), m_join(style.join), m_a(matrix.a), m_d(matrix.d)
    {
        // The turn (the cosine between the device directions) from which
        // the stroker may draw round joins as miters: where the arc would
        // depart from the miter by less than its tolerance, taken from the
        // pen's half width in its own space or along either device axis,
        // whichever counts the most joins.
        const double half = 0.5 * m_pen.width;
        m_roundAsMiter = 1;
        for (double reach : {half, half * std::fabs(m_a), half * std::fabs(m_d)}) {
            const double fraction = 1 - kTolerance / reach;
            m_roundAsMiter = std::min(m_roundAsMiter, 2 * fraction * fraction - 1);
        }
    }

    void walk(const PathData& path)
    {
        const auto& points = path.points();
        size_t index = 0;
        for (PathData::Verb verb : path.verbs()) {
            switch (verb) {
            case PathData::Verb::move:
                endOpenSubpath();
                startSubpath(onGrid(points[index++]));
                break;
            case PathData::Verb::line: {
                const Point to = onGrid(points[index++]);
                line(to);
                break;
            }
            case PathData::Verb::cubic: {
                const Point c1 = onGrid(points[index]);
                const Point c2 = onGrid(points[index + 1]);
                const Point to = onGrid(points[index + 2]);
                index += 3;
                cubic(c1, c2, to);
                break;
            }
            case PathData::Verb::close:
                m_hasVerb = true;
                if (!same(m_current, m_subpathStart))
                    line(m_subpathStart);
                if (m_drawn)
                    join(m_subpathStart, m_lastDirection, m_firstDirection);
                else
                    dot();
                startSubpath(m_subpathStart);
                break;
            }
        }
        endOpenSubpath();
    }

    const Box& reach() const { return m_reach; }

private:
    void startSubpath(Point at)
    {
        m_subpathStart = m_current = at;
        m_drawn = false;
        m_hasVerb = false;
    }

    // The pen's sides where a segment leaves or reaches `at` along
    // direction.
    void sides(Point at, Point direction)
    {
        Point u;
        if (!penUnit(direction, u))
            return;
        const Point offset = penOffset({-u.y, u.x});
        add(at, offset);
        add(at, {-offset.x, -offset.y});
    }

    // A line's outline is the band between the pen's sides at its ends.
    // One without length is passed over, as the stroker does.
    void line(Point to)
    {
        m_hasVerb = true;
        const Point direction = minus(to, m_current);
        if (same(direction, Point{}))
            return;
        sides(m_current, direction);
        sides(to, direction);
        arrive(direction, direction, to);
    }

    // A curve's outline has the pen's sides at its ends, and between them
    // lies within the pen's reach of the curve's own extent, no farther
    // along an axis than its normals point that way. The tangents the
    // stroker takes at the ends point towards the first control point
    // that differs from the end.
    void cubic(Point c1, Point c2, Point to)
    {
        m_hasVerb = true;
        const Point start = !same(c1, m_current) ? minus(c1, m_current)
                            : !same(c2, m_current) ? minus(c2, m_current)
                                                   : minus(to, m_current);
        const Point end = !same(to, c2) ? minus(to, c2) : !same(to, c1) ? minus(to, c1) : minus(to, m_current);
        if (same(start, Point{}))
            return;
        sides(m_current, start);
        sides(to, end);
        Box curve = Box::none();
        curve.add(m_current);
        addCubicBounds(curve, m_current, c1, c2, to);
        // The stroker rounds the pen's offsets to the nearest step of its
        // grid, and finds the points on the curve by halving on the grid,
        // which rounds down: they lie up and to the left of the curve.
        const Point along = penTangentReach(minus(c1, m_current), minus(c2, c1), minus(to, c2));
        const double half = 0.5 * m_pen.width;
        const double reachX = gridCeil(half * std::fabs(m_a) * along.y);
        const double reachY = gridCeil(half * std::fabs(m_d) * along.x);
        const double drift = halvingDrift(m_current, c1, c2, to);
        m_reach.add(Point{gridFloor(curve.left) - drift - reachX, gridFloor(curve.top) - drift - reachY});
        m_reach.add(Point{gridCeil(curve.right) + reachX, gridCeil(curve.bottom) + reachY});
        arrive(start, end, to);
    }

    // A drawn segment leaving the current point along start and reaching
    // `to` along end: joined to the one before it.
    void arrive(Point start, Point end, Point to)
    {
        if (m_drawn)
            join(m_current, m_lastDirection, start);
        else
            m_firstDirection = start;
        m_drawn = true;
        m_lastDirection = end;
        m_current = to;
    }

    void endOpenSubpath()
    {
        if (!m_drawn) {
            if (m_hasVerb)
                dot();
            return;
        }
        cap(m_subpathStart, Point{-m_firstDirection.x, -m_firstDirection.y});
        cap(m_current, m_lastDirection);
    }

    // A subpath without length: a round cap draws a dot there.
    void dot()
    {
        if (m_cap == kCapRound)
            roundBetween(m_current, {1, 0}, {-1, 0}, true);
    }

    // The most a curve's unit tangent in the pen's space reaches along
    // each axis, from the device steps of its control polygon: the
    // tangents' directions lie within the narrowest angle holding those
    // steps' (the hodograph lies within their hull). A side of the pen
    // reaches along x as far as its tangent does along y.
    Point penTangentReach(Point first, Point second, Point third) const
    {
        double angles[3];
        int count = 0;
        for (Point step : {first, second, third}) {
            if (!same(step, Point{}))
                angles[count++] = std::atan2(step.y / m_d, step.x / m_a);
        }
        // At most three: sorted by hand (std::sort's general code also
        // makes some compilers warn about reading past so short an array).
        for (int i = 1; i < count; ++i)
            for (int j = i; j > 0 && angles[j] < angles[j - 1]; --j)
                std::swap(angles[j], angles[j - 1]);
        // The narrowest arc holding them all leaves out the widest gap
        // between neighbours.
        int after = 0;
        double widestGap = count > 0 ? angles[0] + 2 * kPi - angles[count - 1] : 0;
        for (int i = 1; i < count; ++i) {
            if (angles[i] - angles[i - 1] > widestGap) {
                widestGap = angles[i] - angles[i - 1];
                after = i;
            }
        }
        if (count == 0 || widestGap <= kPi + kArcSlack)
            return {1, 1};
        const double from = angles[after] - kArcSlack;
        const double to = angles[(after + count - 1) % count] + (after == 0 ? 0 : 2 * kPi) + kArcSlack;
        const auto holds = [&](double angle) {
            for (double turn : {-2 * kPi, 0.0, 2 * kPi}) {
                if (angle + turn >= from && angle + turn <= to)
                    return true;
            }
            return false;
        };
        const double alongX = holds(0) || holds(kPi) ? 1 : std::max(std::fabs(std::cos(from)), std::fabs(std::cos(to)));
        const double alongY =
            holds(0.5 * kPi) || holds(-0.5 * kPi) ? 1 : std::max(std::fabs(std::sin(from)), std::fabs(std::sin(to)));
        return {alongX, alongY};
    }

    // A device direction as a unit vector in the pen's space.
    bool penUnit(Point direction, Point& out) const { return unit({direction.x / m_a, direction.y / m_d}, out); }
    // A pen-space unit vector times half the pen, in device space and
    // rounded to the grid as the stroker rounds its offsets.
    Point penOffset(Point v) const
    {
        const double half = 0.5 * m_pen.width;
        return onGrid({m_a * half * v.x, m_d * half * v.y});
    }
    void add(Point at, Point offset) { m_reach.add(Point{at.x + offset.x, at.y + offset.y}); }

    // The pen's edge where it points along the axes between the pen-space
    // unit vectors from and to, turning the shorter way (all the way round
    // for a full circle): the stroker's pen has corners near there, not
    // always on the axes.
    void roundBetween(Point at, Point from, Point to, bool fullCircle)
    {
        const double turn = from.x * to.y - from.y * to.x;
        for (Point axis : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
            const bool within = fullCircle || ((from.x * axis.y - from.y * axis.x) * turn >= 0 &&
                                               (axis.x * to.y - axis.y * to.x) * turn >= 0 &&
                                               axis.x * (from.x + to.x) + axis.y * (from.y + to.y) >= 0);
            if (within)
                add(at, penOffset(axis));
        }
    }

    // A cap at the end of an open subpath, pointing outwards.
    void cap(Point at, Point outwards)
    {
        Point u;
        if (!penUnit(outwards, u))
            return;
        if (m_cap == kCapSquare) {
            // The pen's sides at the end, moved on half the pen.
            const Point ahead = penOffset(u);
            const Point side = penOffset({-u.y, u.x});
            add(at, {side.x + ahead.x, side.y + ahead.y});
            add(at, {ahead.x - side.x, ahead.y - side.y});
        } else if (m_cap == kCapRound) {
            // The half of the pen ahead of the end.
            roundBetween(at, {-u.y, u.x}, u, false);
            roundBetween(at, u, {u.y, -u.x}, false);
        }
    }

    // Where a segment arriving along in leaves along out: a miter's tip
    // where the stroker draws one (it compares the turn in device space),
    // a round join's arc on the outer side; a bevel adds nothing to the
    // pen's sides.
    void join(Point at, Point in, Point out)
    {
        Point u1, u2, d1, d2;
        if (m_join == kJoinBevel || !penUnit(in, u1) || !penUnit(out, u2) || !unit(in, d1) || !unit(out, d2))
            return;
        const double cross = u1.x * u2.y - u1.y * u2.x;
        // The outer side is the one the path turns away from; a straight
        // join or one turning straight back has no outer side, and both
        // count.
        const bool left = cross <= 0;
        const bool right = cross >= 0;
        const double turn = d1.x * d2.x + d1.y * d2.y;
        if (m_join == kJoinRound) {
            // The stroker draws a round join that turns little enough as a
            // miter; either may reach farther.
            if (left)
                roundBetween(at, {-u1.y, u1.x}, {-u2.y, u2.x}, turn < 0 && cross == 0);
            if (right)
                roundBetween(at, {u1.y, -u1.x}, {u2.y, -u2.x}, turn < 0 && cross == 0);
            if (turn < m_roundAsMiter - kTurnSlack)
                return;
        }
        const double limit = m_pen.miterLimit * m_pen.miterLimit;
        if (!(2 <= limit * (1 + turn) * (1 + kTurnSlack)))
            return;
        // The pen's outer edges, through the sides at the corner and along
        // the device directions, meet at the tip; the stroker rounds it to
        // the grid.
        const auto tip = [&](Point first, Point second) {
            const Point from = penOffset(first);
            const Point to = penOffset(second);
            const double across = d1.x * d2.y - d1.y * d2.x;
            if (std::fabs(across) < 1e-12)
                return;
            const double along = ((to.x - from.x) * d2.y - (to.y - from.y) * d2.x) / across;
            add(at, onGrid({from.x + along * d1.x, from.y + along * d1.y}));
        };
        if (left)
            tip({-u1.y, u1.x}, {-u2.y, u2.x});
        if (right)
            tip({u1.y, -u1.x}, {u2.y, -u2.x});
    }

    const Pen m_pen;
    const int32_t m_cap;
    const int32_t m_join;
    const double m_a;
    const double m_d;
    double m_roundAsMiter;
    Box m_reach = Box::none();
    Point m_subpathStart;
    Point m_current;
    Point m_firstDirection;
    Point m_lastDirection;
    bool m_drawn = false;
    bool m_hasVerb = false;
};

// A device coordinate in the pen's space as the rasteriser takes it there:
// it inverts a matrix that keeps the axes into a scale and a shift of its
// own, applied only where they change something.
double inPenSpace(double value, double scale, double shift)
{
    double inverseScale = 1;
    double inverseShift = -shift;
    if (scale != 1) {
        inverseScale = 1 / scale;
        inverseShift *= inverseScale;
    }
    double pen = scale != 1 ? value * inverseScale : value;
    if (inverseShift != 0)
        pen += inverseShift;
    return pen;
}

// The rasteriser reports its measure in the pen's space and the caller
// maps it back with the matrix: the device box makes that trip here,
// rounded at each step as there (a pen that keeps the axes maps just the
// box's two corners).
Box throughPenSpace(const Box& box, const Matrix& matrix)
{
    Box back = Box::none();
    for (Point corner : {Point{box.left, box.top}, Point{box.right, box.bottom}})
        back.add(matrix.apply({inPenSpace(corner.x, matrix.a, matrix.e), inPenSpace(corner.y, matrix.d, matrix.f)}));
    return back;
}

} // namespace

bool solidStrokeBox(const PathData& path, const StrokeStyle& style, const Matrix& matrix, Box& box)
{
    if (matrix.b != 0 || matrix.c != 0 || !style.drawsUnder(matrix) || path.isUnusable())
        return false;
    if (style.cap != kCapButt && style.cap != kCapRound && style.cap != kCapSquare)
        return false;
    if (style.join != kJoinMiter && style.join != kJoinRound && style.join != kJoinBevel)
        return false;
    // A pen within the tolerance of a point the stroker may draw as none.
    const double half = 0.5 * style.penUnder(matrix).width;
    if (!(half * std::min(std::fabs(matrix.a), std::fabs(matrix.d)) > kThinPen))
        return false;
    OutlineWalk walk(style, matrix);
    walk.walk(path);
    box = walk.reach().hasPoints() ? throughPenSpace(walk.reach(), matrix) : Box::none();
    return true;
}

} // namespace zyg
