/*
 * Resets the four keys through pointers to the mutable fields; with a null cache nothing is
 * removed, only forgotten.
 */
#include "SVGDrawnItemKeys.h"

#include <initializer_list>

#include "SVGCache.h"

void SVGDrawnItemKeys::dropDrawnItems(SVGCache* cache) const
{
    for (SVGCacheKey* key : {&m_fillPaintServer, &m_strokePaintServer, &m_fillRun, &m_strokeRun}) {
        const SVGCacheKey cached = *key;
        *key = SVGCacheKey::kNone;
        if (cache && cached != SVGCacheKey::kNone)
            cache->RemoveCacheItem(cached);
    }
}
