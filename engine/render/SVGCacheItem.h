// The base of everything the render cache keeps: coverage runs, installed
// paint servers, decoded images. The cache writes an item's key, owner and
// lock count and links it into its least-recently-used list; users lock
// an item while they draw with it and release it afterwards.
//
// An item whose owner is set and whose lock count is 0 sits in the owner's
// least-recently-used list and may be purged; no other item does. An item
// that has lost its owner and whose last lock is released is in no cache
// any more: whoever released that lock frees it.
#ifndef SVG_CACHE_ITEM_H
#define SVG_CACHE_ITEM_H

#include <cstdint>

#include "SVGCacheKey.h"
#include "XPMemory.h"

class SVGCache;

class SVGCacheItem : public XPAllocated {
public:
    SVGCacheItem() = default;
    SVGCacheItem(const SVGCacheItem&) = delete;
    SVGCacheItem& operator=(const SVGCacheItem&) = delete;
    virtual ~SVGCacheItem() = default;

    // The cache let go of the item, which no longer has an owner. Items
    // that nobody else holds free themselves here.
    virtual void onRemovalFromCache() = 0;

    // kNone until the item is added.
    SVGCacheKey getCacheKey() const { return m_key; }
    // Null when the item is in no cache.
    SVGCache* getCache() const { return m_cache; }
    // The number of current users.
    int32_t getLockCount() const { return m_lockCount; }

    // Releases one lock in place, as the cache's UnLockCacheItem does: the
    // last lock puts an item that still has an owner into its owner's
    // least-recently-used list. True when the item has no owner and no
    // lock left: the caller frees it. An item that is not locked stays as
    // it is.
    bool releaseLock();

protected:
    // An item its maker holds from the start: locked once, a lock the
    // maker gives back with releaseLock (also after the cache has added
    // its own).
    enum HeldByMaker { kHeldByMaker };
    explicit SVGCacheItem(HeldByMaker) : m_lockCount(1) {}

private:
    friend class SVGCache;
    friend class SVGCacheEntryData;

    SVGCacheKey m_key = SVGCacheKey::kNone;
    SVGCache* m_cache = nullptr;
    int32_t m_lockCount = 0;
    // Neighbours in the least-recently-used list.
    SVGCacheItem* m_newer = nullptr;
    SVGCacheItem* m_older = nullptr;
};

#endif // SVG_CACHE_ITEM_H
