/*
 * Gives back one lock and tells the caller whether the item is now theirs to free.
 */
#include "SVGCacheItem.h"

#include "SVGCache.h"

bool SVGCacheItem::releaseLock()
{
    if (m_lockCount <= 0)
        return false;
    if (--m_lockCount > 0)
        return false;
    if (m_cache) {
        m_cache->AddToLRU(this);
        return false;
    }
    return true;
}
