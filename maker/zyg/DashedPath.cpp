#include "DashedPath.h"

#include "FarPaths.h"
#include "StrokeDashes.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace zyg {

namespace {

// How far a measured curve may stray from its chords, in device pixels,
// and the most chords one curve is measured by.
constexpr double kMeasureFlatness = 0.1;
constexpr int kMostChords = 64;

Point lerp(Point a, Point b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A line or a cubic, in device coordinates.
struct Segment {
    Point p0, p1, p2, p3;
    bool cubic;

    // The part of a cubic from t0 to t1 (0 <= t0 < t1 <= 1).
    Segment part(double t0, double t1) const
    {
        Segment piece = *this;
        if (t1 < 1)
            piece = piece.before(t1);
        if (t0 > 0)
            piece = piece.after(t0 / t1);
        return piece;
    }
    Point at(double t) const
    {
        if (!cubic)
            return t >= 1 ? p3 : lerp(p0, p3, t);
        if (t >= 1)
            return p3;
        return before(t).p3;
    }
    // The direction the segment runs in at t (not normalised); zero where
    // it has none.
    Point direction(double t) const
    {
        if (!cubic)
            return {p3.x - p0.x, p3.y - p0.y};
        const Point a = lerp(p0, p1, t), b = lerp(p1, p2, t), c = lerp(p2, p3, t);
        const Point ab = lerp(a, b, t), bc = lerp(b, c, t);
        Point tangent = {bc.x - ab.x, bc.y - ab.y};
        // At an end whose control point coincides with it, the chord.
        if (tangent.x == 0 && tangent.y == 0)
            tangent = {p3.x - p0.x, p3.y - p0.y};
        return tangent;
    }

private:
    Segment before(double t) const
    {
        const Point a = lerp(p0, p1, t), b = lerp(p1, p2, t), c = lerp(p2, p3, t);
        const Point ab = lerp(a, b, t), bc = lerp(b, c, t);
        return {p0, a, ab, lerp(ab, bc, t), true};
    }
    Segment after(double t) const
    {
        const Point a = lerp(p0, p1, t), b = lerp(p1, p2, t), c = lerp(p2, p3, t);
        const Point ab = lerp(a, b, t), bc = lerp(b, c, t);
        return {lerp(ab, bc, t), bc, c, p3, true};
    }
};

// One piece of a dash: a line or a cubic to its end.
struct Piece {
    Point c1, c2, to;
    bool cubic;
};

// Stops counting a walk that would take more segments than any may.
struct TooManySegments {};

// How far within a view a curve's pieces must reach to be walked: a curve
// crossing the view's edge is halved until the pieces across it are this
// small, and those that reach no farther in are left out, lying as they do
// beyond the pen's reach of the pixels drawn (a view holds a pixel more).
constexpr double kViewEdge = 1.0 / 16;

// The cumulative lengths of a segment's chords at their ends, in the pen's
// space and in device pixels, and the chords' count. Within a chord,
// length follows its parameter.
struct Measure {
    double lengths[kMostChords + 1];
    double pixels[kMostChords + 1];
    int chords;

    double total() const { return lengths[chords]; }
    // The parameter at length s along the segment.
    double parameterAt(double s) const
    {
        if (s >= total())
            return 1.0;
        const int k = static_cast<int>(std::upper_bound(lengths, lengths + chords + 1, s) - lengths) - 1;
        const double span = lengths[k + 1] - lengths[k];
        return (k + (span > 0 ? (s - lengths[k]) / span : 0)) / chords;
    }
    // The length along the segment at parameter t, of the pen's space or
    // of device pixels.
    static double at(const double* cumulative, int chords, double t)
    {
        if (!(t < 1))
            return cumulative[chords];
        const double scaled = std::max(0.0, t) * chords;
        const int k = std::min(chords - 1, static_cast<int>(scaled));
        return cumulative[k] + (scaled - k) * (cumulative[k + 1] - cumulative[k]);
    }
    double lengthAt(double t) const { return at(lengths, chords, t); }
    double pixelsAt(double t) const { return at(pixels, chords, t); }
};

class Dasher {
public:
    // Walks the dashes into out: all of them or, with a view, those along
    // the stretches of path that reach it. Without out, only counts the
    // segments the walk takes, a stretch at a time, drawing nothing, and
    // stops (TooManySegments) past the most any walk may take.
    Dasher(const std::vector<double>& pattern, double offset, const Matrix& matrix, bool drawsCaps, PathData* out,
           const Box* view)
        : m_pattern(pattern), m_ends(pattern.size()), m_offset(offset), m_toPen(matrix.inverse()),
          m_toDevice(matrix), m_drawsCaps(drawsCaps && out), m_counting(!out), m_out(out ? *out : m_nothing),
          m_view(view)
    {
        std::partial_sum(pattern.begin(), pattern.end(), m_ends.begin());
    }

    // The segments counted, and the device length and count of the
    // stretches of path walked in view.
    double walked() const { return m_walked; }
    double viewLength() const { return m_viewLength; }
    double stretches() const { return m_stretches; }

    void dash(const PathData& path)
    {
        const Point* p = path.points().data();
        const auto& verbs = path.verbs();
        Point start, last;
        bool open = false;
        for (size_t i = 0; i < verbs.size(); ++i) {
            const PathData::Verb verb = verbs[i];
            if (verb == PathData::Verb::move) {
                if (open)
                    endSubpath(false);
                open = false;
                start = last = *p++;
                continue;
            }
            if (!open) {
                startSubpath(last, closes(verbs, i));
                open = true;
            }
            switch (verb) {
            case PathData::Verb::line:
                walk({last, last, *p, *p, false});
                last = *p++;
                break;
            case PathData::Verb::cubic:
                walk({last, p[0], p[1], p[2], true});
                last = p[2];
                p += 3;
                break;
            case PathData::Verb::close:
                walk({last, last, start, start, false});
                last = start;
                endSubpath(true);
                open = false;
                break;
            case PathData::Verb::move:
                break;
            }
        }
        if (open)
            endSubpath(false);
    }

private:
    // Whether the subpath whose first drawing verb is verbs[i] ends with a
    // close.
    static bool closes(const PathData::Verbs& verbs, size_t i)
    {
        for (; i < verbs.size() && verbs[i] != PathData::Verb::move; ++i) {
            if (verbs[i] == PathData::Verb::close)
                return true;
        }
        return false;
    }

    double penLength(Point a, Point b) const
    {
        const Point v = m_toPen.applyToVector({b.x - a.x, b.y - a.y});
        return std::hypot(v.x, v.y);
    }

    void startSubpath(Point at, bool closed)
    {
        m_subpathHasLength = false;
        // The pattern from its offset; a dash of no length right there is
        // drawn.
        moveInPattern(m_offset, true);
        m_inDash = false;
        m_lifted = false;
        m_writingFirst = false;
        m_holdingFirst = false;
        m_first.clear();
        if (on())
            startDash(at, closed);
    }

    bool on() const { return m_entry % 2 == 0; }

    // Goes to the entry in progress at position (from 0 to the period): the
    // first that ends past it, or, where asked, a dash of no length ending
    // right there before it. (A position that rounding puts past the last
    // entry's end lands at that end.)
    void moveInPattern(double position, bool dotsThere)
    {
        const auto past = std::upper_bound(m_ends.begin(), m_ends.end(), position);
        m_entry = past == m_ends.end() ? m_ends.size() - 1 : size_t(past - m_ends.begin());
        if (dotsThere) {
            // Entries ending right there: after the first, all of no
            // length, so a dash among them is one of the first three.
            for (size_t i = size_t(std::lower_bound(m_ends.begin(), m_ends.end(), position) - m_ends.begin());
                 i < m_entry && i < m_ends.size(); ++i) {
                if (i % 2 == 0 && m_pattern[i] == 0) {
                    m_entry = i;
                    break;
                }
            }
        }
        m_remaining = std::max(0.0, m_ends[m_entry] - position);
    }

    // Walks the segment's length, starting and ending dashes where the
    // pattern says; with a view, only the stretches that reach it, the
    // pattern moved on past the others by their length.
    void walk(const Segment& segment)
    {
        Measure measure;
        measureOf(segment, measure);
        const double total = measure.total();
        if (total > 0) {
            m_subpathHasLength = true;
            m_direction = segment.direction(0);
            m_hasDirection = true;
        }
        if (!m_view)
            walkStretch(segment, measure, 0, total);
        else if (!segment.cubic)
            walkLineInView(segment, total);
        else
            walkCurveInView(segment, measure);
        if (total > 0)
            m_direction = segment.direction(1);
    }

    void measureOf(const Segment& segment, Measure& measure) const
    {
        const int chords = chordsOf(segment);
        measure.chords = chords;
        measure.lengths[0] = 0;
        measure.pixels[0] = 0;
        Point from = segment.p0;
        for (int k = 1; k <= chords; ++k) {
            const Point to = segment.at(double(k) / chords);
            measure.lengths[k] = measure.lengths[k - 1] + penLength(from, to);
            measure.pixels[k] = measure.pixels[k - 1] + std::hypot(to.x - from.x, to.y - from.y);
            from = to;
        }
    }

    // A line's part in view, cut exactly on the view's edges, is walked as
    // a line of its own: however far its ends lie, the dashes in view are
    // placed from points in view.
    void walkLineInView(const Segment& segment, double total)
    {
        LinePart part;
        if (!lineWithin(segment.p0, segment.p3, *m_view, part)) {
            passOver(total);
            return;
        }
        const Segment inView{part.from, part.from, part.to, part.to, false};
        Measure measure;
        measureOf(inView, measure);
        passOver(part.t0 > 0 ? penLength(segment.p0, part.from) : 0);
        walkInView(inView, measure, 0, measure.total(), measure.pixels[1]);
        passOver(part.t1 < 1 ? penLength(part.to, segment.p3) : 0);
    }

    // A curve's stretches in view, in length along the whole curve as the
    // walk measures it, so that the view changes which dashes are made and
    // not where they lie: the pieces it is halved into that lie in view,
    // those following one another gathered into one stretch.
    void walkCurveInView(const Segment& segment, const Measure& measure)
    {
        const double total = measure.total();
        const CubicPiece cubic{segment.p0, segment.p1, segment.p2, segment.p3};
        const Box hull = cubic.hull();
        if (!hull.meets(*m_view)) {
            passOver(total);
            return;
        }
        if (hull.isWithin(*m_view)) {
            walkInView(segment, measure, 0, total, measure.pixels[measure.chords]);
            return;
        }
        const Box inner = m_view->grownBy(-kViewEdge, -kViewEdge);
        double done = 0;
        bool gathering = false;
        double start = 0, end = 0, t0 = 0, t1 = 0;
        const auto walkGathered = [&] {
            passOver(start - done);
            walkInView(segment, measure, start, end, measure.pixelsAt(t1) - measure.pixelsAt(t0));
            done = end;
            gathering = false;
        };
        visitCubicPieces(cubic, *m_view, inner, [&](const CubicPiece& piece, bool within) {
            double from = piece.t0, to = piece.t1;
            if (!within) {
                // Out of view, or halved as far as it goes: its chord's part
                // in view stands for it.
                LinePart part;
                if (!piece.hull().meets(inner) || !lineWithin(piece.p0, piece.p3, *m_view, part))
                    return;
                from = piece.t0 + (piece.t1 - piece.t0) * part.t0;
                to = piece.t0 + (piece.t1 - piece.t0) * part.t1;
            }
            const double startsAt = measure.lengthAt(from);
            if (gathering && startsAt != end)
                walkGathered();
            if (!gathering) {
                start = startsAt;
                t0 = from;
                gathering = true;
            }
            end = measure.lengthAt(to);
            t1 = to;
        });
        if (gathering)
            walkGathered();
        passOver(total - done);
    }

    // Walks a stretch in view, of the pixels given.
    void walkInView(const Segment& segment, const Measure& measure, double start, double end, double pixels)
    {
        walkStretch(segment, measure, start, end);
        m_viewLength += pixels;
        m_stretches += 1;
    }

    // Walks the segment from length start to end.
    void walkStretch(const Segment& segment, const Measure& measure, double start, double end)
    {
        if (m_counting) {
            countStretch(end - start);
            return;
        }
        const double total = measure.total();
        double done = start;
        double fromT = measure.parameterAt(start);
        // A dash that went on out of view goes on from here.
        if (m_inDash && m_lifted) {
            m_dashStart = segment.at(fromT);
            m_moved = false;
            m_lifted = false;
        }
        while (m_remaining <= end - done) {
            done += m_remaining;
            const double t = measure.parameterAt(done);
            if (m_inDash) {
                if (total > 0)
                    addPart(segment, fromT, t);
                endDash(segment, t);
            }
            m_entry = (m_entry + 1) % m_pattern.size();
            m_remaining = m_pattern[m_entry];
            if (on()) {
                startDash(segment.at(t), false);
                fromT = t;
            }
        }
        if (m_inDash && total > 0)
            addPart(segment, fromT, measure.parameterAt(end));
        m_remaining -= end - done;
    }

    // Counts the segments a walk of the length takes from where the
    // pattern stands, one for every entry's end it passes, and moves the
    // pattern on by it.
    void countStretch(double length)
    {
        const double position = m_ends[m_entry] - m_remaining;
        m_walked += entryEndsWithin(m_ends, position, length);
        if (m_walked > mostDashSegments())
            throw TooManySegments();
        moveInPattern(std::fmod(position + length, m_ends.back()), false);
    }

    // Moves the pattern on by a length of path out of view: a dash in
    // progress leaves what it drew so far as a subpath of its own, and one
    // on where the walk comes back into view goes on from there.
    void passOver(double length)
    {
        if (!(length > 0))
            return;
        if (m_inDash) {
            if (m_writingFirst) {
                m_writingFirst = false;
                m_holdingFirst = m_dashHasLength;
            }
            m_lifted = true;
        }
        if (m_remaining > length) {
            m_remaining -= length;
            return;
        }
        const double position = m_ends[m_entry] - m_remaining + length;
        moveInPattern(std::fmod(position, m_ends.back()), false);
        m_inDash = on();
        m_lifted = m_inDash;
        m_dashHasLength = true;
    }

    int chordsOf(const Segment& segment) const
    {
        if (!segment.cubic)
            return 1;
        const double ddx = std::max(std::fabs(segment.p0.x - 2 * segment.p1.x + segment.p2.x),
                                    std::fabs(segment.p1.x - 2 * segment.p2.x + segment.p3.x));
        const double ddy = std::max(std::fabs(segment.p0.y - 2 * segment.p1.y + segment.p2.y),
                                    std::fabs(segment.p1.y - 2 * segment.p2.y + segment.p3.y));
        // Evenly cut into n chords, a cubic strays at most 3/4 of its
        // largest second difference over n squared.
        const double squared = 0.75 * std::sqrt(ddx * ddx + ddy * ddy) / kMeasureFlatness;
        if (!(squared > 1))
            return 1;
        return static_cast<int>(std::min<double>(kMostChords, std::ceil(std::sqrt(squared))));
    }

    // Adds the segment from t0 to t1 to the dash being drawn.
    void addPart(const Segment& segment, double t0, double t1)
    {
        if (!(t1 > t0))
            return;
        m_dashHasLength = true;
        if (!segment.cubic) {
            add({{}, {}, segment.at(t1), false});
            return;
        }
        const Segment part = segment.part(t0, t1);
        add({part.p1, part.p2, part.p3, true});
    }

    void add(const Piece& piece)
    {
        if (m_writingFirst) {
            m_first.push_back(piece);
            return;
        }
        moveToDash();
        if (piece.cubic)
            m_out.curveTo(piece.c1, piece.c2, piece.to);
        else
            m_out.lineTo(piece.to);
    }

    // The first dash of a closed subpath, begun at its start, is held back
    // until the subpath ends: a dash still on there goes on into it. A
    // dash's subpath starts with what it draws: a dash that draws nothing
    // leaves no move behind.
    void startDash(Point at, bool holdBack)
    {
        m_inDash = true;
        m_dashHasLength = false;
        m_dashStart = at;
        m_writingFirst = holdBack;
        m_moved = false;
        if (holdBack)
            m_firstStart = at;
    }

    void moveToDash()
    {
        if (!m_moved)
            m_out.moveTo(m_dashStart);
        m_moved = true;
    }

    void endDash(const Segment& segment, double t)
    {
        m_inDash = false;
        if (m_writingFirst) {
            m_writingFirst = false;
            m_holdingFirst = m_dashHasLength;
            if (!m_dashHasLength)
                addCapsAlone(segment.direction(t));
        } else if (!m_dashHasLength) {
            addCapsAlone(segment.direction(t));
        }
    }

    // A dash without length: a segment along direction far shorter than a
    // pixel, whose two caps make the dash's dot or square.
    void addCapsAlone(Point direction)
    {
        if (!m_drawsCaps)
            return;
        if (!(direction.x != 0 || direction.y != 0) || !std::isfinite(direction.x) || !std::isfinite(direction.y))
            direction = m_hasDirection ? m_direction : m_toDevice.applyToVector({1, 0});
        const double length = std::hypot(direction.x, direction.y);
        if (!(length > 0) || !std::isfinite(length))
            return;
        const double tiny = std::ldexp(std::max({1.0, std::fabs(m_dashStart.x), std::fabs(m_dashStart.y)}), -36);
        moveToDash();
        m_out.lineTo({m_dashStart.x + direction.x / length * tiny, m_dashStart.y + direction.y / length * tiny});
    }

    void addFirst()
    {
        for (const Piece& piece : m_first)
            add(piece);
    }

    // A dash that starts right where a subpath with length ends has no
    // length and draws nothing; a subpath without length draws its caps
    // where the pattern is on at its start.
    void endSubpath(bool closed)
    {
        if (m_inDash && m_writingFirst) {
            // Never ended: one dash all the way round, or a subpath without
            // length.
            m_writingFirst = false;
            if (m_subpathHasLength) {
                addFirst();
                m_out.closePath();
            } else {
                addCapsAlone({});
            }
        } else if (m_holdingFirst) {
            if (!(closed && m_inDash && !m_lifted)) {
                m_dashStart = m_firstStart;
                m_moved = false;
            }
            addFirst();
        } else if (m_inDash && !m_dashHasLength && !m_subpathHasLength) {
            addCapsAlone({});
        }
        m_inDash = false;
        m_lifted = false;
        m_holdingFirst = false;
        m_first.clear();
    }

    const std::vector<double>& m_pattern;
    // Where each entry ends, from the pattern's start.
    std::vector<double> m_ends;
    double m_offset;
    Matrix m_toPen;
    Matrix m_toDevice;
    // Whether a dash of no length draws anything (not under butt caps).
    bool m_drawsCaps;
    bool m_counting;
    // What a count writes into: at most the close of a subpath without
    // current point, which adds nothing.
    PathData m_nothing;
    PathData& m_out;
    const Box* m_view;
    double m_walked = 0;
    double m_viewLength = 0;
    double m_stretches = 0;
    // Where in the pattern the walk is: the entry (dashes even) and the
    // length left of it.
    size_t m_entry = 0;
    double m_remaining = 0;
    bool m_inDash = false;
    // Whether the dash in progress went on out of view.
    bool m_lifted = false;
    bool m_dashHasLength = false;
    Point m_dashStart;
    // Whether the dash's subpath has started in the path.
    bool m_moved = false;
    // The held-back first dash: being written, or ended and held, and where
    // it starts.
    bool m_writingFirst = false;
    bool m_holdingFirst = false;
    Point m_firstStart;
    std::vector<Piece> m_first;
    // The direction of the path where the walk is, once it has one (in
    // this subpath or one before).
    Point m_direction;
    bool m_hasDirection = false;
    bool m_subpathHasLength = false;
};

} // namespace

Ref<PathData> dashedPath(const PathData& path, const StrokeStyle& style, const Matrix& matrix, const Box* view)
{
    Ref<PathData> dashed = new PathData();
    double offset = 0;
    const std::vector<double> pattern = drawnPattern(style, offset);
    if (pattern.empty())
        return dashed;
    Dasher(pattern, offset, matrix, style.cap != kCapButt, dashed.get(), view).dash(path);
    return dashed;
}

Ref<PathData> dashedPathWithin(const PathData& path, const StrokeStyle& style, const Matrix& matrix, const Box& view,
                               double* walked)
{
    Ref<PathData> dashed = new PathData();
    double offset = 0;
    const std::vector<double> pattern = drawnPattern(style, offset);
    if (pattern.empty())
        return dashed;
    // Counted first, stretch by stretch, so that dashes past the work
    // allowed cost no more than finding where the path is in view.
    const bool drawsCaps = style.cap != kCapButt;
    Dasher count(pattern, offset, matrix, drawsCaps, nullptr, &view);
    bool counted = true;
    try {
        count.dash(path);
    } catch (const TooManySegments&) {
        counted = false;
    }
    if (walked)
        *walked = count.walked();
    if (!counted || !dashWorkAllowed(count.walked(), count.viewLength(), count.stretches()))
        return nullptr;
    Dasher(pattern, offset, matrix, drawsCaps, dashed.get(), &view).dash(path);
    return dashed;
}

} // namespace zyg
