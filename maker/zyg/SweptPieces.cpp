#include "SweptPieces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace zyg {

namespace {

// Runs held at once: sets of ways a piece's shape may sit in, the least
// lately used giving way. A zigzag keeps four shapes going (two segments,
// two joins); a path that never repeats passes through.
constexpr size_t kSets = 16;
constexpr size_t kWays = 4;
// A shape's corners are compared in units of 1/1024 pixel, relative to
// its first: two pieces alike to that are the same shape.
constexpr double kKeyUnits = 1024;
// The farthest a shape's corners may lie from its first for it to be
// compared; larger ones, and pieces beyond any number, are handed on.
constexpr double kMostExtent = 1e6;
// A piece this close to the run's last adds nothing; one this far off the
// run's line starts another run.
constexpr double kSamePlace = 1.0 / 4096;
constexpr double kOffLine = 1.0 / 1024;
// A notch no deeper than this is left filled: along the run's edge, where
// one comes for each step along the line, that adds at most half this
// depth to a pixel's coverage (4 of 255), less than the cells add where
// two pieces' edges cross one cell.
constexpr double kShallowestNotch = 1.0 / 32;

} // namespace

struct SweptPieces::Run {
    // Corners; 0 for no run.
    size_t count = 0;
    uint32_t lastUse = 0;
    uint64_t hash = 0;
    std::vector<int32_t> key;
    // The first piece as it came, from the corner its key starts at; its
    // corners relative to that one; and, until the run is long enough to
    // be swept, the pieces after it as they came.
    std::vector<Point> points;
    Point* first() { return points.data(); }
    const Point* first() const { return points.data(); }
    Point* shape() { return points.data() + count; }
    const Point* shape() const { return points.data() + count; }
    Point* held(size_t piece) { return points.data() + (piece + 2) * count; }
    // How many pieces the run holds, the distance along the run's line of
    // each held one and of the last from the first, and the line (a unit
    // direction, once a piece came elsewhere than the first).
    size_t pieces = 0;
    double heldAt[kLeastRun];
    double last = 0;
    bool hasLine = false;
    Point along;
    // Along the line: whether each edge of the shape faces ahead (its
    // outer side towards along), and the corners where the outline turns
    // from facing back to facing ahead (bottom) and from ahead to back
    // (top).
    std::vector<char> ahead;
    size_t top = 0, bottom = 0;
};

SweptPieces::SweptPieces(Output& output)
    : m_output(output), m_runs(kSets * kWays), m_piece(kMostCorners), m_units(2 * kMostCorners),
      m_key(2 * kMostCorners)
{
    for (std::vector<Point>* corners : {&m_notches[0], &m_notches[1], &m_aheadSide, &m_backSide})
        corners->reserve(2 * kMostCorners + 1);
}

SweptPieces::~SweptPieces() = default;

void SweptPieces::add(const Point* corners, size_t count)
{
    if (count < 3 || count > kMostCorners) {
        m_output.polygon(corners, count, false);
        return;
    }
    double area = 0;
    for (size_t i = 0; i < count; ++i)
        area += cross(corners[i], corners[i + 1 == count ? 0 : i + 1]);
    if (area == 0)
        return;
    // Turned the way of positive area; only convex pieces are gathered.
    Point* piece = m_piece.data();
    for (size_t i = 0; i < count; ++i)
        piece[i] = area > 0 ? corners[i] : corners[count - 1 - i];
    const auto next = [count](size_t i) { return i + 1 == count ? 0 : i + 1; };
    bool gathers = std::isfinite(area);
    int64_t* units = m_units.data();
    for (size_t i = 0; i < count && gathers; ++i) {
        const Point from = minus(piece[i], piece[0]);
        const Point edge = minus(piece[next(i)], piece[i]);
        const Point after = minus(piece[next(next(i))], piece[next(i)]);
        gathers = std::fabs(from.x) <= kMostExtent && std::fabs(from.y) <= kMostExtent && cross(edge, after) >= 0;
        // (Only a corner within reach has units: one beyond would not fit.)
        if (gathers) {
            units[2 * i] = int64_t(std::floor(from.x * kKeyUnits + 0.5));
            units[2 * i + 1] = int64_t(std::floor(from.y * kKeyUnits + 0.5));
        }
    }
    if (!gathers) {
        m_output.polygon(piece, count, false);
        return;
    }
    // The key starts at the corner lowest in x, then in y, so that a piece
    // given from another corner (a segment stroked back) matches, and is
    // measured from there.
    size_t start = 0;
    for (size_t i = 1; i < count; ++i) {
        const int64_t* at = units + 2 * i;
        const int64_t* lowest = units + 2 * start;
        if (at[0] < lowest[0] || (at[0] == lowest[0] && at[1] < lowest[1]))
            start = i;
    }
    std::rotate(piece, piece + start, piece + count);
    int32_t* key = m_key.data();
    uint64_t hash = count;
    for (size_t i = 0; i < count; ++i) {
        const Point from = minus(piece[i], piece[0]);
        key[2 * i] = int32_t(std::floor(from.x * kKeyUnits + 0.5));
        key[2 * i + 1] = int32_t(std::floor(from.y * kKeyUnits + 0.5));
        for (int part = 0; part < 2; ++part) {
            hash = (hash ^ uint32_t(key[2 * i + part])) * 0x9E3779B97F4A7C15u;
            hash ^= hash >> 29;
        }
    }
    Run* set = &m_runs[(hash >> 32) % kSets * kWays];
    Run* slot = nullptr;
    for (size_t way = 0; way < kWays; ++way) {
        Run& run = set[way];
        if (run.count == count && run.hash == hash && std::equal(key, key + 2 * count, run.key.begin())) {
            slot = &run;
            break;
        }
    }
    ++m_clock;
    if (slot && extend(*slot, piece)) {
        slot->lastUse = m_clock;
        return;
    }
    if (!slot) {
        slot = set;
        for (size_t way = 1; way < kWays && slot->count != 0; ++way) {
            if (set[way].count == 0 || set[way].lastUse < slot->lastUse)
                slot = &set[way];
        }
    }
    flush(*slot);
    Run& run = *slot;
    try {
        run.key.assign(key, key + 2 * count);
        run.points.resize(count * (kLeastRun + 1));
        run.ahead.resize(count);
    } catch (const std::bad_alloc&) {
        m_output.polygon(piece, count, false);
        return;
    }
    run.count = count;
    run.hash = hash;
    run.lastUse = m_clock;
    for (size_t i = 0; i < count; ++i) {
        run.first()[i] = piece[i];
        run.shape()[i] = minus(piece[i], piece[0]);
    }
    run.pieces = 1;
    run.heldAt[0] = 0;
    run.last = 0;
    run.hasLine = false;
}

bool SweptPieces::extend(Run& run, const Point* piece)
{
    const Point moved = minus(piece[0], run.first()[0]);
    double at = 0;
    if (!run.hasLine) {
        const double length = hypotenuse(moved.x, moved.y);
        if (length > kSamePlace) {
            run.along = scaled(moved, 1 / length);
            if (!findSides(run))
                return false;
            run.hasLine = true;
            at = length;
        }
    } else {
        at = dot(moved, run.along);
        if (!(std::fabs(cross(run.along, moved)) <= kOffLine) || !(at > run.last - kSamePlace))
            return false;
        // A piece where the last lies covers nothing more.
        if (at - run.last <= kSamePlace)
            at = run.last;
    }
    const bool swept = run.pieces >= kLeastRun;
    if (at > run.last && !notches(run, run.last, at, swept))
        return false;
    if (!swept) {
        std::copy(piece, piece + run.count, run.held(run.pieces - 1));
        run.heldAt[run.pieces] = at;
        // Long enough: the notches between the pieces so far go now, and
        // the region they sweep once the run ends.
        if (run.pieces + 1 == kLeastRun) {
            for (size_t i = 1; i < kLeastRun; ++i) {
                if (run.heldAt[i] > run.heldAt[i - 1])
                    notches(run, run.heldAt[i - 1], run.heldAt[i], true);
            }
        }
    }
    run.last = at;
    ++run.pieces;
    return true;
}

bool SweptPieces::findSides(Run& run)
{
    const size_t count = run.count;
    const Point* shape = run.shape();
    for (size_t i = 0; i < count; ++i)
        run.ahead[i] = cross(run.along, minus(shape[i + 1 == count ? 0 : i + 1], shape[i])) > 0;
    size_t tops = 0, bottoms = 0;
    for (size_t i = 0; i < count; ++i) {
        const bool before = run.ahead[i == 0 ? count - 1 : i - 1];
        if (before && !run.ahead[i]) {
            run.top = i;
            ++tops;
        } else if (!before && run.ahead[i]) {
            run.bottom = i;
            ++bottoms;
        }
    }
    return tops == 1 && bottoms == 1;
}

bool SweptPieces::notches(const Run& run, double from, double to, bool handOn)
{
    const double gap = to - from;
    if (!notch(run, true, gap, m_notches[0]) || !notch(run, false, gap, m_notches[1]))
        return false;
    if (!handOn)
        return true;
    const Point origin = plus(run.first()[0], scaled(run.along, from));
    for (std::vector<Point>& corners : m_notches) {
        for (Point& corner : corners)
            corner = plus(corner, origin);
        if (corners.size() >= 3)
            m_output.polygon(corners.data(), corners.size(), true);
    }
    return true;
}

// Where the two pieces part at the top, the first piece's side facing
// ahead (its edges before the top corner, walked back from it) lies left
// of the second's side facing back (the first's edges after the top
// corner, moved by gap): at each depth below the top the notch spans from
// the one to the other while the piece is narrower than gap. The two sides
// are walked down corner by corner to the depth where the width reaches
// gap, and the notch is the first's side down to there and the second's
// back up. At the bottom the same holds upside down.
bool SweptPieces::notch(const Run& run, bool top, double gap, std::vector<Point>& corners)
{
    corners.clear();
    const size_t n = run.count;
    const size_t extreme = top ? run.top : run.bottom, other = top ? run.bottom : run.top;
    const size_t aheadStep = top ? n - 1 : 1, backStep = top ? 1 : n - 1;
    const Point* shape = run.shape();
    const Point along = run.along;
    const double height = cross(along, shape[extreme]);
    const auto depth = [&](size_t i) {
        const double here = cross(along, shape[i]);
        return top ? height - here : here - height;
    };
    const auto next = [&](size_t i, size_t step) { return i + step >= n ? i + step - n : i + step; };
    // The side facing back may start with an edge level with the extreme
    // corner: the notch starts at its far end.
    size_t ahead = extreme, back = extreme;
    while (back != other && depth(next(back, backStep)) <= 0)
        back = next(back, backStep);
    Point aheadAt = shape[ahead], backAt = shape[back];
    double width = dot(minus(aheadAt, backAt), along);
    if (width >= gap)
        return true;
    m_aheadSide.assign(1, aheadAt);
    m_backSide.assign(1, backAt);
    double reached = 0;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    while (ahead != other || back != other) {
        const size_t aheadNext = ahead == other ? ahead : next(ahead, aheadStep);
        const size_t backNext = back == other ? back : next(back, backStep);
        const double aheadDepth = ahead == other ? kNone : depth(aheadNext);
        const double backDepth = back == other ? kNone : depth(backNext);
        const double level = std::min(aheadDepth, backDepth);
        // The point of a side at the depth level, on its edge from the
        // corner at to the next.
        const auto pointAt = [&](size_t at, size_t nextCorner, double nextDepth) {
            if (at == nextCorner || nextDepth == level)
                return shape[nextCorner];
            const double from = depth(at);
            const double share = nextDepth > from ? (level - from) / (nextDepth - from) : 1;
            return plus(shape[at], scaled(minus(shape[nextCorner], shape[at]), share));
        };
        const Point aheadNow = pointAt(ahead, aheadNext, aheadDepth);
        const Point backNow = pointAt(back, backNext, backDepth);
        const double widthNow = dot(minus(aheadNow, backNow), along);
        if (widthNow >= gap) {
            const double share = (gap - width) / (widthNow - width);
            if (reached + share * (level - reached) <= kShallowestNotch)
                return true;
            corners = m_aheadSide;
            corners.push_back(plus(aheadAt, scaled(minus(aheadNow, aheadAt), share)));
            const Point moved = scaled(along, gap);
            for (size_t i = m_backSide.size(); i-- > 0;)
                corners.push_back(plus(m_backSide[i], moved));
            return true;
        }
        if (aheadDepth == level) {
            ahead = aheadNext;
            m_aheadSide.push_back(shape[ahead]);
        }
        if (backDepth == level) {
            back = backNext;
            m_backSide.push_back(shape[back]);
        }
        aheadAt = aheadNow;
        backAt = backNow;
        width = widthNow;
        reached = level;
    }
    return false;
}

void SweptPieces::flush(Run& run)
{
    const size_t count = run.count;
    if (count == 0)
        return;
    // Pieces all in one place cover what one does.
    if (run.pieces < kLeastRun || !run.hasLine) {
        m_output.polygon(run.first(), count, false);
        for (size_t i = 1; i < run.pieces && run.pieces < kLeastRun; ++i)
            m_output.polygon(run.held(i - 1), count, false);
        run.count = 0;
        return;
    }
    // The shape swept along the line: the edges facing ahead moved to the
    // last piece, the others where the first lies, joined where the
    // outline turns from one to the other.
    const Point moved = scaled(run.along, run.last);
    std::vector<Point>& swept = m_notches[0];
    swept.clear();
    for (size_t i = 0; i < count; ++i) {
        const Point at = plus(run.first()[0], run.shape()[i]);
        const bool before = run.ahead[i == 0 ? count - 1 : i - 1];
        if (!before)
            swept.push_back(at);
        if (before || run.ahead[i])
            swept.push_back(plus(at, moved));
        if (before && !run.ahead[i])
            swept.push_back(at);
    }
    run.count = 0;
    m_output.polygon(swept.data(), swept.size(), false);
}

void SweptPieces::finish()
{
    for (Run& run : m_runs)
        flush(run);
}

} // namespace zyg
