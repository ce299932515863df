/*
 * Charges bytes that fit to a running total, and counts refusals.
 */
#include "SVGImageBudget.h"

bool SVGImageBudget::take(uint64_t bytes)
{
    if (!fits(bytes)) {
        ++m_refusals;
        return false;
    }
    m_live += bytes;
    if (m_live > m_peak)
        m_peak = m_live;
    return true;
}
