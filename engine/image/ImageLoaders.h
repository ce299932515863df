// The loaders that decode a complete image transfer (an HTChunk8, read from
// its start) with one codec each. Each answers the pixel data, rows top to
// bottom, owned by the caller and freed with the engine's allocator, or
// null when the bytes do not decode; a failed loader leaves its outputs as
// it set them first.
#ifndef IMAGE_LOADERS_H
#define IMAGE_LOADERS_H

#include <cstdint>

#include "HTChunk8.h"

// Pixels as the file packs them after 16-bit samples become 8 bits. Sets
// every output but bgColor and transparentColor to 0 (colorMap to null)
// first; those two are written only when the file has the chunk. On
// success: the palette as a 256-entry colour map owned by the caller (null
// without a palette) and its entry count; the row length in bytes; bits per
// pixel; the colour-space word (gray or RGB, plus kImageHasTransparency |
// kImageHasAlphaChannel with an alpha channel, or kImageHasTransparency for
// a palette image with a translucent entry); a background from bKGD and a
// non-zero transparent colour from tRNS, with their flags. With a largest
// size (both above 0) an image at least twice as large each way may come
// back reduced, no smaller than that size (ReadPNGStreamAtMost); width and
// height are then the reduced ones.
unsigned char* LoadPNGImage(HTChunk8* buffer, int32_t& numColors, unsigned char*& colorMap, int32_t& width,
                            int32_t& height, int32_t& byteWidth, int32_t& bitDepth, int32_t& colorSpace,
                            int32_t& hasBGColor, int32_t& bgColor, int32_t& transparentColor,
                            int32_t& hasTransparentColor, int32_t maxWidth = 0, int32_t maxHeight = 0);

// One palette index byte per pixel of the file's first image, with a
// 256-entry colour map owned by the caller (alpha 0 at the transparent
// index) and the colour count; byteWidth = width, bitDepth 8; bgColor the
// screen's background index, hasBGColor 0; transparentColor the transparent
// index, or -1 when the file names none, and its flag.
unsigned char* LoadGifImage(HTChunk8* buffer, int32_t& numColors, unsigned char*& colorMap, int32_t& transparentColor,
                            int32_t& bgColor, int32_t& width, int32_t& height, int32_t& byteWidth, int32_t& bitDepth,
                            int32_t& hasBGColor, int32_t& hasTransparentColor);

// Samples of 1, 3 or 4 components a pixel, interleaved (gray, RGB, or
// CMYK with the inverted samples of the file made ordinary); byteWidth =
// components x width, bitDepth = components x 8. With a largest size (both
// above 0) an image at least twice as large each way comes back reduced,
// no smaller than that size (ReadJPEGStreamAtMost); width and height are
// then the reduced ones.
unsigned char* LoadJFIFImage(HTChunk8* buffer, int32_t& width, int32_t& height, int32_t& byteWidth,
                             int32_t& bitDepth, int32_t maxWidth = 0, int32_t maxHeight = 0);

#endif // IMAGE_LOADERS_H
