// The role of an element that can paint a fill or a stroke (gradients and
// patterns): installed into the port for the element it paints, and kept
// in the render cache under that element's keys.
#ifndef SVG_DRAW_PAINT_SERVER_H
#define SVG_DRAW_PAINT_SERVER_H

#include "SVGCache.h"
#include "SVGElementImpl.h"

class SVGDrawPaintServer {
public:
    // True when the server is now the port's paint for the element's fill
    // (or stroke); false leaves the caller to fall back.
    virtual bool InstallPaintServer(const SVGElementImpl& painted, SVGPort* port, bool fill) = 0;

    // The painted element keeps the key of the paint just installed; an
    // item it cannot keep leaves the cache again.
    static void recordInstalledPaint(const SVGElementImpl& painted, SVGCacheKey key,
                                     SVGPort* port, bool fill)
    {
        SVGCache* cache = painted.getSVGCache();
        if (key != SVGCacheKey::kNone && !painted.RecordCachedPaintServer(key, port, fill)
            && cache)
            cache->RemoveCacheItem(key);
    }

protected:
    virtual ~SVGDrawPaintServer() = default;
};

#endif // SVG_DRAW_PAINT_SERVER_H
