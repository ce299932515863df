// The render cache's map from string keys (image URLs) to cache keys. It
// keeps copies of its strings; a string whose item went maps to kNone.
#ifndef SVG_CACHE_KEY_MAP_H
#define SVG_CACHE_KEY_MAP_H

#include "SVGCacheKey.h"
#include "SVGHashtable.h"

class XPString;

class SVGCacheKeyMap : public SVGHashtable {
public:
    SVGCacheKeyMap()
        : SVGHashtable(64, true)
    {
    }

    // kNone for a string that maps to nothing.
    SVGCacheKey getKey(const XPString& text) const;
    // False when memory ran out and the string maps to what it did before.
    bool putKey(const XPString& text, SVGCacheKey key);
};

#endif // SVG_CACHE_KEY_MAP_H
