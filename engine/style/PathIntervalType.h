// One interval of a motion path: a line or closepath operation, or one arc
// of curve operations, with what motion along it needs precomputed (the
// animateMotion element fills it; the motion animator evaluates it).
#ifndef PATH_INTERVAL_TYPE_H
#define PATH_INTERVAL_TYPE_H

#include <cstdint>

#include "XPMemory.h"

// One cubic piece of a curve interval.
struct PathIntervalPiece {
    float length;
    // This piece's share of the interval's total length, 0 to 1.
    float share;
    // x(t) = ((x[0] t + x[1]) t + x[2]) t + x[3], likewise y.
    float x[4];
    float y[4];
    // The curve parameter at each sixteenth of the piece's length.
    float t[17];
};

static_assert(sizeof(PathIntervalPiece) == 27 * sizeof(float), "a piece is 27 floats");

class PathIntervalType : public XPAllocated {
public:
    PathIntervalType();
    // Copies the pieces too (none when memory runs out).
    PathIntervalType(const PathIntervalType& other);
    PathIntervalType& operator=(const PathIntervalType& other);
    virtual ~PathIntervalType();

    // Compares the scalar fields, not the pieces.
    bool operator==(const PathIntervalType& other) const;
    bool operator!=(const PathIntervalType& other) const { return !(*this == other); }

    // Frees any pieces and makes `count` zeroed ones; false (no pieces)
    // when memory runs out.
    bool allocatePieces(uint32_t count);

    // The operation that starts the interval.
    uint32_t opIndex;
    // The float index of the interval's start point.
    uint32_t dataIndex;
    // 1 for a line or closepath; the curve operations covered otherwise.
    uint32_t pieceCount;
    float totalLength;
    // pieceCount records for a curve interval, null for a line.
    PathIntervalPiece* pieces;
};

#endif // PATH_INTERVAL_TYPE_H
