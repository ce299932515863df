// The render-cache keys of what one drawing of a shape keeps: the paint
// servers of its fill and stroke and their coverage runs. A shape keeps
// them for its document-tree drawing, a cache-directory entry for each use
// instance. Drawing records them through const owners.
#ifndef SVG_DRAWN_ITEM_KEYS_H
#define SVG_DRAWN_ITEM_KEYS_H

#include "SVGCacheKey.h"

class SVGCache;

class SVGDrawnItemKeys {
public:
    // kNone when there is no such item.
    SVGCacheKey getFillPaintServer() const { return m_fillPaintServer; }
    void setFillPaintServer(SVGCacheKey key) const { m_fillPaintServer = key; }
    SVGCacheKey getStrokePaintServer() const { return m_strokePaintServer; }
    void setStrokePaintServer(SVGCacheKey key) const { m_strokePaintServer = key; }
    SVGCacheKey getFillRun() const { return m_fillRun; }
    void setFillRun(SVGCacheKey key) const { m_fillRun = key; }
    SVGCacheKey getStrokeRun() const { return m_strokeRun; }
    void setStrokeRun(SVGCacheKey key) const { m_strokeRun = key; }

    SVGCacheKey getPaintServer(bool fill) const
    {
        return fill ? m_fillPaintServer : m_strokePaintServer;
    }
    void setPaintServer(bool fill, SVGCacheKey key) const
    {
        (fill ? m_fillPaintServer : m_strokePaintServer) = key;
    }

protected:
    // Forgets every key and takes its item out of the cache, when there is
    // one. A key is forgotten before its item goes, so that nothing the
    // removal sets off finds it.
    void dropDrawnItems(SVGCache* cache) const;

private:
    mutable SVGCacheKey m_fillPaintServer = SVGCacheKey::kNone;
    mutable SVGCacheKey m_strokePaintServer = SVGCacheKey::kNone;
    mutable SVGCacheKey m_fillRun = SVGCacheKey::kNone;
    mutable SVGCacheKey m_strokeRun = SVGCacheKey::kNone;
};

#endif // SVG_DRAWN_ITEM_KEYS_H
