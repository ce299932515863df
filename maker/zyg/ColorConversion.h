// How colours of every colour space become the RGB that ports composite.
// Device spaces convert by their family (CMYK without a profile) and are
// never converted further. Every colour of a space over a profile
// (constant colours, gradient stops, table entries, image pixels) is read
// as its profile's family and converted from the profile into the port's
// destination profile (null: the built-in sRGB), here and nowhere else.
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
// no such colours or a profile no conversion can be made from. Values
// outside 0 to 1 are clamped, a NaN alpha counts as opaque, an index past
// the table is clear.
bool colorOf(const ColorSpaceData& space, const float* components, const ProfileData* destination, Rgba& color);

// The device RGB of the colour values of a device family (gray 1, RGB 3,
// CMYK 4 values, each from 0 to 1); false for another family.
bool familyToRgb(ZygColorSpaceFamily family, const float* values, float (&rgb)[3]);

// The device colour of one entry of an indexed space's table, as a span
// pixel; clear for an index past the table.
uint32_t indexedEntry(const ColorSpaceData& space, uint32_t index, const ChannelOrder& order,
                      const ProfileData* destination);

// Converts the pixels of a span read from an image in a space over a
// profile: their samples sit in the span's red, green and blue bytes (gray
// in red), CMYK in red, green, blue and alpha (which becomes opaque). A
// span that cannot be converted stays as it is.
void convertCalibratedSpan(const ColorSpaceData& space, const ProfileData* destination, uint32_t* pixels,
                           int32_t count, const ChannelOrder& order);

// Whether convertCalibratedSpan leaves the span pixels of the space as they
// are (an RGB profile into itself), so that reading may skip it.
bool calibratedSpanUnchanged(const ColorSpaceData& space, const ProfileData* destination);

} // namespace zyg

#endif // ZYG_COLOR_CONVERSION_H
