// The animation clock's time stamp as UI events carry it: the time word and
// a second word that only the animation timing engine interprets.
#ifndef SVG_ANIMATION_TIME_H
#define SVG_ANIMATION_TIME_H

#include <cstdint>

struct SVGAnimationTime {
    int32_t time;
    uint32_t second;
};

#endif // SVG_ANIMATION_TIME_H
