// The render cache's record of one item (SVGCacheEntryData) and the
// counted handle through which the cache's tree holds it (SVGCacheEntry).
// Making the record adds the item to the cache: the item takes its key,
// its owner and one lock, the creator's. Destroying the record, when the
// last handle goes, takes the item out: it loses its owner and is told.
#ifndef SVG_CACHE_ENTRY_H
#define SVG_CACHE_ENTRY_H

#include <cstdint>

#include "SVGCacheKey.h"
#include "XPMemory.h"
#include "XPString.h"

class SVGCache;
class SVGCacheItem;

class SVGCacheEntryData : public XPAllocated {
public:
    SVGCacheEntryData(SVGCache* cache, SVGCacheKey key, SVGCacheItem* item,
                      const XPString& stringKey, int32_t size);
    SVGCacheEntryData(const SVGCacheEntryData&) = delete;
    SVGCacheEntryData& operator=(const SVGCacheEntryData&) = delete;
    ~SVGCacheEntryData();

    SVGCacheItem* getItem() const { return m_item; }
    const XPString& getStringKey() const { return m_stringKey; }
    int32_t getSize() const { return m_size; }
    void setSize(int32_t size) { m_size = size; }

private:
    friend class SVGCacheEntry;

    int32_t m_refCount = 1;
    SVGCacheItem* m_item;
    XPString m_stringKey;
    int32_t m_size;
};

class SVGCacheEntry {
public:
    SVGCacheEntry() = default;
    // Takes over the record's first reference.
    explicit SVGCacheEntry(SVGCacheEntryData* data)
        : m_data(data)
    {
    }
    SVGCacheEntry(const SVGCacheEntry& other);
    SVGCacheEntry& operator=(const SVGCacheEntry& other);
    ~SVGCacheEntry() { release(); }

    SVGCacheEntryData* operator->() const { return m_data; }
    SVGCacheEntryData* get() const { return m_data; }
    // Drops this handle's reference; the last one destroys the record.
    void release();

private:
    SVGCacheEntryData* m_data = nullptr;
};

#endif // SVG_CACHE_ENTRY_H
