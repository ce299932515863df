/*
 * Measures how far two PNG pictures differ while forgiving small colour changes and shifts of one
 * pixel. load decodes a file to RGBA and puts it on a backdrop; disagreement then compares two
 * such pictures in both directions and keeps the worse share. Both pictures should be loaded with
 * the same backdrop, since it changes the stored values.
 */
#include "PngAgreement.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace PngAgreement {

namespace {

const int kTolerance = 32;

const unsigned char* pixelAt(const Picture& picture, int x, int y)
{
    return &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
}

// A difference of exactly kTolerance still matches, and one channel beyond it, alpha included, is
// enough to fail.
bool near(const unsigned char* a, const unsigned char* b)
{
    for (int c = 0; c < 4; ++c) {
        if (std::abs(int(a[c]) - int(b[c])) > kTolerance)
            return false;
    }
    return true;
}

void applyBackdrop(Backdrop backdrop, std::vector<unsigned char>& rgba)
{
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const int alpha = rgba[i + 3];
        for (int c = 0; c < 3; ++c) {
            // Adding 127 rounds to nearest. Colour 200 at alpha 128 gives 25727 / 255 = 100, and
            // on white 100 + 255 - 128 = 227. The product never exceeds alpha, so the white sum
            // stays within 255.
            const int premultiplied = (rgba[i + c] * alpha + 127) / 255;
            rgba[i + c] = static_cast<unsigned char>(backdrop == Backdrop::kWhite ? premultiplied + 255 - alpha
                                                                                   : premultiplied);
        }
        if (backdrop == Backdrop::kWhite)
            rgba[i + 3] = 255;
    }
}

} // namespace

bool load(const std::string& path, Backdrop backdrop, Picture& out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // out is written only from here on, so a failed load leaves the caller's picture as it was.
    applyBackdrop(backdrop, rgba);
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.swap(rgba);
    return true;
}

double offShare(const Picture& a, const Picture& b)
{
    if (a.width <= 0 || a.height <= 0)
        return 0;
    std::size_t off = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            bool matched = false;
            // Searches the 3 by 3 neighbourhood in b, clipped at its edges, and stops at the first
            // match.
            for (int ny = std::max(0, y - 1); ny <= std::min(b.height - 1, y + 1) && !matched; ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(b.width - 1, x + 1) && !matched; ++nx)
                    matched = near(pixelAt(a, x, y), pixelAt(b, nx, ny));
            }
            off += !matched;
        }
    }
    return double(off) / (double(a.width) * a.height);
}

double disagreement(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height || a.width <= 0 || a.height <= 0)
        return -1;
    // One direction can miss a difference: a lone dot in b leaves a's pixels matched by their
    // neighbours, but the dot itself finds no match in a.
    return std::max(offShare(a, b), offShare(b, a));
}

} // namespace PngAgreement
