// The GIF codec: reads the first image of a GIF87a or GIF89a file into one
// byte per pixel (palette indices) and a colour map, and writes GIF89a
// files. Everything goes through a GIFCallbacks record; all state is local
// to a call.
#ifndef GIF_CODEC_H
#define GIF_CODEC_H

#include <cstdint>

#include "ImageStreamCallbacks.h"

// Colour maps have room for every byte value, 4 bytes an entry in the order
// alpha, red, green, blue; entries past the file's colour count are 0
// (transparent black), so no pixel byte indexes outside the map.
constexpr int32_t kGIFColorMapEntries = 256;
constexpr int32_t kGIFColorMapBytes = kGIFColorMapEntries * 4;

// What ReadGIFFile tells beyond the pixels; allocated through the record,
// freed by the caller through it.
struct GIFImageInfo {
    int32_t interlaced;
    int32_t transparent;  // a graphic control extension named a transparent index
};

// Decodes the first image. On success: width and height of the image (not
// the screen); width x height pixel bytes, rows top to bottom; the colour
// count and a kGIFColorMapBytes map of the local colour table, else the
// global one, with alpha 0 at the transparent index when there is one; the
// screen's background index; the transparent index (255 when none was
// given) and whether one was given; whether the file has a global table.
// The caller frees info, pixels and colourMap through the record.
//
// Answers 0; kImageErrorParameter for a wrong signature, a bad graphic
// control extension, an unexpected block, an image without any colour
// table, an image without pixels or beyond the image limits, or an LZW code
// size above 11; the record's ioErrorCode when the file ends early; its
// memoryErrorCode when an allocation fails. On failure every output is 0 or
// null and nothing stays allocated. Damaged LZW data is no failure: the
// pixels after the damage are 0.
int32_t ReadGIFFile(const GIFCallbacks* callbacks, void* stream, GIFImageInfo** info, int32_t* width,
                    int32_t* height, unsigned char** pixels, int32_t* colorCount, unsigned char** colorMap,
                    uint8_t* backgroundIndex, uint8_t* transparentIndex, int32_t* hasGlobalTable,
                    int32_t* transparent);

// Writes a GIF89a file of one image: a global table of colorCount (1 to
// 256) entries of colorMap (4 bytes each, red, green, blue in bytes 1 to 3)
// padded with black to a power of two, a graphic control extension naming
// transparentIndex when `transparent` is set, and the pixels (width x
// height bytes, each below the padded table size), interlaced on request.
// Answers 0, kImageErrorParameter for arguments outside those ranges, or
// the record's I/O or memory error code.
int32_t WriteGIFFile(const GIFCallbacks* callbacks, void* stream, bool interlaced, bool transparent,
                     int32_t width, int32_t height, const unsigned char* pixels, int32_t colorCount,
                     const unsigned char* colorMap, uint8_t transparentIndex);

#endif // GIF_CODEC_H
