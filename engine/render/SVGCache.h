// The render cache: drawing results kept for the next draw (coverage runs
// of shapes, installed paint servers, decoded images), one cache for every
// drawing document of the process.
//
// Each item has a size in bytes. When the total passes the maximum, the
// items released longest ago are discarded until the total is at or below
// the after-purge size; locked items (in use) never are. Items are found
// by the key the cache hands out when they are added and, optionally, by
// a string. Keys are never handed out twice: when the key counter reaches
// its limit, nothing more is added.
#ifndef SVG_CACHE_H
#define SVG_CACHE_H

#include <cstdint>

#include "RedBlackTree.h"
#include "SVGCacheEntry.h"
#include "SVGCacheKey.h"
#include "SVGCacheKeyMap.h"
#include "XPMemory.h"

class SVGCacheItem;
class XPString;

class SVGCache : public XPAllocated {
public:
    SVGCache(int32_t maxSize, int32_t afterPurgeSize);
    SVGCache(const SVGCache&) = delete;
    SVGCache& operator=(const SVGCache&) = delete;
    // Every item loses its owner and is told.
    ~SVGCache();

    // Adds the item with its size, under a string when it is not empty (a
    // string names the newest item added under it), and answers its key.
    // The item is locked once, for the caller, who releases it when done.
    // kNone, with the item untouched and still the caller's, when keys
    // have run out or memory has.
    SVGCacheKey AddCacheItem(SVGCacheItem* item, const XPString& stringKey, int32_t size);
    SVGCacheKey AddCacheItem(SVGCacheItem* item, int32_t size);
    // Takes the item out, locked or not; it loses its owner and is told.
    void RemoveCacheItem(SVGCacheKey key);
    void RemoveCacheItem(const XPString& stringKey);
    // The item, locked once more; null for kNone (not counted as a
    // look-up) or an unknown key.
    SVGCacheItem* LockCacheItem(SVGCacheKey key);
    SVGCacheItem* LockCacheItem(const XPString& stringKey);
    // Releases one lock; the last puts the item at the newest end of the
    // least-recently-used list. An unlocked item stays as it is.
    void UnLockCacheItem(SVGCacheKey key);
    // For users that release locks in place (SVGCacheItem::releaseLock).
    // Each does nothing when the item already is, or is not, in the list;
    // only the cache's own items enter it.
    void RemoveFromLRU(SVGCacheItem* item);
    void AddToLRU(SVGCacheItem* item);
    // Takes out the item released longest ago; false when no item is
    // unlocked.
    bool CacheFlushLRUItem();
    // Takes out every unlocked item and answers how many went.
    int CacheFlushAll();
    // Over the maximum, takes out the items released longest ago until the
    // total is at or below the after-purge size.
    void PurgeOverflow();
    // The item's size changed; purges in any case.
    void chgCacheItemSize(SVGCacheKey key, int32_t size);
    // 0 for an unknown key.
    int32_t getCacheItemSize(SVGCacheKey key) const;

    int32_t getMaxSize() const { return m_maxSize; }
    int32_t getAfterPurgeSize() const { return m_afterPurgeSize; }
    int64_t getTotalSize() const { return m_totalSize; }
    int32_t getEntryCount() const { return m_entryCount; }
    int32_t getLRULength() const { return m_lruLength; }
    int64_t getLookupCount() const { return m_lookups; }
    int64_t getHitCount() const { return m_hits; }

    // For tests of the counter's limit: the next key follows this one.
    void setLastKeyForTesting(SVGCacheKey key) { m_lastKey = key; }

private:
    typedef redblack_tree<SVGCacheEntry, SVGCacheKey> EntryTree;

    bool isInLRU(const SVGCacheItem* item) const;
    void removeNode(EntryTree::Node* node);

    EntryTree m_entries;
    SVGCacheKeyMap m_keyMap;
    SVGCacheKey m_lastKey = SVGCacheKey::kNone;
    SVGCacheItem* m_oldest = nullptr;
    SVGCacheItem* m_newest = nullptr;
    int32_t m_lruLength = 0;
    int32_t m_entryCount = 0;
    int64_t m_lookups = 0;
    int64_t m_hits = 0;
    int32_t m_maxSize;
    int32_t m_afterPurgeSize;
    // 64 bits: item sizes of 32 bits each add up past 32 bits.
    int64_t m_totalSize = 0;
};

#endif // SVG_CACHE_H
