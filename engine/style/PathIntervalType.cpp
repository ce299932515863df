/*
 * Manages the memory of one motion path interval, which owns its array of curve pieces. Copies are
 * deep, so each interval frees only its own array.
 */
#include "PathIntervalType.h"

#include <cstring>

namespace {

PathIntervalPiece* copyPieces(const PathIntervalPiece* pieces, uint32_t count)
{
    // A line has a piece count of 1 but no array, so null here is normal. After a failed
    // allocation the copy also keeps its count with null pieces; readers must test the pointer,
    // not the count.
    if (!pieces || count == 0)
        return nullptr;
    auto* copy = static_cast<PathIntervalPiece*>(svg_calloc(count, sizeof(PathIntervalPiece)));
    if (copy)
        std::memcpy(copy, pieces, sizeof(PathIntervalPiece) * count);
    return copy;
}

} // namespace

PathIntervalType::PathIntervalType()
    : opIndex(0)
    , dataIndex(0)
    , pieceCount(0)
    , totalLength(0)
    , pieces(nullptr)
{
}

PathIntervalType::PathIntervalType(const PathIntervalType& other)
    : XPAllocated()
    , opIndex(other.opIndex)
    , dataIndex(other.dataIndex)
    , pieceCount(other.pieceCount)
    , totalLength(other.totalLength)
    , pieces(copyPieces(other.pieces, other.pieceCount))
{
}

PathIntervalType& PathIntervalType::operator=(const PathIntervalType& other)
{
    if (this == &other)
        return *this;
    // Copied before the old array is freed, while both intervals are intact.
    PathIntervalPiece* copy = copyPieces(other.pieces, other.pieceCount);
    svg_free(pieces);
    pieces = copy;
    opIndex = other.opIndex;
    dataIndex = other.dataIndex;
    pieceCount = other.pieceCount;
    totalLength = other.totalLength;
    return *this;
}

PathIntervalType::~PathIntervalType()
{
    svg_free(pieces);
}

bool PathIntervalType::operator==(const PathIntervalType& other) const
{
    return opIndex == other.opIndex && dataIndex == other.dataIndex
           && pieceCount == other.pieceCount && totalLength == other.totalLength;
}

bool PathIntervalType::allocatePieces(uint32_t count)
{
    // The old pieces are lost even if the allocation fails. pieceCount is left for the caller to
    // set.
    svg_free(pieces);
    pieces = count ? static_cast<PathIntervalPiece*>(svg_calloc(count, sizeof(PathIntervalPiece)))
                   : nullptr;
    return pieces || count == 0;
}
