/*
 * Decodes a PNG held in a chunk buffer and translates the reader's information record into the
 * loader's separate outputs. The pixels and any colour map pass to the caller, while a failed read
 * answers null and a null map.
 */
#include "HTChunk8Stream.h"
#include "ImageColorSpace.h"
#include "ImageLoaders.h"
#include "PNGReader.h"

unsigned char* LoadPNGImage(HTChunk8* buffer, int32_t& numColors, unsigned char*& colorMap, int32_t& width,
                            int32_t& height, int32_t& byteWidth, int32_t& bitDepth, int32_t& colorSpace,
                            int32_t& hasBGColor, int32_t& bgColor, int32_t& transparentColor,
                            int32_t& hasTransparentColor, int32_t maxWidth, int32_t maxHeight)
{
    numColors = 0;
    colorMap = nullptr;
    width = height = byteWidth = bitDepth = colorSpace = 0;
    // The two colour values are not reset here: each is written only when its flag becomes 1, so
    // callers must test the flag first.
    hasBGColor = hasTransparentColor = 0;
    if (buffer == nullptr)
        return nullptr;

    buffer->readPosition = 0;
    const PNGCallbacks callbacks = HTChunk8StreamCallbacks();
    PNGImageInfo info;
    int32_t samplesPerPixel = 0;
    unsigned char* pixels = nullptr;
    if (ReadPNGStreamAtMost(&callbacks, buffer, &info, &width, &height, &samplesPerPixel, &pixels, maxWidth,
                            maxHeight)
        != kPNGReadOK)
        return nullptr;

    numColors = info.paletteCount;
    colorMap = info.colorMap;
    byteWidth = static_cast<int32_t>(info.rowBytes);
    // Four samples of 8 bits give 32; a 4-bit palette index gives 4.
    bitDepth = samplesPerPixel * info.bitsPerSample;
    // Zero stands for none, so a gray key of level 0 is reported as no transparent colour.
    if (info.transparentColor != 0) {
        hasTransparentColor = 1;
        transparentColor = static_cast<int32_t>(info.transparentColor);
    }
    if (info.hasBackground) {
        hasBGColor = 1;
        bgColor = static_cast<int32_t>(info.background);
    }
    colorSpace = info.isColor ? kImageColorTypeRGB : kImageColorTypeGray;
    if (info.hasAlpha)
        colorSpace |= kImageHasTransparency | kImageHasAlphaChannel;
    else if (info.isColor && !info.hasNoPalette && (info.transparentColor != 0 || info.paletteHasTranslucency))
        colorSpace |= kImageHasTransparency;
    return pixels;
}
