/*
 * Stores a path as two parallel arrays, operation codes and floats, and manages who frees them.
 * The arrays are linked only by PathOpDataParams: the place of an operation's floats is found by
 * adding up what the operations before it consume. The floats belong to the path, while the
 * operations may be borrowed, as m_borrowsOps tells; code that replaces or frees m_ops has to
 * consult that flag and keep it in step. A count is zero whenever its array is null, so loops
 * bounded by the counts need no null checks.
 */
#include "SVGPathType.h"

#include <cstring>
#include <utility>

#include "SVGMeasuredPath.h"

const unsigned int SVGPathType::PathOpDataParams[8] = {0, 0, 2, 2, 6, 6, 0, 0};

namespace {

// Null means either nothing to copy or no memory; callers take the count from the result, so both
// end as an empty array. The bytes are copied raw, which suits only trivially copyable types.
template <typename T>
T* copyOf(const T* source, unsigned int count)
{
    if (!source || count == 0)
        return nullptr;
    T* copy = static_cast<T*>(svg_malloc(sizeof(T) * count));
    if (copy)
        std::memcpy(copy, source, sizeof(T) * count);
    return copy;
}

} // namespace

SVGPathType::SVGPathType()
    : m_ops(nullptr)
    , m_opCount(0)
    , m_data(nullptr)
    , m_dataCount(0)
{
}

SVGPathType::SVGPathType(PathOp* ops, unsigned int opCount, float* data, unsigned int dataCount)
    : m_ops(ops)
    , m_opCount(ops ? opCount : 0)
    , m_data(data)
    , m_dataCount(data ? dataCount : 0)
{
}

// m_borrowsOps keeps its default of false, so a copy of a borrowing path owns its operations. The
// counts test the new pointers, which works because each pointer is declared before its count.
SVGPathType::SVGPathType(const SVGPathType& other)
    : XPAllocated()
    , m_ops(copyOf(other.m_ops, other.m_opCount))
    , m_opCount(m_ops ? other.m_opCount : 0)
    , m_data(copyOf(other.m_data, other.m_dataCount))
    , m_dataCount(m_data ? other.m_dataCount : 0)
{
}

SVGPathType& SVGPathType::operator=(const SVGPathType& other)
{
    if (this == &other)
        return *this;
    // An owned array of the right size is overwritten in place. A borrowed one must be replaced
    // even when the sizes match, because writing to it would change the shared constant.
    if (m_opCount != other.m_opCount || !m_ops || m_borrowsOps) {
        if (!m_borrowsOps)
            svg_free(m_ops);
        m_borrowsOps = false;
        m_ops = copyOf(other.m_ops, other.m_opCount);
        m_opCount = m_ops ? other.m_opCount : 0;
    } else if (m_opCount) {
        std::memcpy(m_ops, other.m_ops, sizeof(PathOp) * m_opCount);
    }
    if (m_dataCount != other.m_dataCount || !m_data) {
        svg_free(m_data);
        m_data = copyOf(other.m_data, other.m_dataCount);
        m_dataCount = m_data ? other.m_dataCount : 0;
    } else if (m_dataCount) {
        std::memcpy(m_data, other.m_data, sizeof(float) * m_dataCount);
    }
    return *this;
}

void SVGPathType::swap(SVGPathType& other)
{
    std::swap(m_ops, other.m_ops);
    std::swap(m_opCount, other.m_opCount);
    std::swap(m_data, other.m_data);
    std::swap(m_dataCount, other.m_dataCount);
    // The flag must travel with the operations, or one path would free the shared constant and the
    // other would leak its own array.
    std::swap(m_borrowsOps, other.m_borrowsOps);
}

bool SVGPathType::assignPolyline(const float* points, unsigned int pointCount, bool closed)
{
    if (pointCount == 0) {
        SVGPathType empty;
        swap(empty);
        return true;
    }
    // Three closed points give five operations (move, line, line, close, end) and six floats; left
    // open they give four operations.
    const unsigned int opCount = pointCount + (closed ? 2 : 1);
    const unsigned int dataCount = 2 * pointCount;
    auto* ops = static_cast<PathOp*>(svg_malloc(sizeof(PathOp) * opCount));
    auto* data = static_cast<float*>(svg_malloc(sizeof(float) * dataCount));
    if (!ops || !data) {
        svg_free(ops);
        svg_free(data);
        return false;
    }
    ops[0] = kPathOpMoveTo;
    for (unsigned int i = 1; i < pointCount; ++i)
        ops[i] = kPathOpLineTo;
    if (closed)
        ops[pointCount] = kPathOpClosePath;
    ops[opCount - 1] = kPathOpEnd;
    std::memcpy(data, points, sizeof(float) * dataCount);
    SVGPathType made(ops, opCount, data, dataCount);
    // The old arrays now belong to `made` and are freed when it goes out of scope. The points were
    // copied before that, so they may lie in this path's own data.
    swap(made);
    return true;
}

SVGPathType::~SVGPathType()
{
    release();
}

void SVGPathType::release()
{
    if (!m_borrowsOps)
        svg_free(m_ops);
    m_borrowsOps = false;
    svg_free(m_data);
    m_ops = nullptr;
    m_data = nullptr;
    m_opCount = m_dataCount = 0;
}

bool SVGPathType::allocateData(unsigned int dataCount)
{
    svg_free(m_data);
    // The zero fill matters to setStaticOps, which promises zeroed floats. The old floats are
    // already gone, even if this allocation fails.
    m_data = dataCount ? static_cast<float*>(svg_calloc(dataCount, sizeof(float))) : nullptr;
    m_dataCount = m_data ? dataCount : 0;
    return m_data || dataCount == 0;
}

bool SVGPathType::setStaticOps(PathOp* ops, unsigned int opCount, unsigned int dataCount)
{
    if (!m_borrowsOps)
        svg_free(m_ops);
    m_ops = ops;
    m_opCount = ops ? opCount : 0;
    m_borrowsOps = true;
    if (m_data && m_dataCount == dataCount)
        return true;
    return allocateData(dataCount);
}

bool SVGPathType::operator==(const SVGPathType& other) const
{
    // Equal counts keep both loops within the other path's arrays. Whether the operations are
    // borrowed plays no part.
    if (m_opCount != other.m_opCount || m_dataCount != other.m_dataCount)
        return false;
    for (unsigned int i = 0; i < m_opCount; ++i) {
        if (m_ops[i] != other.m_ops[i])
            return false;
    }
    for (unsigned int i = 0; i < m_dataCount; ++i) {
        if (m_data[i] != other.m_data[i])
            return false;
    }
    return true;
}

unsigned int SVGPathType::getSubpathStartingDataIndex(unsigned int opIndex) const
{
    if (m_opCount == 0)
        return 0;
    if (opIndex >= m_opCount)
        opIndex = m_opCount - 1;
    unsigned int moveto = opIndex;
    // Stopping at 0 keeps the unsigned index from wrapping. An operation that is itself a moveto
    // is its own start.
    while (moveto >= 1 && m_ops[moveto] != kPathOpMoveTo)
        --moveto;
    if (moveto == 0)
        return 0;
    // For move, line, close, move, line, with two floats for a move or line and none for a close,
    // opIndex 4 finds the move at 3 and gives 2 + 2 + 0 = 4.
    unsigned int dataIndex = 0;
    for (unsigned int i = 0; i < moveto; ++i)
        dataIndex += dataParamsOf(m_ops[i]);
    return dataIndex;
}

unsigned int SVGPathType::getDataIndexOfOp(unsigned int opIndex) const
{
    if (opIndex >= m_opCount)
        return m_dataCount;
    unsigned int dataIndex = 0;
    for (unsigned int i = 0; i < opIndex; ++i)
        dataIndex += dataParamsOf(m_ops[i]);
    return dataIndex;
}

SVGMeasuredPath* SVGPathType::getMeasuredPath(const SVGMatrix* matrix) const
{
    return new SVGMeasuredPath(this, matrix);
}

SVGPathStaticOpsType::SVGPathStaticOpsType() = default;

SVGPathStaticOpsType::SVGPathStaticOpsType(PathOp* ops, unsigned int opCount,
                                           unsigned int dataCount)
{
    m_ops = ops;
    m_opCount = ops ? opCount : 0;
    // Set before anything can release the path, so the shared array is never freed. The result of
    // allocateData is dropped; a caller sees failure as a null getData().
    m_borrowsOps = true;
    allocateData(dataCount);
}
