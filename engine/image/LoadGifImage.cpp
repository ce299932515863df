/*
 * Decodes a GIF held in a chunk buffer into one block of 8-bit palette indices that the caller
 * receives. The outputs are reset first, then the codec reads from the start of the buffer through
 * a callback record, and after a successful read the row length, depth and transparency are
 * derived from what it reported.
 */
#include "GIFCodec.h"
#include "HTChunk8Stream.h"
#include "ImageCodes.h"
#include "ImageLoaders.h"

unsigned char* LoadGifImage(HTChunk8* buffer, int32_t& numColors, unsigned char*& colorMap, int32_t& transparentColor,
                            int32_t& bgColor, int32_t& width, int32_t& height, int32_t& byteWidth, int32_t& bitDepth,
                            int32_t& hasBGColor, int32_t& hasTransparentColor)
{
    numColors = 0;
    colorMap = nullptr;
    transparentColor = -1;
    bgColor = 0;
    width = height = byteWidth = bitDepth = 0;
    hasBGColor = hasTransparentColor = 0;
    if (buffer == nullptr)
        return nullptr;

    buffer->readPosition = 0;
    // A file that ends early is data the codec cannot accept.
    const GIFCallbacks callbacks = HTChunk8GIFCallbacks(kImageErrorFormat, kImageErrorNoMemory);
    GIFImageInfo* info = nullptr;
    unsigned char* pixels = nullptr;
    uint8_t backgroundIndex = 0;
    uint8_t transparentIndex = 0;
    int32_t hasGlobalTable = 0;
    int32_t transparent = 0;
    if (ReadGIFFile(&callbacks, buffer, &info, &width, &height, &pixels, &numColors, &colorMap, &backgroundIndex,
                    &transparentIndex, &hasGlobalTable, &transparent)
        != kImageNoError)
        return nullptr;
    // The codec's information record is not passed on, so it goes back through the record that
    // served the read.
    callbacks.free(info);

    byteWidth = width;
    bitDepth = 8;
    bgColor = backgroundIndex;
    if (transparent) {
        // The flag is needed because index 0 is a valid transparent entry.
        hasTransparentColor = 1;
        transparentColor = transparentIndex;
    }
    return pixels;
}
