// The description of a port's or an image's pixels, and the key colours
// of an image. Ports fill the record for the pixels they draw into; images
// decoded with a palette carry it in the last two fields.
#ifndef SVG_IMAGE_RECORD_H
#define SVG_IMAGE_RECORD_H

#include <cstdint>

#include "SVGInt16Rect.h"

struct _SVGImageRecord {
    // The pixels in the port's own device space.
    SVGInt16Rect bounds;
    // The first byte of the top row.
    void* baseAddress = nullptr;
    // Signed distance from one row to the next.
    int32_t rowBytes = 0;
    // The colour-space word: its low four bits are the colour-space family
    // (0 gray, 1 colour), 0x10 marks pixels with alpha, 0x100 a colour
    // image without alpha made with the graphics manager's option 256.
    uint16_t format = 0;
    int16_t bitsPerPixel = 0;
    // Decode array, palette-entry count and palette: null and 0 in every
    // record a port makes.
    float* decode = nullptr;
    uint32_t paletteEntries = 0;
    uint8_t* palette = nullptr;

    static constexpr uint16_t kFamilyMask = 0x000F;
    static constexpr uint16_t kColor = 0x0001;
    static constexpr uint16_t kAlpha = 0x0010;
    static constexpr uint16_t kBlueFirst = 0x0100;
};

// The colours of an image that are not drawn: a range of packed pixel
// values, each laid out in memory as the graphics manager packs a key
// colour (255, red, green, blue for colour pixels; the gray value in the
// first byte, the others 0, for gray ones). Images give one colour as
// both bounds.
struct _SVGChromaKey {
    uint32_t low = 0;
    uint32_t high = 0;
};

#endif // SVG_IMAGE_RECORD_H
