// What a text's x, y, dx, dy and rotate lists say about one character of
// the laid-out buffer (same index). The flags tell which values were
// given; a value that was not given is 0.
#ifndef TL_POSITION_ADJUSTMENT_H
#define TL_POSITION_ADJUSTMENT_H

#include <cstdint>

struct TLPositionAdjustment {
    enum : uint32_t {
        kXGiven = 0x1,
        kYGiven = 0x2,
        kDxGiven = 0x4,
        kDyGiven = 0x8,
        kRotateGiven = 0x10,
        // An absolute position starts a new chunk.
        kPositionGiven = kXGiven | kYGiven
    };

    uint32_t flags = 0;
    float dx = 0;
    float dy = 0;
    float x = 0;
    float y = 0;
    // Degrees in [0, 360).
    float rotate = 0;
};

#endif // TL_POSITION_ADJUSTMENT_H
