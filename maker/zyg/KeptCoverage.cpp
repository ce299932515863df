#include "KeptCoverage.h"

#include "CellRaster.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

namespace zyg {

namespace {

// All coverage kept at once takes at most this many bytes: shapes past it
// are drawn afresh each time, as they would be without keeping.
constexpr size_t kMostKeptBytes = 16 * kMaxMaskBytes;

std::atomic<size_t> gKeptBytes{0};

// Takes `bytes` out of the shared budget; false where they do not fit.
bool takeFromBudget(size_t bytes)
{
    size_t kept = gKeptBytes.load();
    do {
        if (bytes > kMostKeptBytes - kept)
            return false;
    } while (!gKeptBytes.compare_exchange_weak(kept, kept + bytes));
    return true;
}

} // namespace

KeptCoverage::~KeptCoverage()
{
    if (m_bytes)
        gKeptBytes -= size_t(m_kept.region.area());
}

size_t KeptCoverage::keptBytes()
{
    return gKeptBytes.load();
}

bool KeptCoverage::worthKeeping(const IntRect& area, const Cost& cost)
{
    if (area.isEmpty() || !CellRaster::canRender(area))
        return false;
    const size_t pixels = size_t(area.width()) * size_t(area.height());
    return pixels <= cost.segments || double(pixels) <= cost.cells;
}

bool KeptCoverage::render(const Mask& mask, const IntRect& area, const Cost& cost, const Draw& draw)
{
    if (!worthKeeping(area, cost))
        return draw(mask);
    {
        // A drawing afresh takes no lock: threads drawing parts of a shape
        // that is not kept draw side by side.
        const std::lock_guard<std::mutex> held(m_lock);
        if (m_bytes || keep(mask.region, area, cost, draw)) {
            const IntRect part = m_kept.region.intersect(mask.region);
            for (int32_t y = part.top; y < part.bottom; ++y)
                std::memcpy(mask.row(y) + (part.left - mask.region.left),
                            m_kept.row(y) + (part.left - m_kept.region.left), size_t(part.width()));
            return true;
        }
    }
    return draw(mask);
}

bool KeptCoverage::keep(const IntRect& asked, const IntRect& area, const Cost& cost, const Draw& draw)
{
    const size_t pixels = size_t(area.width()) * size_t(area.height());
    const bool dense = pixels <= cost.segments;
    // A shape asked for in part, or whose coverage outweighs its path, is
    // kept only once it is asked again.
    m_drawings = std::min(m_drawings + 1, 2);
    if (m_drawings < 2 && !(dense && asked.contains(area)))
        return false;
    if (!takeFromBudget(pixels))
        return false;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[pixels]);
    const Mask whole{area, uint32_t(area.width()), bytes.get()};
    if (bytes) {
        whole.clear();
        if (draw(whole)) {
            m_bytes = std::move(bytes);
            m_kept = whole;
            return true;
        }
    }
    gKeptBytes -= pixels;
    return false;
}

} // namespace zyg
