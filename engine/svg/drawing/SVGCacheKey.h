// The key under which the render cache holds an item. The cache hands keys
// out counting up from 1 and never gives one out twice in a process, so a
// key left behind in a stale place can never name another item; kNone
// names no item. A type of its own, 64 bits wide, so that keeping a key in
// a narrower integer does not compile.
#ifndef SVG_CACHE_KEY_H
#define SVG_CACHE_KEY_H

#include <cstdint>

enum class SVGCacheKey : uint64_t { kNone = 0 };

#endif // SVG_CACHE_KEY_H
