#include "SVGCache.h"

#include "SVGCacheItem.h"
#include "XPString.h"

SVGCache::SVGCache(int32_t maxSize, int32_t afterPurgeSize)
    : m_maxSize(maxSize)
    , m_afterPurgeSize(afterPurgeSize)
{
}

SVGCache::~SVGCache()
{
    // One at a time through the root, so that an item told of its removal
    // finds the cache whole.
    while (EntryTree::Node* node = m_entries.root()) {
        RemoveFromLRU(node->value->getItem());
        removeNode(node);
    }
}

SVGCacheKey SVGCache::AddCacheItem(SVGCacheItem* item, int32_t size)
{
    return AddCacheItem(item, XPString(), size);
}

SVGCacheKey SVGCache::AddCacheItem(SVGCacheItem* item, const XPString& stringKey, int32_t size)
{
    // At the limit the counter stops: a key given out twice would let a
    // stale key kept somewhere reach another item.
    if (m_lastKey == static_cast<SVGCacheKey>(UINT64_MAX))
        return SVGCacheKey::kNone;
    const SVGCacheKey key = static_cast<SVGCacheKey>(static_cast<uint64_t>(m_lastKey) + 1);
    // The node first, empty: until the record exists the item is untouched.
    EntryTree::Node* node = m_entries.insert(key, SVGCacheEntry());
    if (!node)
        return SVGCacheKey::kNone;
    auto* data = new (std::nothrow) SVGCacheEntryData(this, key, item, stringKey, size);
    if (!data) {
        m_entries.erase(node);
        return SVGCacheKey::kNone;
    }
    node->value = SVGCacheEntry(data);
    m_lastKey = key;
    // Without memory for the string the item is found by its key alone.
    if (!stringKey.empty())
        m_keyMap.putKey(stringKey, key);
    ++m_entryCount;
    m_totalSize += size;
    PurgeOverflow();
    return key;
}

void SVGCache::RemoveCacheItem(SVGCacheKey key)
{
    if (EntryTree::Node* node = m_entries.find(key)) {
        RemoveFromLRU(node->value->getItem());
        removeNode(node);
    }
}

void SVGCache::removeNode(EntryTree::Node* node)
{
    const SVGCacheKey key = node->key;
    SVGCacheEntry entry = node->value;
    // A string that has since been given to a newer item keeps naming it.
    const XPString& stringKey = entry->getStringKey();
    if (!stringKey.empty() && m_keyMap.getKey(stringKey) == key)
        m_keyMap.putKey(stringKey, SVGCacheKey::kNone);
    m_totalSize -= entry->getSize();
    --m_entryCount;
    m_entries.erase(node);
    // The last handle: the item hears of its removal with the cache whole.
    entry.release();
}

void SVGCache::RemoveCacheItem(const XPString& stringKey)
{
    const SVGCacheKey key = m_keyMap.getKey(stringKey);
    if (key != SVGCacheKey::kNone)
        RemoveCacheItem(key);
}

SVGCacheItem* SVGCache::LockCacheItem(SVGCacheKey key)
{
    if (key == SVGCacheKey::kNone)
        return nullptr;
    ++m_lookups;
    EntryTree::Node* node = m_entries.find(key);
    if (!node)
        return nullptr;
    SVGCacheItem* item = node->value->getItem();
    RemoveFromLRU(item);
    ++item->m_lockCount;
    ++m_hits;
    return item;
}

SVGCacheItem* SVGCache::LockCacheItem(const XPString& stringKey)
{
    const SVGCacheKey key = m_keyMap.getKey(stringKey);
    return key == SVGCacheKey::kNone ? nullptr : LockCacheItem(key);
}

void SVGCache::UnLockCacheItem(SVGCacheKey key)
{
    if (EntryTree::Node* node = m_entries.find(key))
        node->value->getItem()->releaseLock();
}

bool SVGCache::isInLRU(const SVGCacheItem* item) const
{
    return item->m_newer || item->m_older || m_newest == item;
}

void SVGCache::RemoveFromLRU(SVGCacheItem* item)
{
    if (!isInLRU(item))
        return;
    (item->m_newer ? item->m_newer->m_older : m_newest) = item->m_older;
    (item->m_older ? item->m_older->m_newer : m_oldest) = item->m_newer;
    item->m_newer = nullptr;
    item->m_older = nullptr;
    --m_lruLength;
}

void SVGCache::AddToLRU(SVGCacheItem* item)
{
    // Only this cache's items can be purged from its list.
    if (item->m_cache != this || isInLRU(item))
        return;
    item->m_older = m_newest;
    item->m_newer = nullptr;
    (m_newest ? m_newest->m_newer : m_oldest) = item;
    m_newest = item;
    ++m_lruLength;
}

bool SVGCache::CacheFlushLRUItem()
{
    SVGCacheItem* oldest = m_oldest;
    if (!oldest)
        return false;
    // Out of the list first, so that every call shortens it.
    RemoveFromLRU(oldest);
    RemoveCacheItem(oldest->m_key);
    return true;
}

int SVGCache::CacheFlushAll()
{
    int flushed = 0;
    while (CacheFlushLRUItem())
        ++flushed;
    return flushed;
}

void SVGCache::PurgeOverflow()
{
    if (m_totalSize <= m_maxSize)
        return;
    while (m_totalSize > m_afterPurgeSize && CacheFlushLRUItem()) {
    }
}

void SVGCache::chgCacheItemSize(SVGCacheKey key, int32_t size)
{
    if (EntryTree::Node* node = m_entries.find(key)) {
        m_totalSize += int64_t(size) - node->value->getSize();
        node->value->setSize(size);
    }
    PurgeOverflow();
}

int32_t SVGCache::getCacheItemSize(SVGCacheKey key) const
{
    const EntryTree::Node* node = m_entries.find(key);
    return node ? node->value->getSize() : 0;
}
