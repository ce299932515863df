// Colours of calibrated spaces converted with Little CMS from the space's
// profile into the port's destination profile (the built-in sRGB unless
// the port was given another). The transforms are made on first use and
// kept until the library stops.
#ifndef ZYG_PROFILE_TRANSFORMS_H
#define ZYG_PROFILE_TRANSFORMS_H

#include "IccProfiles.h"

namespace zyg {

// A colour of the source profile's space (its colour components, each
// from 0 to 1; Lab in the ICC encoding) as red, green and blue from 0 to 1
// in the destination's space (the built-in sRGB for null). The intent is
// the graphics manager's: 0 to 3, or -1 for the source profile's own.
// False when no transform between the two can be made.
bool convertColor(const IccProfile& source, VLMRenderIntent intent, const IccProfile* destination,
                  const float* components, float rgb[3]);

// The same for count pixels of 8-bit samples, packed as the source's
// family has them (gray 1, RGB and Lab 3, CMYK 4 bytes a pixel), into
// packed 8-bit red, green and blue (3 bytes a pixel). Straight colours
// only: alpha has no part in it.
bool convertPixels(const IccProfile& source, VLMRenderIntent intent, const IccProfile* destination,
                   const uint8_t* samples, uint8_t* rgb, uint32_t count);

// Whether convertPixels gives RGB samples of the source back as they are:
// an RGB profile converted into itself.
bool convertsRGBUnchanged(const IccProfile& source, const IccProfile* destination);

// Whether colours can be converted into the profile, so that a port may
// draw in its space: an RGB or gray profile usable as output.
bool canBeDestination(const IccProfile& profile);

// Closes every transform kept (when the library stops).
void releaseColorTransforms();

} // namespace zyg

#endif // ZYG_PROFILE_TRANSFORMS_H
