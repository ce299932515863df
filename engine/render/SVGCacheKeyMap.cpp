#include "SVGCacheKeyMap.h"

#include <cstdint>

#include "XPString.h"

// The table holds pointers; a key is kept as the pointer-sized number, and
// kNone as null, which the table gives for a string it lacks as well.
static_assert(sizeof(void*) >= sizeof(SVGCacheKey), "a cache key fits a table value");

SVGCacheKey SVGCacheKeyMap::getKey(const XPString& text) const
{
    return static_cast<SVGCacheKey>(reinterpret_cast<uintptr_t>(get(text)));
}

bool SVGCacheKeyMap::putKey(const XPString& text, SVGCacheKey key)
{
    put(text, reinterpret_cast<void*>(static_cast<uintptr_t>(key)));
    return getKey(text) == key;
}
