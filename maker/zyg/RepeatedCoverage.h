// The coverage a thread's cells drew last for a small region, kept with
// exactly what drew it: the region's size, the rule, the scale and the
// segments in the cells' own fixed point relative to the region's corner.
// A shape drawn again elsewhere whose segments come out the same (a clip
// path or a marker repeated at whole-pixel steps) then copies the bytes
// instead of walking and sweeping its cells again; the cells are integer
// arithmetic over those segments alone, so the bytes are the very ones
// they would make.
#ifndef ZYG_REPEATED_COVERAGE_H
#define ZYG_REPEATED_COVERAGE_H

#include "Coverage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyg {

// A segment as the cells take it, or (x0 below 0) the start or end of a
// simple outline.
struct CellSegment {
    int32_t x0, y0, x1, y1;

    static constexpr int32_t kOutlineMark = INT32_MIN;
    static CellSegment outlineStart() { return {kOutlineMark, 0, 0, 0}; }
    static CellSegment outlineEnd() { return {kOutlineMark, 1, 0, 0}; }
    bool isOutlineStart() const { return x0 == kOutlineMark && y0 == 0; }
    bool isOutlineEnd() const { return x0 == kOutlineMark && y0 == 1; }

    bool operator==(const CellSegment& other) const
    {
        return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1;
    }
};

// Everything besides the segments that the cells' bytes depend on.
struct CellRenderKey {
    int32_t width = 0;
    int32_t rows = 0;
    bool evenOdd = false;
    int64_t toByte = 0;
    size_t segments = 0;

    bool operator==(const CellRenderKey& other) const
    {
        return width == other.width && rows == other.rows && evenOdd == other.evenOdd && toByte == other.toByte &&
               segments == other.segments;
    }
};

class RepeatedCoverage {
public:
    // Regions of at most this many bytes, drawn from at most this many
    // segments, are kept: a repeat of a larger shape is rarer, and copying
    // its bytes would gain less against its sweep.
    static constexpr size_t kMostBytes = size_t(64) << 10;
    static constexpr size_t kMostSegments = 4096;

    // The calling thread's.
    static RepeatedCoverage& ofThisThread();

    // Whether the next render is worth comparing. Taking a render's
    // segments before walking them costs a few per cent of it; a thread
    // whose renders have not repeated for a while (small shapes each at
    // its own place) draws the next ones straight, then looks again.
    bool worthComparing()
    {
        if (m_resting == 0)
            return true;
        --m_resting;
        return false;
    }

    // Where a render puts its segments while they are compared; cleared.
    std::vector<CellSegment>& takeScratch();
    // Copies the kept bytes into the mask's region when the render is the
    // one kept.
    bool copyIfSame(const CellRenderKey& key, const std::vector<CellSegment>& segments, const Mask& mask);
    // Keeps the render (its segments, taken from the scratch, and the
    // bytes it drew into the mask); without memory, keeps nothing.
    void keep(const CellRenderKey& key, const Mask& mask) noexcept;
    // How many renders were copied (for tests).
    size_t copies() const { return m_copies; }

private:
    CellRenderKey m_key;
    std::vector<CellSegment> m_segments;
    std::vector<CellSegment> m_scratch;
    std::vector<uint8_t> m_bytes;
    // After this many renders in a row that did not repeat, this many are
    // drawn without comparing.
    static constexpr uint32_t kMissesBeforeResting = 16;
    static constexpr uint32_t kRendersResting = 240;

    bool m_held = false;
    size_t m_copies = 0;
    uint32_t m_misses = 0;
    uint32_t m_resting = 0;
};

} // namespace zyg

#endif // ZYG_REPEATED_COVERAGE_H
