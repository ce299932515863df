// How colours of every colour space become the device RGB that ports
// composite. Device spaces convert by their family (CMYK without a
// profile). Every colour of a space over a profile (constant colours,
// gradient stops, image pixels) is first read as its profile's family and
// then passes through calibratedToDevice or convertCalibratedSpan, the one
// place where profiles are to be applied; profiles are not read yet, so
// those colours convert as device colours of that family.
#ifndef ZYG_COLOR_CONVERSION_H
#define ZYG_COLOR_CONVERSION_H

#include "ColorSpaces.h"
#include "Spans.h"

namespace zyg {

// A colour with straight alpha, each value from 0 to 1.
struct Rgba {
    float red = 0, green = 0, blue = 0, alpha = 1;
};

// The device colour of components in the space (alpha first when it has
// it; an index into an indexed space's table); false for a space that has
// no such colours. Values outside 0 to 1 are clamped, a NaN alpha counts
// as opaque, an index past the table is clear.
bool colorOf(const ColorSpaceData& space, const float* components, Rgba& color);

// The device RGB of the colour values of a device family (gray 1, RGB 3,
// CMYK 4 values, each from 0 to 1); false for another family.
bool familyToRgb(ZygColorSpaceFamily family, const float* values, float (&rgb)[3]);

// The device colour of one entry of an indexed space's table, as a span
// pixel; clear for an index past the table.
uint32_t indexedEntry(const ColorSpaceData& space, uint32_t index, const ChannelOrder& order);

// Where a space over a profile converts (see above): a colour, and the
// pixels of a span read from an image in the space.
void calibratedToDevice(const ColorSpaceData& space, float (&rgb)[3]);
void convertCalibratedSpan(const ColorSpaceData& space, uint32_t* pixels, int32_t count, const ChannelOrder& order);

} // namespace zyg

#endif // ZYG_COLOR_CONVERSION_H
