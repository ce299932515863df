// The colour-space word of a decoded raster: the colour type in bits 0-3,
// and flags for transparency and for an alpha channel in the pixels.
#ifndef IMAGE_COLOR_SPACE_H
#define IMAGE_COLOR_SPACE_H

#include <cstdint>

constexpr int32_t kImageColorTypeGray = 0;
constexpr int32_t kImageColorTypeRGB = 1;
constexpr int32_t kImageColorTypeCMYK = 2;
constexpr int32_t kImageColorTypeMask = 0x0F;
// The image carries transparency: an alpha channel, or alpha in its palette.
constexpr int32_t kImageHasTransparency = 0x10;
// The pixel data has an alpha channel (always with kImageHasTransparency).
constexpr int32_t kImageHasAlphaChannel = 0x200;

#endif // IMAGE_COLOR_SPACE_H
