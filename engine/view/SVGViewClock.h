// The millisecond clock the view object times its actions and updates by.
// It reads the engine's clock; a test puts a clock of its own in its place
// so that no verdict depends on how fast the machine runs.
#ifndef SVG_VIEW_CLOCK_H
#define SVG_VIEW_CLOCK_H

#include <cstdint>

class SVGViewClock {
public:
    typedef uint64_t (*Source)();

    static uint64_t now();
    // Null goes back to the engine's clock.
    static void setSource(Source source);
};

#endif // SVG_VIEW_CLOCK_H
