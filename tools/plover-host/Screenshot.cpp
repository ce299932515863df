/*
 * Reads a window's pixels from the X server, scales each colour channel to 8 bits by the visual's
 * masks, and hands the packed RGB rows to libpng's simplified API.
 */
#include "Screenshot.h"

#include <X11/Xutil.h>
#include <png.h>

#include <cstring>
#include <vector>

namespace {

// The 8-bit value of the channel `mask` selects.
unsigned char channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    // The shift ends at the mask's lowest set bit, so the zero test above must come first or this
    // loop would find no bit to stop at.
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    // The channel's largest value, for a mask of adjoining bits. Mask 0xF800 gives shift 11 and
    // top 31, so a field of 16 becomes 16 * 255 / 31 = 131.
    const unsigned long top = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / top);
}

} // namespace

bool saveWindowAsPNG(Display* display, Window window, const std::string& path)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width <= 0 || attributes.height <= 0)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long red = attributes.visual->red_mask;
    const unsigned long green = attributes.visual->green_mask;
    const unsigned long blue = attributes.visual->blue_mask;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(attributes.width) * attributes.height * 3);
    std::size_t at = 0;
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            rgb[at++] = channel(pixel, red);
            rgb[at++] = channel(pixel, green);
            rgb[at++] = channel(pixel, blue);
        }
    }
    // The pixels are already copied into rgb, so the image can go before the write, whose outcome
    // then needs no cleanup here.
    XDestroyImage(image);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(attributes.width);
    png.height = static_cast<png_uint_32>(attributes.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}
