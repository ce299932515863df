/*
 * Turns an image's colour space, layout and bits per pixel into byte offsets within a pixel. The
 * colour space is looked up first, its base family picks the gray or RGB branch, and the RGB
 * branch takes its offsets from the layout.
 */
#include "PixelFormats.h"

namespace zyg {

namespace {

// Offsets of red, green, blue and the fourth byte (alpha or padding).
struct ColorOrder {
    int red, green, blue, fourth;
};

ColorOrder orderOf(uint32_t layout, uint32_t bytesPerPixel)
{
    if (layout == kZygLayoutBlueFirst)
        return {2, 1, 0, 3};
    // Three-byte pixels have no leading fourth byte, so layout 0 gives red at 0 here, not 1.
    if (layout == kZygLayoutRedFirst || bytesPerPixel == 3)
        return {0, 1, 2, 3};
    return {1, 2, 3, 0};
}

} // namespace

bool pixelFormatOf(const ImageData& image, PixelFormat& format)
{
    const ColorSpaceData* space = gColorSpaces.instance(image.colorSpace.get());
    if (!space || space->family == kZygFamilyIndexed)
        return false;
    if (image.layout != 0 && image.layout != kZygLayoutBlueFirst && image.layout != kZygLayoutRedFirst)
        return false;
    // Filled locally so that a refused image leaves the caller's format untouched.
    PixelFormat result;
    if (space->baseFamily == kZygFamilyGray) {
        if (image.bitsPerPixel != (space->hasAlpha ? 16u : 8u))
            return false;
        result.bytesPerPixel = image.bitsPerPixel / 8;
        result.gray = 0;
        if (space->hasAlpha)
            result.alpha = 1;
    } else if (space->baseFamily == kZygFamilyRGB) {
        // 32 bits pass with or without alpha; 24 only without.
        if (image.bitsPerPixel != 32 && (space->hasAlpha || image.bitsPerPixel != 24))
            return false;
        result.bytesPerPixel = image.bitsPerPixel / 8;
        const ColorOrder order = orderOf(image.layout, result.bytesPerPixel);
        result.red = order.red;
        result.green = order.green;
        result.blue = order.blue;
        if (result.bytesPerPixel == 4)
            (space->hasAlpha ? result.alpha : result.padding) = order.fourth;
    } else {
        return false;
    }
    format = result;
    return true;
}

} // namespace zyg
