/*
 * Ties an item's stay in the cache to the life of a counted record: its constructor marks the item
 * as owned and locked, and its destructor, run by the last handle, undoes the ownership.
 */
#include "SVGCacheEntry.h"

#include "SVGCacheItem.h"

SVGCacheEntryData::SVGCacheEntryData(SVGCache* cache, SVGCacheKey key, SVGCacheItem* item,
                                     const XPString& stringKey, int32_t size)
    : m_item(item)
    , m_stringKey(stringKey)
    , m_size(size)
{
    item->m_key = key;
    item->m_cache = cache;
    ++item->m_lockCount;
}

SVGCacheEntryData::~SVGCacheEntryData()
{
    // Cleared first, because the item may delete itself in onRemovalFromCache().
    m_item->m_cache = nullptr;
    m_item->onRemovalFromCache();
}

SVGCacheEntry::SVGCacheEntry(const SVGCacheEntry& other)
    : m_data(other.m_data)
{
    if (m_data)
        ++m_data->m_refCount;
}

SVGCacheEntry& SVGCacheEntry::operator=(const SVGCacheEntry& other)
{
    // Counted up before release(), so that assigning a handle to itself cannot destroy the record.
    if (other.m_data)
        ++other.m_data->m_refCount;
    release();
    m_data = other.m_data;
    return *this;
}

void SVGCacheEntry::release()
{
    SVGCacheEntryData* data = m_data;
    m_data = nullptr;
    if (data && --data->m_refCount == 0)
        delete data;
}
