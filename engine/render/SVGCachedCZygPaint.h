// A render-cache item holding an installed paint server of the graphics
// manager (a gradient or a pattern), so that the next draw installs it
// again instead of building it. The item holds one reference on the paint.
//
// Like every cache item it is done with once it has left the cache and
// nobody holds a lock on it: it then releases the paint and is deleted.
#ifndef SVG_CACHED_CZYG_PAINT_H
#define SVG_CACHED_CZYG_PAINT_H

#include "CZygObjects.h"
#include "SVGCacheItem.h"

class SVGCachedCZygPaint : public SVGCacheItem {
public:
    explicit SVGCachedCZygPaint(const CZygPaint& paint) : m_paint(paint) {}
    ~SVGCachedCZygPaint() override;

    void onRemovalFromCache() override;

    const CZygPaint& getPaint() const { return m_paint; }

private:
    CZygPaint m_paint;
};

#endif // SVG_CACHED_CZYG_PAINT_H
