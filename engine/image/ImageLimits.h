// The largest image any decoder accepts. Every decoder checks the size a
// file announces against these limits before it allocates anything for the
// pixels, so a hostile header cannot make it ask for gigabytes; an image
// beyond them fails as bad data. Sizes are computed in 64 bits.
#ifndef IMAGE_LIMITS_H
#define IMAGE_LIMITS_H

#include <cstdint>

// The largest width or height in pixels (also what the port can draw).
constexpr uint64_t kImageMaxSide = 32767;
// The largest width x height in pixels (2^26: 256 MB at 4 bytes a pixel).
constexpr uint64_t kImageMaxPixels = uint64_t(1) << 26;

// True when an image of width x height pixels may be decoded: no side is 0
// (an image without pixels is no image) and none passes the limits.
inline bool ImageSizeAllowed(uint64_t width, uint64_t height)
{
    return width >= 1 && height >= 1 && width <= kImageMaxSide && height <= kImageMaxSide
        && width * height <= kImageMaxPixels;
}

#endif // IMAGE_LIMITS_H
