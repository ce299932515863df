#include "SVGImageBudget.h"

#include <algorithm>

#include <unistd.h>

#include "SVGLeftOutContent.h"

uint64_t SVGImageBudget::defaultLimit()
{
    static const uint64_t limit = [] {
        const uint64_t least = uint64_t(1) << 30;
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageSize <= 0)
            return least;
        return std::max(least, uint64_t(pages) / 4 * uint64_t(pageSize));
    }();
    return limit;
}

bool SVGImageBudget::take(uint64_t bytes)
{
    if (!fits(bytes)) {
        ++m_refusals;
        SVGLeftOutContent::note(SVGLeftOutContent::kImageBudget);
        return false;
    }
    m_live += bytes;
    if (m_live > m_peak)
        m_peak = m_live;
    return true;
}
