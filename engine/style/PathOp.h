// The operations of the engine's internal path form. Parsed paths know
// only move, line, cubic curve and close; every operation consumes a fixed
// number of floats (SVGPathType::PathOpDataParams).
#ifndef PATH_OP_H
#define PATH_OP_H

#include <cstdint>

enum PathOp : uint32_t {
    kPathOpEnd = 0,         // last operation of every parsed path
    kPathOpSkip = 1,        // never produced; adds nothing
    kPathOpMoveTo = 2,      // x, y
    kPathOpLineTo = 3,      // x, y
    kPathOpCurveTo = 4,     // x1, y1, x2, y2, x, y
    kPathOpArcCurveTo = 5,  // a later piece of one arc, played like kPathOpCurveTo
    kPathOpClosePath = 6,
    kPathOpUnused = 7
};

#endif // PATH_OP_H
