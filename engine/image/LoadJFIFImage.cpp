/*
 * Decodes a JPEG held in a chunk buffer into 8-bit components, handing the size limits on to the
 * stream reader.
 */
#include "HTChunk8Stream.h"
#include "ImageCodes.h"
#include "ImageLoaders.h"
#include "JPEGFile.h"

unsigned char* LoadJFIFImage(HTChunk8* buffer, int32_t& width, int32_t& height, int32_t& byteWidth,
                             int32_t& bitDepth, int32_t maxWidth, int32_t maxHeight)
{
    width = height = byteWidth = bitDepth = 0;
    if (buffer == nullptr)
        return nullptr;

    buffer->readPosition = 0;
    const JPEGCallbacks callbacks = HTChunk8StreamCallbacks();
    JPEGInformation* information = nullptr;
    // The reader fills these locals, copied out only on success, so a failed read leaves the
    // outputs 0.
    int32_t imageWidth = 0, imageHeight = 0, components = 0;
    unsigned char* pixels = nullptr;
    const int32_t code = ReadJPEGStreamAtMost(&callbacks, buffer, &information, &imageWidth, &imageHeight,
                                              &components, &pixels, maxWidth, maxHeight);
    callbacks.free(information);
    if (code != kImageNoError)
        return nullptr;
    width = imageWidth;
    height = imageHeight;
    // Three components at a width of 10 give 30 bytes a row and 24 bits a pixel.
    byteWidth = components * imageWidth;
    bitDepth = components * 8;
    return pixels;
}
