/*
 * Keeps a use-ordered list and a map from holder to list position in step, so touching or
 * releasing needs no search.
 */
#include "DecodedImageBudget.h"

DecodedImageBudget& DecodedImageBudget::shared()
{
    static DecodedImageBudget budget;
    return budget;
}

bool DecodedImageBudget::hold(Holder* holder, uint64_t bytes)
{
    // Keeps the holder's old size out of the sum, and the holder itself out of the eviction below.
    release(holder);
    if (bytes > m_limit)
        return false;
    while (m_held + bytes > m_limit && !m_order.empty()) {
        // Copied and unlisted before the callback, so a release() made from inside it subtracts
        // nothing twice.
        const Held oldest = m_order.front();
        m_order.pop_front();
        m_where.erase(oldest.holder);
        m_held -= oldest.bytes;
        oldest.holder->dropDecodedPixels();
    }
    m_where[holder] = m_order.insert(m_order.end(), Held{holder, bytes});
    m_held += bytes;
    if (m_held > m_peak)
        m_peak = m_held;
    return true;
}

void DecodedImageBudget::touch(Holder* holder)
{
    const auto found = m_where.find(holder);
    // Splicing keeps the iterator valid, so m_where needs no update.
    if (found != m_where.end())
        m_order.splice(m_order.end(), m_order, found->second);
}

void DecodedImageBudget::release(Holder* holder)
{
    const auto found = m_where.find(holder);
    if (found == m_where.end())
        return;
    m_held -= found->second->bytes;
    m_order.erase(found->second);
    m_where.erase(found);
}
