/*
 * Turns a path's operations into segments, measures them in order and finds points by distance.
 * The constructor does all the building and measuring: each segment starts at the end distance of
 * the one before, so end distances accumulate and the last is the path's length. Segments hold
 * indices into the path's floats instead of coordinates, so lookups read the path again and map it
 * through the stored matrix. A lookup bisects the segments by end distance; the chosen one
 * interpolates, along the line itself or, for a curve, through a table of distances and
 * parameters.
 */
#include "SVGMeasuredPath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include "SVGPathType.h"
#include "XPGrowth.h"

// Grows as the halving appends; a record that cannot be stored is dropped,
// which only coarsens the table.
class SVGMeasuredPath::CurvePointTable {
public:
    CurvePointTable() = default;
    ~CurvePointTable() { svg_free(m_points); }
    CurvePointTable(const CurvePointTable&) = delete;
    CurvePointTable& operator=(const CurvePointTable&) = delete;

    void append(float distance, float t)
    {
        if (m_count == m_capacity) {
            const uint32_t capacity = XPGrownCapacity(m_capacity);
            auto* grown =
                static_cast<CurvePoint*>(svg_realloc(m_points, sizeof(CurvePoint) * capacity));
            if (!capacity || !grown)
                return;
            m_points = grown;
            m_capacity = capacity;
        }
        m_points[m_count++] = {distance, t};
    }
    // Hands the records over (an exact-size block, or null when empty).
    CurvePoint* release(unsigned int* count)
    {
        *count = m_count;
        // Clearing the members hands ownership to the caller; otherwise the table's destructor
        // would free the block the curve has just taken.
        CurvePoint* points = m_points;
        m_points = nullptr;
        m_count = m_capacity = 0;
        return points;
    }

private:
    CurvePoint* m_points = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
};

namespace {

// The index names an x whose y follows it. Nothing is checked here: buildSegments stores only
// indices whose floats it has found present.
_SVGFloatPoint pointAt(const float* data, unsigned int index, const SVGMatrix& matrix)
{
    _SVGFloatPoint point = {data[index], data[index + 1]};
    matrix.applyToPoint(point);
    return point;
}

// Lengths beyond the float range are infinite rather than an undefined
// narrowing; NaN stays NaN, so that no point is found on such a path.
float lengthOf(float dx, float dy)
{
    // Squared as doubles, since even the square of FLT_MAX, about 1e77, fits there and the sum
    // cannot overflow before the root.
    const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
    return length > FLT_MAX ? INFINITY : static_cast<float>(length);
}

// Below this width of the curve parameter a piece counts as straight.
const float kSmallestParameterWidth = 0.0009765625f;

} // namespace

SVGMeasuredPath::Segment::Segment(unsigned int dataIndex, unsigned int startIndex)
    : m_dataIndex(dataIndex)
    , m_startIndex(startIndex)
    , m_length(0)
    , m_endDistance(0)
{
}

SVGMeasuredPath::Segment::~Segment() = default;

SVGMeasuredPath::LineSegment::LineSegment(unsigned int dataIndex, unsigned int startIndex,
                                          unsigned int endIndex)
    : Segment(dataIndex, startIndex)
    , m_endIndex(endIndex)
{
}

void SVGMeasuredPath::LineSegment::endPoints(const float* data, const SVGMatrix& matrix,
                                             float* x0, float* y0, float* x1, float* y1) const
{
    const _SVGFloatPoint start = pointAt(data, m_startIndex, matrix);
    const _SVGFloatPoint end = pointAt(data, m_endIndex, matrix);
    *x0 = start.x;
    *y0 = start.y;
    *x1 = end.x;
    *y1 = end.y;
}

// The ends are mapped before the length is taken, because a matrix can stretch directions
// differently. From (0, 0) to (3, 4) under a scale of 2 the length is 10, not 5.
float SVGMeasuredPath::LineSegment::measure(float startDistance, const float* data,
                                            const SVGMatrix& matrix)
{
    float x0, y0, x1, y1;
    endPoints(data, matrix, &x0, &y0, &x1, &y1);
    m_length = lengthOf(x1 - x0, y1 - y0);
    m_endDistance = startDistance + m_length;
    return m_endDistance;
}

void SVGMeasuredPath::LineSegment::calcPoint(float distance, const float* data, float* x, float* y,
                                             float* dx, float* dy, const SVGMatrix& matrix) const
{
    float x0, y0, x1, y1;
    endPoints(data, matrix, &x0, &y0, &x1, &y1);
    const float deltaX = x1 - x0, deltaY = y1 - y0;
    if (m_length > 0) {
        // Works back from the end, so the end distance itself gives 0 and lands on the end point.
        // On a line of length 10 ending at 30, distance 25 gives 0.5, the middle.
        const float back = (m_endDistance - distance) / m_length;
        *x = x1 - back * deltaX;
        *y = y1 - back * deltaY;
    } else {
        // A segment without length has one point: its start.
        *x = x0;
        *y = y0;
    }
    *dx = deltaX;
    *dy = deltaY;
}

SVGMeasuredPath::ClosePathSegment::ClosePathSegment(unsigned int dataIndex, unsigned int startIndex,
                                                    unsigned int subpathStartIndex)
    : LineSegment(dataIndex, startIndex, subpathStartIndex)
{
}

SVGMeasuredPath::CurveSegment::CurveSegment(unsigned int dataIndex, unsigned int startIndex)
    : Segment(dataIndex, startIndex)
    , m_pointCount(0)
    , m_points(nullptr)
{
}

SVGMeasuredPath::CurveSegment::~CurveSegment()
{
    svg_free(m_points);
}

void SVGMeasuredPath::CurveSegment::controlPoints(const float* data, const SVGMatrix& matrix,
                                                  float x[4], float y[4]) const
{
    // A curve's own floats are its two control points and then its end point; the start point
    // belongs to an earlier operation.
    const unsigned int indices[4] = {m_startIndex, m_dataIndex, m_dataIndex + 2, m_dataIndex + 4};
    for (int i = 0; i < 4; ++i) {
        const _SVGFloatPoint point = pointAt(data, indices[i], matrix);
        x[i] = point.x;
        y[i] = point.y;
    }
}

float SVGMeasuredPath::CurveSegment::measure(float startDistance, const float* data,
                                             const SVGMatrix& matrix)
{
    float x[4], y[4];
    controlPoints(data, matrix, x, y);
    CurvePointTable table;
    m_endDistance = breakUpCurve(table, x[0], x[1], x[2], x[3], y[0], y[1], y[2], y[3],
                                 startDistance, 0, 1);
    m_length = m_endDistance - startDistance;
    svg_free(m_points);
    m_points = table.release(&m_pointCount);
    return m_endDistance;
}

void SVGMeasuredPath::CurveSegment::calcPoint(float distance, const float* data, float* x,
                                              float* y, float* dx, float* dy,
                                              const SVGMatrix& matrix) const
{
    // The first record beyond the distance, and the one before it.
    const CurvePoint* first = m_points;
    // The bisection needs records in ascending order of distance, which breakUpCurve ensures by
    // finishing the left half before it appends the split.
    const unsigned int low = static_cast<unsigned int>(
        std::upper_bound(first, first + m_pointCount, distance,
                         [](float d, const CurvePoint& point) { return d < point.distance; })
        - first);
    const float startDistance = m_endDistance - m_length;
    // The curve's two ends have no records, so parameter 0 at the start and 1 at the end are
    // supplied here.
    const float distanceLow = low == 0 ? startDistance : m_points[low - 1].distance;
    const float tLow = low == 0 ? 0 : m_points[low - 1].t;
    const float distanceHigh = low == m_pointCount ? m_endDistance : m_points[low].distance;
    const float tHigh = low == m_pointCount ? 1 : m_points[low].t;
    float t = tLow;
    // Equal distances would divide by zero, so t then stays at tLow. Between (10, 0.5) and (20,
    // 1), distance 15 gives t = 0.5 + 5 * 0.5 / 10 = 0.75.
    if (distanceHigh > distanceLow)
        t = tLow + (distance - distanceLow) * (tHigh - tLow) / (distanceHigh - distanceLow);

    float px[4], py[4];
    controlPoints(data, matrix, px, py);
    const float* coordinates[2] = {px, py};
    float* values[2] = {x, y};
    float* derivatives[2] = {dx, dy};
    for (int i = 0; i < 2; ++i) {
        const float* p = coordinates[i];
        // Coefficients of p0 + c*t + b*t^2 + a*t^3. For 0, 1, 2, 3 they are c = 3 and a = b = 0,
        // so the coordinate is 3t and its derivative 3. The derivative is by t, not by distance.
        const float c = 3 * (p[1] - p[0]);
        const float b = 3 * (p[2] - p[1]) - c;
        const float a = p[3] - p[0] - b - c;
        *values[i] = p[0] + t * (c + t * (b + a * t));
        *derivatives[i] = c + t * (2 * b + 3 * a * t);
    }
}

// Recursive: a piece either counts as its chord or is halved. The width bound guarantees an end:
// dt starts at 1, a piece of 1/1024 may still split and one of 1/2048 may not, so a curve gives at
// most 2048 pieces and 2047 records.
float SVGMeasuredPath::breakUpCurve(CurvePointTable& table, float x0, float x1, float x2, float x3,
                                    float y0, float y1, float y2, float y3, float startDistance,
                                    float t0, float dt)
{
    const float dx = x3 - x0, dy = y3 - y0;
    const float w = std::fmax(std::fabs(dx), std::fabs(dy));
    const float straight = startDistance + lengthOf(dx, dy);
    if (w < 1e-30f || dt < kSmallestParameterWidth)
        return straight;
    const float F = (x1 - x0) * dx - (y1 - y0) * dy;
    const float J = (x3 - x2) * dx - (y3 - y2) * dy;
    const float limit = 0.1f * w * w;
    if (std::fabs(F) < limit && F * J > 0 && std::fabs(J) < limit)
        return straight;

    // Halve by de Casteljau: the midpoints of the control polygon.
    const float x01 = (x0 + x1) / 2, y01 = (y0 + y1) / 2;
    const float x12 = (x1 + x2) / 2, y12 = (y1 + y2) / 2;
    const float x23 = (x2 + x3) / 2, y23 = (y2 + y3) / 2;
    const float x012 = (x01 + x12) / 2, y012 = (y01 + y12) / 2;
    const float x123 = (x12 + x23) / 2, y123 = (y12 + y23) / 2;
    const float xm = (x012 + x123) / 2, ym = (y012 + y123) / 2;
    const float half = dt / 2;
    // The left half must come first: its end distance is both the split's record and the start of
    // the right half. Appending between the two calls keeps the table ascending in distance and in
    // t.
    const float middle = breakUpCurve(table, x0, x01, x012, xm, y0, y01, y012, ym, startDistance,
                                      t0, half);
    table.append(middle, t0 + half);
    return breakUpCurve(table, xm, x123, x23, x3, ym, y123, y23, y3, middle, t0 + half, half);
}

// The matrix is copied, so the caller's may go away afterwards. The path is only pointed to, and
// changing its floats later would leave the measured distances out of date.
SVGMeasuredPath::SVGMeasuredPath(const SVGPathType* path, const SVGMatrix* matrix)
    : m_path(path)
    , m_segments(nullptr)
    , m_segmentCount(0)
    , m_matrix(matrix ? *matrix : SVGMatrix::identity)
{
    buildSegments();
}

SVGMeasuredPath::~SVGMeasuredPath()
{
    for (unsigned int i = 0; i < m_segmentCount; ++i)
        delete m_segments[i];
    svg_free(m_segments);
}

void SVGMeasuredPath::buildSegments()
{
    if (!m_path)
        return;
    const PathOp* ops = m_path->getOps();
    const unsigned int opCount = m_path->getOpCount();
    const float* data = m_path->getData();
    const unsigned int dataCount = m_path->getDataCount();
    if (opCount == 0 || !data)
        return;
    // An operation adds at most one segment, so a slot for each operation is enough and the array
    // never has to grow.
    m_segments = static_cast<Segment**>(svg_calloc(opCount, sizeof(Segment*)));
    if (!m_segments)
        return;

    // Walks the operations with the index of their floats. A segment needs
    // a point before it; the walk stops at the end operation, at an
    // unknown code, or where the floats run out.
    unsigned int index = 0;
    unsigned int subpathStart = 0;
    unsigned int currentPoint = 0;
    bool havePoint = false;
    for (unsigned int i = 0; i < opCount; ++i) {
        const PathOp op = ops[i];
        // Tested before the parameter count is looked up, so no code above kPathOpClosePath gets
        // that far; an operation numbered higher would end the walk here.
        if (op == kPathOpEnd || op > kPathOpClosePath)
            break;
        const unsigned int needed = SVGPathType::dataParamsOf(op);
        // The index never passes dataCount, because each step adds no more than was left, so this
        // unsigned subtraction cannot wrap. The sum index + needed could overflow instead.
        if (dataCount - index < needed)
            break;
        const bool drawsSegment = havePoint
                                  && (op == kPathOpLineTo || op == kPathOpCurveTo
                                      || op == kPathOpArcCurveTo || op == kPathOpClosePath);
        Segment* segment = nullptr;
        switch (op) {
        case kPathOpMoveTo:
            subpathStart = currentPoint = index;
            havePoint = true;
            break;
        case kPathOpLineTo:
            if (drawsSegment)
                segment = new (std::nothrow) LineSegment(index, currentPoint, index);
            currentPoint = index;
            havePoint = true;
            break;
        case kPathOpCurveTo:
        case kPathOpArcCurveTo:
            if (drawsSegment)
                segment = new (std::nothrow) CurveSegment(index, currentPoint);
            currentPoint = index + 4;
            havePoint = true;
            break;
        case kPathOpClosePath:
            if (drawsSegment)
                segment = new (std::nothrow) ClosePathSegment(index, currentPoint, subpathStart);
            // After a close the path goes on from the subpath's start.
            currentPoint = subpathStart;
            break;
        default:
            break;
        }
        index += needed;
        if (drawsSegment && !segment)
            break; // out of memory: measure what was built
        if (segment)
            m_segments[m_segmentCount++] = segment;
    }

    // Also runs after a walk that stopped early, since lookups depend on the end distances. Path
    // order matters, as each segment starts where the previous one ended.
    float distance = 0;
    for (unsigned int i = 0; i < m_segmentCount; ++i)
        distance = m_segments[i]->measure(distance, data, m_matrix);
}

float SVGMeasuredPath::getLength() const
{
    return m_segmentCount ? m_segments[m_segmentCount - 1]->getEndDistance() : 0;
}

bool SVGMeasuredPath::calcPoint(float distance, float* x, float* y, float* dx, float* dy) const
{
    const float length = getLength();
    // The comparisons are negated so that a NaN distance or a NaN length is refused too.
    if (m_segmentCount == 0 || !(distance >= 0) || !(distance <= length))
        return false;
    // The first segment ending beyond the distance; the last one at the end.
    Segment* const* first = m_segments;
    const auto endsBefore = [](float d, const Segment* segment) {
        return d < segment->getEndDistance();
    };
    // The last segment is left out of the search, so the full length finds it instead of running
    // one past the end. With ends at 5 and 12, distance 5 already belongs to the second segment,
    // and so does 12.
    Segment* const* found = std::upper_bound(first, first + m_segmentCount - 1, distance, endsBefore);
    const unsigned int low = static_cast<unsigned int>(found - first);
    float px, py, pdx, pdy;
    m_segments[low]->calcPoint(distance, m_path->getData(), &px, &py, &pdx, &pdy, m_matrix);
    if (x)
        *x = px;
    if (y)
        *y = py;
    if (dx)
        *dx = pdx;
    if (dy)
        *dy = pdy;
    return true;
}
