/*
 * Books pixel bytes against the limit; a refusal holds none, so only successful takes are given
 * back.
 */
#include "SVGImageBudget.h"

#include "SVGLeftOutContent.h"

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
