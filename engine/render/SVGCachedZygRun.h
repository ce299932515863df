// A render-cache item holding a coverage run of the graphics manager and
// the origin of the port it was made in, so that another port can draw or
// test it moved by the difference of the origins. The item owns the run.
//
// It is made locked for its maker (the port's GetCurrentZygRun). An item
// that leaves the cache unlocked, or whose last lock is released after it
// has left the cache or never entered it, is done with: it releases the
// run and is deleted (by itself, or by the releaser when releaseLock
// answers true).
#ifndef SVG_CACHED_ZYG_RUN_H
#define SVG_CACHED_ZYG_RUN_H

#include "SVGCacheItem.h"
#include "SVGInt16Point.h"
#include "ZygInterfaces.h"

class SVGCachedZygRun : public SVGCacheItem {
public:
    // Takes over the run.
    SVGCachedZygRun(const ZygRun* run, SVGInt16Point origin)
        : SVGCacheItem(kHeldByMaker), m_run(run), m_origin(origin)
    {}
    ~SVGCachedZygRun() override;

    void onRemovalFromCache() override;

    const ZygRun* getRun() const { return m_run; }
    SVGInt16Point getOrigin() const { return m_origin; }

private:
    const ZygRun* m_run;
    SVGInt16Point m_origin;
};

#endif // SVG_CACHED_ZYG_RUN_H
