/*
 * Stores frame times in a ring and, when enough document time has passed, shows frames over
 * elapsed time as a rate.
 */
#include "CFrameRateMeter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "SVGContext.h"
#include "XPUString.h"

void CFrameRateMeter::addFrameTime(long time)
{
    m_ring[m_count % kRingSize] = time;
    ++m_count;
    if (m_count <= 1 || int64_t(time) - m_lastDisplay <= kDisplayInterval)
        return;
    m_lastDisplay = time;
    // After 20 frames the oldest entry is at 4 and the newest at 3, leaving 15 intervals; over 250
    // ms that shows 60.00 fps.
    const unsigned oldest = m_count > kRingSize ? m_count % kRingSize : 0;
    const unsigned newest = (m_count - 1) % kRingSize;
    const unsigned frames = std::min<unsigned>(m_count, kRingSize) - 1;
    const double span = double(m_ring[newest]) - double(m_ring[oldest]);
    // Frames at one instant have no rate to show.
    if (span <= 0)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f fps", frames * 1000.0 / span);
    const XPUString status(text, long(std::strlen(text)));
    m_context.setDefaultStatus(status.unicode_str(), 0);
}
