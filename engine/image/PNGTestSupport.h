// A PNG file read back for the tests: its header, text chunks, significant
// bits and pixels as straight R, G, B, A bytes. Header only: no part of the
// library.
#ifndef PNG_TEST_SUPPORT_H
#define PNG_TEST_SUPPORT_H

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace pngtest {

// Every field other than ok has a use only when ok is true; a file that cannot be opened or read
// gives back the defaults.
struct ReadPNG {
    bool ok = false;
    unsigned width = 0;
    unsigned height = 0;
    int colorType = -1;
    int bitDepth = 0;
    std::map<std::string, std::string> texts;
    bool hasSignificantBits = false;
    png_color_8 significantBits = {};
    // Four bytes a pixel, alpha 255 for files without it.
    std::vector<unsigned char> rgba;

    // The caller keeps x and y inside the image, as nothing is checked. With width 10, at(3, 2)
    // points to byte (2 * 10 + 3) * 4 = 92.
    const unsigned char* at(unsigned x, unsigned y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

inline ReadPNG readPNG(const std::string& path)
{
    ReadPNG result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    // An error inside libpng jumps back to here. A fresh ReadPNG is returned so that no
    // half-filled header gets out.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return ReadPNG();
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Read before the transforms below are set, so colour type and depth are those stored in the
    // file.
    result.width = png_get_image_width(png, info);
    result.height = png_get_image_height(png, info);
    result.colorType = png_get_color_type(png, info);
    result.bitDepth = png_get_bit_depth(png, info);
    png_color_8p bits = nullptr;
    if (png_get_sBIT(png, info, &bits) && bits) {
        result.hasSignificantBits = true;
        // Copied, because the pointer leads into info, which is destroyed below.
        result.significantBits = *bits;
    }
    // Together these turn palette, grey, 16-bit and alpha-less files into the four bytes a pixel
    // that the buffer is sized for.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    // Sized once before the row pointers are taken; growing it later would leave them dangling.
    result.rgba.resize(size_t(result.width) * result.height * 4);
    for (unsigned y = 0; y < result.height; ++y)
        rows.push_back(&result.rgba[size_t(y) * result.width * 4]);
    png_read_image(png, rows.data());
    // Text chunks may follow the pixels, so the texts are fetched only after this. Of texts with
    // the same key the last one stays.
    png_read_end(png, info);
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    for (int i = 0; i < count; ++i)
        result.texts[texts[i].key] = texts[i].text;
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    result.ok = true;
    return result;
}

} // namespace pngtest

#endif // PNG_TEST_SUPPORT_H
