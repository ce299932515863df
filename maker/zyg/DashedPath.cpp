#include "DashedPath.h"

#include "FarPaths.h"
#include "StrokeDashes.h"

#include <algorithm>
#include <cmath>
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

// One piece of a dash: a line or a cubic to its end; one that goes on
// after a stretch left out starts afresh at `from`.
struct Piece {
    Point c1, c2, to;
    bool cubic;
    bool moves;
    Point from;
};

class Dasher {
public:
    Dasher(const std::vector<double>& pattern, double offset, const Matrix& matrix, bool drawsCaps,
           const StrokeRange* range, PathData& out)
        : m_pattern(pattern), m_offset(offset), m_toPen(matrix.inverse()), m_toDevice(matrix), m_drawsCaps(drawsCaps),
          m_range(range), m_out(out)
    {
        for (double length : pattern)
            m_period += length;
    }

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
                walkWithin({last, last, *p, *p, false});
                last = *p++;
                break;
            case PathData::Verb::cubic:
                walkWithin({last, p[0], p[1], p[2], true});
                last = p[2];
                p += 3;
                break;
            case PathData::Verb::close:
                walkWithin({last, last, start, start, false});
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
        // drawn. (An offset that rounding puts past the last entry's end
        // lands at that end.)
        double end = 0;
        m_entry = m_pattern.size() - 1;
        m_remaining = 0;
        for (size_t i = 0; i < m_pattern.size(); ++i) {
            end += m_pattern[i];
            const bool on = i % 2 == 0;
            if (m_offset < end || (on && m_pattern[i] == 0 && m_offset == end)) {
                m_entry = i;
                m_remaining = end - m_offset;
                break;
            }
        }
        m_inDash = false;
        m_writingFirst = false;
        m_holdingFirst = false;
        m_firstBreaks = false;
        m_first.clear();
        if (on())
            startDash(at, closed);
    }

    bool on() const { return m_entry % 2 == 0; }

    // Walks the parts of the segment the range keeps, and passes over the
    // rest, whose dashes the pen cannot bring into view.
    void walkWithin(const Segment& segment)
    {
        if (!m_range) {
            walk(segment);
            return;
        }
        if (!segment.cubic) {
            LinePart part;
            if (!lineWithin(segment.p0, segment.p3, m_range->keep, part)) {
                passOver(segment);
                return;
            }
            if (part.t0 > 0)
                passOver({segment.p0, segment.p0, part.from, part.from, false});
            walk({part.from, part.from, part.to, part.to, false});
            if (part.t1 < 1)
                passOver({part.to, part.to, segment.p3, segment.p3, false});
            return;
        }
        visitCubicPieces({segment.p0, segment.p1, segment.p2, segment.p3}, m_range->keep, m_range->near,
                         [this](const CubicPiece& piece, bool within) {
                             const Segment part{piece.p0, piece.p1, piece.p2, piece.p3, true};
                             if (within)
                                 walk(part);
                             else if (!piece.hull().meets(m_range->near))
                                 passOver(part);
                             else
                                 walkWithin({piece.p0, piece.p0, piece.p3, piece.p3, false});
                         });
    }

    // The lengths along the segment's chords at their ends, from 0; returns
    // the chords' count.
    int measure(const Segment& segment, double (&lengths)[kMostChords + 1]) const
    {
        const int chords = chordsOf(segment);
        lengths[0] = 0;
        Point from = segment.p0;
        for (int k = 1; k <= chords; ++k) {
            const Point to = segment.at(double(k) / chords);
            lengths[k] = lengths[k - 1] + penLength(from, to);
            from = to;
        }
        return chords;
    }

    void nextEntry()
    {
        m_entry = (m_entry + 1) % m_pattern.size();
        m_remaining = m_pattern[m_entry];
    }

    // Goes along the segment without drawing: whole periods are skipped at
    // once, so a stretch far out of view costs the same however many dashes
    // it holds. A dash that goes on past it starts afresh at its end.
    void passOver(const Segment& segment)
    {
        double lengths[kMostChords + 1];
        const double total = lengths[measure(segment, lengths)];
        if (!(total > 0))
            return;
        m_subpathHasLength = true;
        m_direction = segment.direction(1);
        m_hasDirection = true;
        if (total < m_remaining) {
            m_remaining -= total;
        } else {
            double left = total - m_remaining;
            nextEntry();
            left = std::fmod(left, m_period);
            while (m_remaining <= left) {
                left -= m_remaining;
                nextEntry();
            }
            m_remaining -= left;
            // The dash the walk was in ended out of view.
            if (m_inDash && m_writingFirst)
                m_holdingFirst = true;
            m_writingFirst = false;
            m_inDash = on();
        }
        if (!m_inDash)
            return;
        m_dashHasLength = true;
        m_dashStart = segment.p3;
        m_moved = false;
        if (m_writingFirst) {
            m_firstBreaks = true;
            m_firstBreakAt = segment.p3;
        }
    }

    // Walks the segment's length, starting and ending dashes where the
    // pattern says.
    void walk(const Segment& segment)
    {
        // The cumulative length of the chords at their ends, and the chords'
        // count.
        double lengths[kMostChords + 1];
        const int chords = measure(segment, lengths);
        const double total = lengths[chords];
        if (total > 0) {
            m_subpathHasLength = true;
            m_direction = segment.direction(0);
            m_hasDirection = true;
        }
        // The parameter at length s along the segment.
        const auto parameterAt = [&](double s) {
            if (s >= total)
                return 1.0;
            const int k = static_cast<int>(std::upper_bound(lengths, lengths + chords + 1, s) - lengths) - 1;
            const double span = lengths[k + 1] - lengths[k];
            return (k + (span > 0 ? (s - lengths[k]) / span : 0)) / chords;
        };
        double done = 0;
        double fromT = 0;
        while (m_remaining <= total - done) {
            done += m_remaining;
            const double t = parameterAt(done);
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
            addPart(segment, fromT, 1);
        m_remaining -= total - done;
        if (total > 0)
            m_direction = segment.direction(1);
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
            add({{}, {}, segment.at(t1), false, false, {}});
            return;
        }
        const Segment part = segment.part(t0, t1);
        add({part.p1, part.p2, part.p3, true, false, {}});
    }

    void add(Piece piece)
    {
        if (m_writingFirst) {
            piece.moves = m_firstBreaks;
            piece.from = m_firstBreakAt;
            m_firstBreaks = false;
            m_first.push_back(piece);
            return;
        }
        if (piece.moves) {
            m_out.moveTo(piece.from);
            m_moved = true;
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
            if (!(closed && m_inDash)) {
                m_dashStart = m_firstStart;
                m_moved = false;
            }
            addFirst();
        } else if (m_inDash && !m_dashHasLength && !m_subpathHasLength) {
            addCapsAlone({});
        }
        m_inDash = false;
        m_holdingFirst = false;
        m_first.clear();
    }

    const std::vector<double>& m_pattern;
    double m_period = 0;
    double m_offset;
    Matrix m_toPen;
    Matrix m_toDevice;
    // Whether a dash of no length draws anything (not under butt caps).
    bool m_drawsCaps;
    // Where given, only the dashes the range keeps are drawn.
    const StrokeRange* m_range;
    PathData& m_out;
    // Where in the pattern the walk is: the entry (dashes even) and the
    // length left of it.
    size_t m_entry = 0;
    double m_remaining = 0;
    bool m_inDash = false;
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
    // Whether the next piece of the first dash goes on after a stretch left
    // out, and where.
    bool m_firstBreaks = false;
    Point m_firstBreakAt;
    // The direction of the path where the walk is, once it has one (in
    // this subpath or one before).
    Point m_direction;
    bool m_hasDirection = false;
    bool m_subpathHasLength = false;
};

} // namespace

Ref<PathData> dashedPath(const PathData& path, const StrokeStyle& style, const Matrix& matrix,
                         const StrokeRange* range)
{
    Ref<PathData> dashed = new PathData();
    double offset = 0;
    const std::vector<double> pattern = drawnPattern(style, offset);
    if (pattern.empty())
        return dashed;
    Dasher(pattern, offset, matrix, style.cap != kCapButt, range, *dashed).dash(path);
    return dashed;
}

} // namespace zyg
