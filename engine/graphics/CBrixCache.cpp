/*
 * Hands out cache ids, binding the interface anew on each request, and routes the cache's
 * deletions to the virtual Delete of the stored object.
 */
#include "CBrixCache.h"

#include <type_traits>

_t_BrixCacheInterface* CBrixCache::fProcs = nullptr;

uint32_t CBrixCache::NewCacheID()
{
    return Init() ? fProcs->NewCacheID() : 0;
}

bool CBrixCache::Init()
{
    fProcs = GetGlobalBrixCacheInterfaceProcs();
    return fProcs != nullptr;
}

void BrixDeleteCacheItem(void* item, int32_t purged)
{
    // The item must have been stored as a CBrixCacheBase pointer, since the cast from void cannot
    // adjust for another base.
    if (item)
        static_cast<CBrixCacheBase*>(item)->Delete(purged != 0);
}

static_assert(std::is_same_v<decltype(&BrixDeleteCacheItem), BrixCacheItemDeletePtr>, "cache delete procedure");
