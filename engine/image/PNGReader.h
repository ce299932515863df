// Decodes a whole PNG file through libpng into one pixel buffer plus the
// palette, transparency and background in the engine's colour conventions.
// 16-bit samples become 8 bits (the high byte), a gAMA chunk without an
// sRGB chunk is corrected for a display gamma of 2.2, Adam7 images are
// de-interlaced; palette, gray and sub-byte layouts stay as in the file.
#ifndef PNG_READER_H
#define PNG_READER_H

#include <cstddef>
#include <cstdint>

#include "ImageStreamCallbacks.h"

// Palette colour maps have room for every index a pixel of up to 8 bits can
// hold, 4 bytes an entry in the order alpha, red, green, blue; entries past
// the palette are 0 (transparent black).
constexpr int32_t kPNGColorMapEntries = 256;
constexpr int32_t kPNGColorMapBytes = kPNGColorMapEntries * 4;

// Results of ReadPNGStream.
constexpr int32_t kPNGReadOK = 0;
constexpr int32_t kPNGNotPNG = 1;          // the first 8 bytes are not the PNG signature
constexpr int32_t kPNGNoReadStruct = 2;    // libpng's read structure could not be made
constexpr int32_t kPNGNoInfoStruct = 3;    // libpng's information structure could not be made
constexpr int32_t kPNGLibraryError = 99;   // bad or truncated data, too large, or no memory

struct PNGImageInfo {
    int32_t isColor;       // the colour type has the colour bit (RGB, RGBA, palette)
    int32_t hasNoPalette;  // 1 without a palette
    int32_t hasAlpha;      // the pixels carry an alpha channel
    size_t rowBytes;       // after the transformations
    int32_t bitsPerSample;  // the file's bit depth, 8 for 16
    int32_t paletteCount;
    unsigned char* colorMap;  // kPNGColorMapBytes with a palette, else null; the caller frees it
    int32_t hasBackground;    // a usable bKGD chunk was found
    // The bKGD value: 0 for a palette image (its entry gets alpha 0 instead),
    // a packed colour for a colour image, a gray level for a gray one.
    uint32_t background;
    // The tRNS value of a gray or colour image (0 for none): a gray level, or
    // a packed colour.
    uint32_t transparentColor;
    int32_t paletteHasTranslucency;  // some tRNS palette alpha is not 255
};

// A colour as one 32-bit value whose bytes in memory order are 255, red,
// green, blue.
uint32_t PNGPackedColor(uint8_t red, uint8_t green, uint8_t blue);

// Reads a PNG from stream through the record, whose allocator also serves
// libpng. On success answers kPNGReadOK with the information, width,
// height, samples per pixel after the transformations and the pixels
// (rowBytes x height bytes), which the caller frees through the record.
// On failure answers one of the other results, with every output 0 or
// null and nothing left allocated.
int32_t ReadPNGStream(const PNGCallbacks* callbacks, void* stream, PNGImageInfo* info, int32_t* width,
                      int32_t* height, int32_t* samplesPerPixel, unsigned char** pixels);

// As ReadPNGStream, but an image that is at least twice maxWidth x
// maxHeight each way (both above 0) is reduced while it is read, when its
// samples are of 8 bits or more and it is not interlaced: each block of
// n x n pixels becomes one, n the largest whole number that keeps the
// result at least maxWidth x maxHeight (the last blocks of a row or column
// may be partial). Colours are averaged, weighted by alpha; palette
// indices, and images with a transparent colour, take each block's first
// pixel. Width, height and rowBytes are those of the result. The file's
// pixels are never all held at once.
int32_t ReadPNGStreamAtMost(const PNGCallbacks* callbacks, void* stream, PNGImageInfo* info, int32_t* width,
                            int32_t* height, int32_t* samplesPerPixel, unsigned char** pixels,
                            int32_t maxWidth, int32_t maxHeight);

#endif // PNG_READER_H
