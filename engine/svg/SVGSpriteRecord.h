// Stand-in for the cached picture of a sprite run until sprites are drawn:
// the element at the head of a run owns it together with its pixel array.
#ifndef SVG_SPRITE_RECORD_H
#define SVG_SPRITE_RECORD_H

#include <cstdint>

#include "XPMemory.h"

struct SVGSpriteRecord : public XPAllocated {
    SVGSpriteRecord() = default;
    SVGSpriteRecord(const SVGSpriteRecord&) = delete;
    SVGSpriteRecord& operator=(const SVGSpriteRecord&) = delete;
    ~SVGSpriteRecord() { delete[] pixels; }

    uint8_t* pixels = nullptr;
};

#endif // SVG_SPRITE_RECORD_H
