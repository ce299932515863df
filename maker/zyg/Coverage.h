// Coverage masks: one byte per device pixel of a region, 0 (uncovered) to
// 255 (covered), in scratch memory the library reuses from one drawing
// operation to the next.
#ifndef ZYG_COVERAGE_H
#define ZYG_COVERAGE_H

#include "Geometry.h"

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace zyg {

// The most bytes one mask may take; larger regions are drawn in bands.
constexpr size_t kMaxMaskBytes = size_t(4) << 20;

// The bytes of one row of a mask this many pixels wide.
uint32_t maskStride(int32_t width);

// The stretch [first, last) of the width bytes from the first covered byte
// to the last; false when none is. Eight bytes are looked at together: a
// thin shape across a large box leaves most of every row uncovered.
inline bool coveredStretchOf(const uint8_t* bytes, int32_t width, int32_t& first, int32_t& last)
{
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, bytes + x, 8);
        if (eight)
            break;
    }
    while (x < width && !bytes[x])
        ++x;
    first = x;
    last = x;
    if (x == width)
        return false;
    int32_t end = width;
    for (; end - 8 >= x; end -= 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, bytes + end - 8, 8);
        if (eight)
            break;
    }
    while (!bytes[end - 1])
        --end;
    last = end;
    return true;
}

// A view of coverage bytes for a device region.
struct Mask {
    IntRect region;
    uint32_t stride = 0;
    uint8_t* bytes = nullptr;

    uint8_t* row(int32_t y) const { return bytes + size_t(y - region.top) * stride; }
    // The same bytes seen as covering the region moved by (dx, dy).
    Mask movedBy(int32_t dx, int32_t dy) const { return {region.offset(dx, dy), stride, bytes}; }

    void clear() const;
    void fill(const IntRect& area, uint8_t value) const;
    bool anyCovered() const;
    bool allCovered() const;
    // Coverage of both: this times other.
    void intersectWith(const Mask& other) const;
    // Coverage of either.
    void uniteWith(const Mask& other) const;
    // The stretch [first, last) of row y from its first to its last covered
    // byte, offsets in the region; false when nothing of the row is.
    bool coveredStretch(int32_t y, int32_t& first, int32_t& last) const
    {
        return coveredStretchOf(row(y), region.width(), first, last);
    }

private:
    template <class Test>
    bool everyByte(Test test) const
    {
        const size_t width = size_t(region.width());
        for (int32_t y = region.top; y < region.bottom; ++y) {
            const uint8_t* bytesOfRow = row(y);
            for (size_t x = 0; x < width; ++x)
                if (!test(bytesOfRow[x]))
                    return false;
        }
        return true;
    }
    // Sets each byte to combine(its value, other's byte at that pixel);
    // other covers at least this region.
    template <class Combine>
    void combineWith(const Mask& other, Combine combine) const
    {
        const size_t width = size_t(region.width());
        for (int32_t y = region.top; y < region.bottom; ++y) {
            uint8_t* mine = row(y);
            const uint8_t* theirs = other.row(y) + (region.left - other.region.left);
            for (size_t x = 0; x < width; ++x)
                mine[x] = static_cast<uint8_t>(combine(mine[x], theirs[x]));
        }
    }
};

// Takes a render's rows as soon as their coverage is final, each band's
// on the thread that drew it: what is done with them then runs beside the
// drawing of the other bands. A render's bands are taken on several
// threads at once, never the same rows twice.
class FinishedRows {
public:
    virtual void take(const Mask& rows) = 0;

protected:
    ~FinishedRows() = default;
};

// Scratch bytes for one mask, taken from the library's pool and given back
// when it goes; empty (no bytes) when there is no memory for it.
class ScratchMask {
public:
    explicit ScratchMask(const IntRect& region);
    ScratchMask(const ScratchMask&) = delete;
    ScratchMask& operator=(const ScratchMask&) = delete;
    ~ScratchMask();

    explicit operator bool() const { return m_mask.bytes != nullptr; }
    const Mask& mask() const { return m_mask; }

private:
    Mask m_mask;
    size_t m_slot = 0;
};

// Gives the pool's memory back (the library's stop).
void releaseScratchMemory();

// The rows of region that fit one mask, starting at top.
int32_t bandRows(const IntRect& region);

// Calls work with each band of region that fits one mask, top to bottom,
// until it answers false; false then.
template <class Work>
bool forEachBand(const IntRect& region, Work&& work)
{
    if (region.isEmpty())
        return true;
    const int32_t rows = bandRows(region);
    for (int32_t top = region.top; top < region.bottom; top += rows) {
        if (!work(IntRect{region.left, top, region.right, std::min(region.bottom, top + rows)}))
            return false;
    }
    return true;
}

struct CairoContextRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using CairoContext = std::unique_ptr<cairo_t, CairoContextRelease>;

// A cairo context drawing coverage into the mask, its origin at the mask's
// corner; null when cairo cannot make one.
CairoContext coverageContext(const Mask& mask, bool antialias);

} // namespace zyg

#endif // ZYG_COVERAGE_H
