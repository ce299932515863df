// libpng reports errors by a long jump back to the setjmp in readImage, so
// no frame between the two (readImage itself, libpng's, and the callbacks
// below) holds an object with a destructor, and the locals of readImage
// that change after the setjmp are volatile.
#include "PNGReader.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "ImageLimits.h"
#include "ImageReduction.h"

namespace {

// Given to libpng as the screen gamma. With the default file gamma the product is 2.2 x 0.45455 =
// 1.00001, close enough to 1 that no correction is made.
constexpr double kDisplayGamma = 2.2;
// The file gamma assumed without a gAMA chunk: the inverse of the display
// gamma, so that libpng leaves the samples alone.
constexpr double kDefaultFileGamma = 0.45455;

// What the libpng callbacks need to reach the caller's record and stream. It lives in the frame of
// ReadPNGStreamAtMost, so it must outlast the libpng structures, whose memory is released through
// it.
struct PNGReadSession {
    const PNGCallbacks* callbacks;
    void* stream;
};

// libpng keeps the memory pointer and the read pointer apart. The first is set when the structure
// is created, the second only by png_set_read_fn in readImage, so allocation must not depend on
// the read pointer.
PNGReadSession* sessionOf(png_const_structrp png, bool memory)
{
    return static_cast<PNGReadSession*>(memory ? png_get_mem_ptr(png) : png_get_io_ptr(png));
}

// libpng requires that an error handler does not return. The message is dropped, and the jump
// makes readImage release everything and answer kPNGLibraryError.
[[noreturn]] void user_error_fn(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings do not stop the read, so a flaw that libpng only warns about still yields an image.
void user_warning_fn(png_structp, png_const_charp) {}

// A short read is an error at once: libpng would otherwise go on with
// whatever bytes the buffer held.
void user_read_data(png_structp png, png_bytep data, size_t length)
{
    const PNGReadSession* session = sessionOf(png, false);
    if (session->callbacks->read(data, kImageStreamMode, length, session->stream) != static_cast<long>(length))
        png_error(png, "unexpected end of data");
}

png_voidp allocateForLibpng(png_structp png, png_alloc_size_t size)
{
    // A null answer makes libpng fail creation or raise an error, depending on where it asked.
    return sessionOf(png, true)->callbacks->allocate(size);
}

void freeForLibpng(png_structp png, png_voidp block)
{
    sessionOf(png, true)->callbacks->free(block);
}

// 8 bits of a tRNS or bKGD sample of a file of the given bit depth: the
// high byte of 16-bit samples, like the pixels get.
uint8_t sampleByte(png_uint_16 value, int bitDepth)
{
    // At 16 bits 0x1234 becomes 0x12; at 2 bits the value 3 stays 3 and is not scaled up to 255,
    // matching pixels that keep their packing.
    return static_cast<uint8_t>(bitDepth > 8 ? value >> 8 : value & 0xFF);
}

// The tRNS and bKGD chunks as they are in the file, taken before the
// transformations can touch them.
struct PNGChunkValues {
    int transparentCount;  // palette alpha values
    // Only the first transparentCount entries are filled; the rest are indeterminate.
    png_byte transparentAlpha[256];
    bool hasTransparentColor;
    png_color_16 transparentColor;
    bool hasBackground;
    png_color_16 background;
};

void takeChunkValues(png_structp png, png_infop pngInfo, int colorType, PNGChunkValues& values)
{
    png_bytep alpha = nullptr;
    int count = 0;
    png_color_16p color = nullptr;
    values.transparentCount = 0;
    values.hasTransparentColor = false;
    // One chunk has two meanings: a list of alphas for a palette image, a single colour to treat
    // as transparent for a gray or RGB one.
    if (png_get_tRNS(png, pngInfo, &alpha, &count, &color) != 0) {
        if (colorType & PNG_COLOR_MASK_PALETTE) {
            // Bounded to 0..256 so that the copy below fits the array.
            values.transparentCount = count < 0 ? 0 : count > 256 ? 256 : count;
            if (alpha != nullptr)
                std::memcpy(values.transparentAlpha, alpha, static_cast<size_t>(values.transparentCount));
            else
                values.transparentCount = 0;
        } else if (color != nullptr) {
            values.hasTransparentColor = true;
            // Copied by value, because the pointer refers to storage that libpng owns.
            values.transparentColor = *color;
        }
    }
    png_color_16p background = nullptr;
    values.hasBackground = png_get_bKGD(png, pngInfo, &background) != 0 && background != nullptr;
    if (values.hasBackground)
        values.background = *background;
}

// Needs the colour map and paletteCount already in place, since a palette image's transparency and
// background are written into the map. The depth must be the file's own, not the reduced one, or
// 16-bit values would lose their high byte.
void applyChunkValues(const PNGChunkValues& values, int colorType, int bitDepth, PNGImageInfo* info)
{
    const bool isPalette = (colorType & PNG_COLOR_MASK_PALETTE) != 0;
    const bool isColor = (colorType & PNG_COLOR_MASK_COLOR) != 0;
    if (isPalette) {
        // The chunk may list fewer alphas than there are colours; entries beyond it keep the 255
        // they were given when the map was built.
        const int count = values.transparentCount < info->paletteCount ? values.transparentCount : info->paletteCount;
        for (int i = 0; i < count; ++i) {
            info->colorMap[4 * i] = values.transparentAlpha[i];
            if (values.transparentAlpha[i] != 255)
                info->paletteHasTranslucency = 1;
        }
    } else if (values.hasTransparentColor) {
        const png_color_16& c = values.transparentColor;
        info->transparentColor = isColor ? PNGPackedColor(sampleByte(c.red, bitDepth), sampleByte(c.green, bitDepth),
                                                          sampleByte(c.blue, bitDepth))
                                         : sampleByte(c.gray, bitDepth);
    }
    if (!values.hasBackground)
        return;
    const png_color_16& c = values.background;
    if (isPalette) {
        // An index past the palette names no colour: the chunk is ignored.
        if (c.index >= info->paletteCount)
            return;
        // Byte 0 of an entry is its alpha, so the background entry turns transparent while keeping
        // its colour.
        info->colorMap[4 * c.index] = 0;
    } else {
        info->background = isColor ? PNGPackedColor(sampleByte(c.red, bitDepth), sampleByte(c.green, bitDepth),
                                                     sampleByte(c.blue, bitDepth))
                                   : sampleByte(c.gray, bitDepth);
    }
    info->hasBackground = 1;
}

// How many pixels each way one pixel of the result stands for: 1 unless
// the file allows a reduced read (samples of 8 bits, not interlaced).
png_uint_32 reductionFactor(png_uint_32 width, png_uint_32 height, int bitDepth, int interlaceType,
                            int32_t maxWidth, int32_t maxHeight)
{
    // Samples under 8 bits share bytes and cannot be handled one byte at a time, and interlaced
    // rows are complete only after the last pass, so both are read whole.
    if (bitDepth < 8 || interlaceType != PNG_INTERLACE_NONE)
        return 1;
    return ImageReductionFactor(width, height, maxWidth, maxHeight);
}

// Everything after the structures exist. Answers kPNGReadOK or
// kPNGLibraryError; destroys the structures either way.
int32_t readImage(png_structp png, png_infop pngInfo, PNGReadSession* session, PNGImageInfo* info,
                  int32_t* width, int32_t* height, int32_t* samplesPerPixel, unsigned char** pixels,
                  int32_t maxWidth, int32_t maxHeight)
{
    const PNGCallbacks* const callbacks = session->callbacks;
    // The volatile applies to the pointers themselves. Each is null until allocated and set back
    // to null after an early release, so the error branch sees exactly what is still held.
    unsigned char* volatile image = nullptr;
    png_bytep* volatile rows = nullptr;
    unsigned char* volatile colorMap = nullptr;
    unsigned char* volatile fileRow = nullptr;
    uint64_t* volatile sums = nullptr;
    // Must stand before the libpng calls below that can fail. It answers 0 at first; an error in
    // any later call comes back here with 1.
    if (setjmp(png_jmpbuf(png))) {
        callbacks->free(fileRow);
        callbacks->free(sums);
        callbacks->free(rows);
        callbacks->free(image);
        callbacks->free(colorMap);
        // Leaves the record all zero wherever the jump came from, so no released map can be
        // reached through it.
        std::memset(info, 0, sizeof *info);
        png_destroy_read_struct(&png, &pngInfo, nullptr);
        return kPNGLibraryError;
    }

    png_set_read_fn(png, session, user_read_data);
    // The caller has already consumed the signature; without this libpng would look for it again
    // in the bytes that follow.
    png_set_sig_bytes(png, 8);
    // Makes png_read_info refuse a header with an oversized side.
    png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
    png_read_info(png, pngInfo);

    png_uint_32 imageWidth = 0;
    png_uint_32 imageHeight = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlaceType = 0;
    png_get_IHDR(png, pngInfo, &imageWidth, &imageHeight, &bitDepth, &colorType, &interlaceType, nullptr, nullptr);
    // Both sides may be within their limit and still be too much together, so the size is checked
    // before any pixel memory is requested.
    if (!ImageSizeAllowed(imageWidth, imageHeight))
        png_error(png, "image too large");
    PNGChunkValues chunkValues;
    takeChunkValues(png, pngInfo, colorType, chunkValues);

    if (bitDepth > 8)
        png_set_strip_16(png);
    int intent = 0;
    double fileGamma = 0;
    // An sRGB chunk takes precedence: no gamma is set then, and the samples pass unchanged even if
    // a gAMA chunk is present too.
    if (png_get_sRGB(png, pngInfo, &intent) != 0)
        png_set_sRGB(png, pngInfo, intent);
    else if (png_get_gAMA(png, pngInfo, &fileGamma) != 0)
        png_set_gamma(png, kDisplayGamma, fileGamma);
    else
        png_set_gamma(png, kDisplayGamma, kDefaultFileGamma);
    if (interlaceType == PNG_INTERLACE_ADAM7)
        png_set_interlace_handling(png);
    // Has to follow every transformation request and precede the row length and channel queries,
    // which from here on describe the transformed rows.
    png_read_update_info(png, pngInfo);

    const size_t rowBytes = png_get_rowbytes(png, pngInfo);
    // Dividing instead of multiplying keeps the check itself from overflowing; libpng has already
    // refused a height of 0.
    if (rowBytes == 0 || rowBytes > SIZE_MAX / imageHeight)
        png_error(png, "bad row length");
    const png_uint_32 factor =
        reductionFactor(imageWidth, imageHeight, bitDepth, interlaceType, maxWidth, maxHeight);
    // Rounded up so that a partial last block still gets a pixel: width 5 with factor 2 gives (5 +
    // 1) / 2 = 3.
    const png_uint_32 outWidth = (imageWidth + factor - 1) / factor;
    const png_uint_32 outHeight = (imageHeight + factor - 1) / factor;
    // A reduced image has one byte a sample, so the product is exact. An unreduced one may be
    // packed, 13 pixels of 2 bits taking 4 bytes, and keeps libpng's length.
    const size_t outRowBytes = factor == 1 ? rowBytes : size_t(outWidth) * png_get_channels(png, pngInfo);
    if (factor == 1) {
        image = static_cast<unsigned char*>(callbacks->allocateZeroed(rowBytes * imageHeight));
        // png_read_image needs all row addresses at once, since Adam7 passes return to the same
        // rows.
        rows = static_cast<png_bytep*>(callbacks->allocate(imageHeight * sizeof(png_bytep)));
        if (image == nullptr || rows == nullptr)
            png_error(png, "out of memory");
        for (png_uint_32 row = 0; row < imageHeight; ++row)
            rows[row] = image + row * rowBytes;
        png_read_image(png, rows);
        callbacks->free(rows);
        // png_read_end below can still jump, and the error branch would otherwise free this table
        // a second time.
        rows = nullptr;
    } else {
        ImageReduction reduction;
        reduction.factor = factor;
        reduction.width = imageWidth;
        reduction.height = imageHeight;
        reduction.channels = png_get_channels(png, pngInfo);
        reduction.alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0;
        // Palette indices and keyed colours mean their exact values.
        reduction.nearest = (colorType & PNG_COLOR_MASK_PALETTE) != 0 || chunkValues.hasTransparentColor;
        image = static_cast<unsigned char*>(callbacks->allocateZeroed(outRowBytes * outHeight));
        fileRow = static_cast<unsigned char*>(callbacks->allocate(rowBytes));
        // One 64-bit sum for each sample of a result row, not of the whole image.
        sums = static_cast<uint64_t*>(callbacks->allocateZeroed(outRowBytes * sizeof(uint64_t)));
        if (image == nullptr || fileRow == nullptr || sums == nullptr)
            png_error(png, "out of memory");
        reduction.sums = sums;
        // Rows go in from top to bottom, because png_read_row delivers them in file order; only
        // one is held at a time.
        for (png_uint_32 row = 0; row < imageHeight; ++row) {
            png_read_row(png, fileRow, nullptr);
            reduction.takeRow(fileRow, row, image);
        }
        callbacks->free(fileRow);
        fileRow = nullptr;
        callbacks->free(sums);
        sums = nullptr;
    }
    // Reads on through IEND, so a file cut after its last pixel still fails.
    png_read_end(png, nullptr);

    const bool isPalette = (colorType & PNG_COLOR_MASK_PALETTE) != 0;
    if (isPalette) {
        png_colorp palette = nullptr;
        int paletteCount = 0;
        if (png_get_PLTE(png, pngInfo, &palette, &paletteCount) == 0 || palette == nullptr)
            png_error(png, "no palette");
        colorMap = static_cast<unsigned char*>(callbacks->allocateZeroed(kPNGColorMapBytes));
        if (colorMap == nullptr)
            png_error(png, "out of memory");
        info->paletteCount = paletteCount > kPNGColorMapEntries ? kPNGColorMapEntries : paletteCount;
        for (int i = 0; i < info->paletteCount; ++i) {
            // Opaque until applyChunkValues writes the file's own alphas over it.
            colorMap[4 * i] = 255;
            colorMap[4 * i + 1] = palette[i].red;
            colorMap[4 * i + 2] = palette[i].green;
            colorMap[4 * i + 3] = palette[i].blue;
        }
        info->colorMap = colorMap;
    }
    info->hasNoPalette = isPalette ? 0 : 1;
    info->isColor = (colorType & PNG_COLOR_MASK_COLOR) != 0 ? 1 : 0;
    info->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 ? 1 : 0;
    info->bitsPerSample = bitDepth > 8 ? 8 : bitDepth;
    info->rowBytes = outRowBytes;
    applyChunkValues(chunkValues, colorType, bitDepth, info);

    *width = static_cast<int32_t>(outWidth);
    *height = static_cast<int32_t>(outHeight);
    *samplesPerPixel = png_get_channels(png, pngInfo);
    *pixels = image;
    // Comes last because the channel count above is still read from these structures. The pixels
    // and map are separate blocks and stay with the caller.
    png_destroy_read_struct(&png, &pngInfo, nullptr);
    return kPNGReadOK;
}

} // namespace

uint32_t PNGPackedColor(uint8_t red, uint8_t green, uint8_t blue)
{
    // Going through memory fixes the byte order, not the number: 1, 2, 3 packs to 0x030201FF on a
    // little-endian machine.
    const uint8_t bytes[4] = {255, red, green, blue};
    uint32_t packed = 0;
    std::memcpy(&packed, bytes, sizeof packed);
    return packed;
}

int32_t ReadPNGStream(const PNGCallbacks* callbacks, void* stream, PNGImageInfo* info, int32_t* width,
                      int32_t* height, int32_t* samplesPerPixel, unsigned char** pixels)
{
    // Limits of 0 mean that nothing is reduced.
    return ReadPNGStreamAtMost(callbacks, stream, info, width, height, samplesPerPixel, pixels, 0, 0);
}

int32_t ReadPNGStreamAtMost(const PNGCallbacks* callbacks, void* stream, PNGImageInfo* info, int32_t* width,
                            int32_t* height, int32_t* samplesPerPixel, unsigned char** pixels,
                            int32_t maxWidth, int32_t maxHeight)
{
    *width = *height = *samplesPerPixel = 0;
    *pixels = nullptr;
    // Cleared before the first possible return, so even a wrong signature leaves a null colour map
    // that the caller can rely on.
    std::memset(info, 0, sizeof *info);

    png_byte signature[8];
    if (callbacks->read(signature, kImageStreamMode, sizeof signature, stream) != sizeof signature
        || png_sig_cmp(signature, 0, sizeof signature) != 0)
        return kPNGNotPNG;

    PNGReadSession session{callbacks, stream};
    // The session is passed twice, as error pointer and as memory pointer. Since the allocator is
    // given here, the read structure itself already comes from the caller's record.
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &session, user_error_fn, user_warning_fn,
                                               &session, allocateForLibpng, freeForLibpng);
    if (png == nullptr)
        return kPNGNoReadStruct;
    png_infop pngInfo = png_create_info_struct(png);
    if (pngInfo == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return kPNGNoInfoStruct;
    }
    // From here readImage owns both structures and destroys them on either outcome.
    return readImage(png, pngInfo, &session, info, width, height, samplesPerPixel, pixels, maxWidth,
                     maxHeight);
}
