/*
 * Holds one render per thread, so threads share nothing here. A render collects its segments in
 * the scratch and offers them to copyIfSame; after a miss it is drawn and passed to keep, which
 * must find those segments still in the scratch. A run of misses suspends comparing for a while.
 */
#include "RepeatedCoverage.h"

#include <cstring>
#include <new>

namespace zyg {

RepeatedCoverage& RepeatedCoverage::ofThisThread()
{
    thread_local RepeatedCoverage s_kept;
    return s_kept;
}

std::vector<CellSegment>& RepeatedCoverage::takeScratch()
{
    m_scratch.clear();
    return m_scratch;
}

bool RepeatedCoverage::copyIfSame(const CellRenderKey& key, const std::vector<CellSegment>& segments,
                                  const Mask& mask)
{
    if (!m_held || !(key == m_key) || segments != m_segments) {
        // The 16th miss in a row makes the next 240 calls of worthComparing answer false; a copy
        // restarts the count.
        if (++m_misses == kMissesBeforeResting) {
            m_misses = 0;
            m_resting = kRendersResting;
        }
        return false;
    }
    m_misses = 0;
    const size_t width = size_t(key.width);
    for (int32_t row = 0; row < key.rows; ++row)
        std::memcpy(mask.row(mask.region.top + row), m_bytes.data() + size_t(row) * width, width);
    ++m_copies;
    return true;
}

void RepeatedCoverage::keep(const CellRenderKey& key, const Mask& mask) noexcept
{
    // Dropped first: a render too large to keep, or one without memory, leaves nothing held, and
    // the next comparison misses.
    m_held = false;
    const size_t width = size_t(key.width);
    const size_t bytes = width * size_t(key.rows);
    if (bytes > kMostBytes || m_scratch.size() > kMostSegments)
        return;
    try {
        m_bytes.resize(bytes);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int32_t row = 0; row < key.rows; ++row)
        std::memcpy(m_bytes.data() + size_t(row) * width, mask.row(mask.region.top + row), width);
    m_segments.swap(m_scratch);
    m_key = key;
    m_held = true;
}

} // namespace zyg
