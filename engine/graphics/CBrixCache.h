// The binder's cache of purgeable items. Nothing in the engine caches
// through it yet; it completes the binder's cache interface.
#ifndef CBRIX_CACHE_H
#define CBRIX_CACHE_H

#include "BrixInterfaceTables.h"

class CBrixCache {
public:
    // A new cache id; 0 when the interface cannot be bound.
    static uint32_t NewCacheID();

    static bool Init();
    static _t_BrixCacheInterface* fProcs;
};

// An engine object kept in the binder's cache; the cache deletes it.
class CBrixCacheBase {
public:
    virtual ~CBrixCacheBase() = default;
    // purged: the cache is dropping the item to free memory.
    virtual void Delete(bool purged) = 0;
};

// The cache's delete procedure for a CBrixCacheBase item.
void BrixDeleteCacheItem(void* item, int32_t purged);

#endif // CBRIX_CACHE_H
