// The cached picture of a sprite run, held by the run's first element: the
// pixels as the run drew them in device space (the record owns them) and
// the inverse of the device matrix they were drawn under, which places
// them again as long as the scale and rotation stay the same.
#ifndef SVG_SPRITE_RECORD_H
#define SVG_SPRITE_RECORD_H

#include <cstdint>

#include "SVGImageRecord.h"
#include "SVGMatrix.h"
#include "XPMemory.h"

struct SVGSpriteRecord : public XPAllocated {
    SVGSpriteRecord() = default;
    SVGSpriteRecord(const SVGSpriteRecord&) = delete;
    SVGSpriteRecord& operator=(const SVGSpriteRecord&) = delete;
    ~SVGSpriteRecord() { delete[] static_cast<uint8_t*>(image.baseAddress); }

    _SVGImageRecord image;
    SVGMatrix matrix = SVGMatrix::identity;
};

#endif // SVG_SPRITE_RECORD_H
