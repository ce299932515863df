// A coverage run of the graphics manager and the origin of the port it
// was made in, so that another port can draw or test it moved by the
// difference of the origins. The item owns the run.
//
// Stand-in until the render cache and the shapes that cache runs exist:
// the item is not yet a cache item, and its owner deletes it.
#ifndef SVG_CACHED_ZYG_RUN_H
#define SVG_CACHED_ZYG_RUN_H

#include "SVGInt16Point.h"
#include "XPMemory.h"
#include "ZygInterfaces.h"

class SVGCachedZygRun : public XPAllocated {
public:
    // Takes over the run.
    SVGCachedZygRun(const ZygRun* run, SVGInt16Point origin) : m_run(run), m_origin(origin) {}
    SVGCachedZygRun(const SVGCachedZygRun&) = delete;
    SVGCachedZygRun& operator=(const SVGCachedZygRun&) = delete;
    virtual ~SVGCachedZygRun();

    const ZygRun* getRun() const { return m_run; }
    SVGInt16Point getOrigin() const { return m_origin; }

private:
    const ZygRun* m_run;
    SVGInt16Point m_origin;
};

#endif // SVG_CACHED_ZYG_RUN_H
