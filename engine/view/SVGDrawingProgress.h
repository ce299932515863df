// When a drawing into the host's buffer takes long, the user sees nothing
// of it until it ends: everything runs on the host's one thread. So the
// view has the host copy what is drawn so far to the screen now and then
// while it draws. This keeps the area being drawn and the times of those
// showings; the view decides which drawings may be shown half done.
#ifndef SVG_DRAWING_PROGRESS_H
#define SVG_DRAWING_PROGRESS_H

#include <cstdint>

#include "SVGInt16Rect.h"

class SVGDrawingProgress {
public:
    // Milliseconds between showings unless the engine option
    // "draw-progress-interval" says otherwise; 0 shows at every look.
    static constexpr uint64_t kDefaultInterval = 250;
    static uint64_t intervalFromOptions();

    // A drawing of `area` (document device coordinates) starts at `now`: it is
    // first shown an interval later.
    void start(const SVGInt16Rect& area, uint64_t now, uint64_t interval);
    // The drawing ended: nothing is shown any more.
    void end() { m_drawing = false; }
    // Whether the area is to be shown at `now`; the next showing is then
    // an interval later.
    bool due(uint64_t now);
    const SVGInt16Rect& area() const { return m_area; }

private:
    bool m_drawing = false;
    SVGInt16Rect m_area;
    uint64_t m_interval = kDefaultInterval;
    uint64_t m_due = 0;
};

#endif // SVG_DRAWING_PROGRESS_H
