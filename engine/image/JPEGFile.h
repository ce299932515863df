// The handle-based JPEG file interface over the decoder, and the
// whole-image reader the JPEG loader uses. Every operation returns a code
// (ImageCodes.h) and never raises: kImageErrorNoMemory when memory ran out,
// kImageErrorFormat for anything the decoder refuses or that ends early.
// There is no writing side: nothing in the engine encodes JPEG.
#ifndef JPEG_FILE_H
#define JPEG_FILE_H

#include <cstddef>
#include <cstdint>

#include "ImageStreamCallbacks.h"

// The caller's information record, copied at open. Images decoded for
// display take no resolution from the file, so reading leaves it alone.
constexpr int kJPEGInformationWords = 7;
constexpr int kJPEGResolutionWord = 4;  // pixels per inch, 16.16 fixed point

struct JPEGInformation {
    int32_t words[kJPEGInformationWords];
};

// JPEGGetLong items.
constexpr int32_t kJPEGItemWidth = 0;
constexpr int32_t kJPEGItemHeight = 1;
constexpr int32_t kJPEGItemComponents = 2;
// JPEGGetBlock items: bytes of the segments kept while reading.
constexpr int32_t kJPEGBlockICCProfile = 6;     // every "ICC_PROFILE" APP2 chunk's data, in order
constexpr int32_t kJPEGBlockJFIF = 7;           // the first "JFIF" APP0's bytes after the identifier
constexpr int32_t kJPEGBlockImageResources = 8;  // the first "Tessarine 3.0" APP13's bytes after it

constexpr char kJPEGModeRead = 'r';

struct JPEGHandle;

// Opens stream for reading (mode 'r'; any other mode answers
// kImageErrorOpenMode): reads the header and, for an image whose scans
// must all be read before its lines (progressive ones), every scan. The
// handle keeps a copy of the record, through which everything is read and
// allocated. On failure *handle is null and nothing stays allocated.
int32_t JPEGOpen(const JPEGCallbacks* callbacks, void* stream, const JPEGInformation* information, char mode,
                 JPEGHandle** handle);

// Frees the handle with everything it holds. Answers code when it is not 0
// (a null handle answers code), else the result of closing.
int32_t JPEGClose(JPEGHandle* handle, int32_t code);

// Width, height or components; kImageErrorItem for another item.
int32_t JPEGGetLong(JPEGHandle* handle, int32_t item, int32_t* value);

// The next line: width x components bytes, interleaved in component order,
// colour-converted as the file says. kImageErrorFormat when no line is
// left.
int32_t JPEGGetRow(JPEGHandle* handle, uint8_t* destination);

// Copies up to capacity bytes of a kept block into destination and sets
// *length to the bytes delivered; with a null destination only counts (the
// whole block, whatever the capacity). A missing block delivers nothing.
// kImageErrorItem for an unknown item.
int32_t JPEGGetBlock(JPEGHandle* handle, int32_t item, uint8_t* destination, uint32_t capacity, uint32_t* length);

// Decodes the whole image: an information record for the caller to free
// (it reads nothing from it), width, height, components (1 to 4)
// and width x height x components bytes of pixels, rows top to bottom.
// Four-component samples come inverted, so inverted CMYK becomes ordinary
// CMYK. The caller frees the record and the pixels through the callback
// record. On failure every output is 0 or null and nothing stays
// allocated.
int32_t ReadJPEGStream(const JPEGCallbacks* callbacks, void* stream, JPEGInformation** information,
                       int32_t* width, int32_t* height, int32_t* components, unsigned char** pixels);

// As ReadJPEGStream, but an image at least twice maxWidth x maxHeight each
// way (both above 0) comes back reduced while its lines are read: each
// block of n x n pixels becomes their average, n the largest whole number
// that keeps the result at least maxWidth x maxHeight (ImageReduction.h).
// Width and height are those of the result. The file's pixels are never
// all held at once.
int32_t ReadJPEGStreamAtMost(const JPEGCallbacks* callbacks, void* stream, JPEGInformation** information,
                             int32_t* width, int32_t* height, int32_t* components, unsigned char** pixels,
                             int32_t maxWidth, int32_t maxHeight);

// The size and component count of the frame a JPEG file announces, read
// from its markers without decoding anything; false when the bytes reach
// no frame header (a scan or the end comes first, or a segment is broken).
bool JPEGFrameSize(const uint8_t* bytes, size_t size, uint32_t* width, uint32_t* height, int32_t* components);

#endif // JPEG_FILE_H
