// Helpers for the image tests: an allocator that counts, records and fails
// on request, buffers made from bytes, PNG files written by libpng with
// chunk editing, and GIF files built byte by byte.
#ifndef IMAGE_TEST_SUPPORT_H
#define IMAGE_TEST_SUPPORT_H

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GIFCodec.h"
#include "HTChunk8.h"
#include "HTChunk8Stream.h"
#include "ImageStreamCallbacks.h"

namespace imagetest {

using Bytes = std::vector<uint8_t>;

// The allocator of the records the tests hand the codecs: system memory
// (so AddressSanitizer sees every block's exact bounds), with counts.
struct AllocatorProbe {
    long calls = 0;          // allocation requests so far
    long failAt = 0;         // the request (counted from 1) that fails; 0 for none
    long outstanding = 0;    // blocks not freed yet
    size_t largest = 0;      // the largest request
};

inline AllocatorProbe g_probe;

inline void resetProbe(long failAt = 0)
{
    g_probe = AllocatorProbe();
    g_probe.failAt = failAt;
}

inline void* probeAllocateWith(size_t count, bool zeroed)
{
    ++g_probe.calls;
    if (count > g_probe.largest)
        g_probe.largest = count;
    if (g_probe.calls == g_probe.failAt)
        return nullptr;
    // calloc leaves large blocks untouched until used, like the engine's
    // allocator does for fresh system memory.
    void* block = zeroed ? std::calloc(count == 0 ? 1 : count, 1) : std::malloc(count == 0 ? 1 : count);
    if (block != nullptr)
        ++g_probe.outstanding;
    return block;
}

inline void* probeAllocate(size_t count)
{
    return probeAllocateWith(count, false);
}

inline void* probeAllocateZeroed(size_t count)
{
    return probeAllocateWith(count, true);
}

inline void probeFree(void* block)
{
    if (block != nullptr)
        --g_probe.outstanding;
    std::free(block);
}

inline GIFCallbacks probeGIFCallbacks(int32_t ioErrorCode, int32_t memoryErrorCode)
{
    GIFCallbacks callbacks = HTChunk8GIFCallbacks(ioErrorCode, memoryErrorCode);
    callbacks.allocate = probeAllocate;
    callbacks.free = probeFree;
    return callbacks;
}

// The PNG reader and the JPEG file layer take the same record.
inline ImageStreamCallbacks probeStreamCallbacks()
{
    ImageStreamCallbacks callbacks = HTChunk8StreamCallbacks();
    callbacks.allocate = probeAllocate;
    callbacks.allocateZeroed = probeAllocateZeroed;
    callbacks.free = probeFree;
    return callbacks;
}

struct ChunkDeleter {
    void operator()(HTChunk8* buffer) const { HTChunk8_delete(buffer); }
};
using ChunkPtr = std::unique_ptr<HTChunk8, ChunkDeleter>;

inline ChunkPtr chunkOf(const Bytes& bytes, size_t count = SIZE_MAX)
{
    ChunkPtr buffer(HTChunk8_new(4096, 4096));
    HTChunk8_putb(buffer.get(), bytes.data(), count < bytes.size() ? count : bytes.size());
    return buffer;
}

// Frees what a successful decode handed out through the engine's allocator.
struct EngineBlock {
    explicit EngineBlock(void* block = nullptr) : p(block) {}
    ~EngineBlock() { ImageFree(p); }
    EngineBlock(const EngineBlock&) = delete;
    EngineBlock& operator=(const EngineBlock&) = delete;
    void* p;
};

// ---- PNG -----------------------------------------------------------------

struct PNGSpec {
    uint32_t width = 1;
    uint32_t height = 1;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    Bytes rows;  // height rows packed as the file stores them, 16-bit samples big-endian
    std::vector<png_color> palette;
    Bytes paletteAlpha;
    bool hasTransparentColor = false;
    png_color_16 transparentColor{};
    bool hasBackground = false;
    png_color_16 background{};
};

inline size_t pngRowBytes(const PNGSpec& spec)
{
    const int channels = spec.colorType == PNG_COLOR_TYPE_RGB ? 3
        : spec.colorType == PNG_COLOR_TYPE_RGB_ALPHA          ? 4
        : spec.colorType == PNG_COLOR_TYPE_GRAY_ALPHA         ? 2
                                                              : 1;
    return (static_cast<size_t>(spec.width) * channels * spec.bitDepth + 7) / 8;
}

inline Bytes ramp(size_t count, unsigned step = 1)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * step);
    return bytes;
}

// Clears the bits past the last pixel of each row of a sub-byte layout
// (one sample a pixel), which a PNG does not keep.
inline void clearRowPadding(PNGSpec& spec)
{
    const size_t rowBytes = pngRowBytes(spec);
    const size_t usedBits = static_cast<size_t>(spec.width) * spec.bitDepth % 8;
    if (spec.bitDepth >= 8 || usedBits == 0)
        return;
    for (uint32_t row = 0; row < spec.height; ++row)
        spec.rows[row * rowBytes + rowBytes - 1] &= static_cast<uint8_t>(0xFF << (8 - usedBits));
}

// An image whose bytes count up by `step` (the padding bits of sub-byte
// rows cleared). A palette image needs its palette, and rows that index it.
inline PNGSpec pngSpec(uint32_t width, uint32_t height, int colorType, int bitDepth, unsigned step = 1)
{
    PNGSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = colorType;
    spec.bitDepth = bitDepth;
    spec.rows = ramp(pngRowBytes(spec) * height, step);
    clearRowPadding(spec);
    return spec;
}

inline void appendToBytes(png_structp png, png_bytep data, size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// No object with a destructor lives in this frame: libpng may jump out of
// it.
inline bool writePNGInto(const PNGSpec* spec, Bytes* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendToBytes, nullptr);
    png_set_IHDR(png, info, spec->width, spec->height, spec->bitDepth, spec->colorType,
                 spec->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec->palette.empty())
        png_set_PLTE(png, info, spec->palette.data(), static_cast<int>(spec->palette.size()));
    if (!spec->paletteAlpha.empty())
        png_set_tRNS(png, info, spec->paletteAlpha.data(), static_cast<int>(spec->paletteAlpha.size()), nullptr);
    if (spec->hasTransparentColor)
        png_set_tRNS(png, info, nullptr, 0, &spec->transparentColor);
    if (spec->hasBackground)
        png_set_bKGD(png, info, &spec->background);
    png_write_info(png, info);
    const int passes = spec->interlaced ? png_set_interlace_handling(png) : 1;
    const size_t rowBytes = pngRowBytes(*spec);
    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t row = 0; row < spec->height; ++row)
            png_write_row(png, spec->rows.data() + row * rowBytes);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

inline Bytes encodePNG(const PNGSpec& spec)
{
    Bytes out;
    if (!writePNGInto(&spec, &out))
        out.clear();
    return out;
}

// Offset of the first chunk of the given type (its length field), or 0.
inline size_t findChunk(const Bytes& png, const char* type)
{
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const size_t length = static_cast<size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0)
            return at;
        at += 12 + length;
    }
    return 0;
}

inline Bytes chunkBytes(const char* type, const Bytes& data)
{
    Bytes chunk;
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<uint8_t>(length >> shift));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<uint8_t>(crc >> shift));
    return chunk;
}

inline Bytes insertChunkBefore(const Bytes& png, const char* before, const char* type, const Bytes& data)
{
    Bytes out(png);
    const Bytes chunk = chunkBytes(type, data);
    out.insert(out.begin() + static_cast<long>(findChunk(png, before)), chunk.begin(), chunk.end());
    return out;
}

// Replaces the data of the first chunk of the given type, with a right CRC.
inline Bytes replaceChunk(const Bytes& png, const char* type, const Bytes& data)
{
    const size_t at = findChunk(png, type);
    const size_t length = static_cast<size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    Bytes out(png.begin(), png.begin() + static_cast<long>(at));
    const Bytes chunk = chunkBytes(type, data);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + static_cast<long>(at + 12 + length), png.end());
    return out;
}

inline Bytes bigEndian32(uint32_t value)
{
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

// ---- GIF -----------------------------------------------------------------

// Codes packed least significant bit first into data sub-blocks, at the
// width an expander reads them: it widens after the code that brings its
// next free code to 2^width, and a clear code starts over.
inline Bytes packLZWCodes(unsigned minimumCodeSize, const std::vector<unsigned>& codes)
{
    const unsigned clear = 1u << minimumCodeSize;
    unsigned width = minimumCodeSize + 1;
    unsigned nextFree = clear + 2;
    bool first = true;
    Bytes packed;
    uint32_t bits = 0;
    unsigned bitCount = 0;
    for (unsigned code : codes) {
        bits |= code << bitCount;
        bitCount += width;
        while (bitCount >= 8) {
            packed.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            bitCount -= 8;
        }
        if (code == clear) {
            width = minimumCodeSize + 1;
            nextFree = clear + 2;
            first = true;
            continue;
        }
        if (!first && nextFree < 4096)
            ++nextFree;
        first = false;
        if (nextFree >= (1u << width) && width < 12)
            ++width;
    }
    if (bitCount > 0)
        packed.push_back(static_cast<uint8_t>(bits));
    Bytes blocks;
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t count = packed.size() - at < 255 ? packed.size() - at : 255;
        blocks.push_back(static_cast<uint8_t>(count));
        blocks.insert(blocks.end(), packed.begin() + static_cast<long>(at),
                      packed.begin() + static_cast<long>(at + count));
    }
    blocks.push_back(0);
    return blocks;
}

// A clear code, every pixel as its own code, the end code.
inline std::vector<unsigned> literalCodes(unsigned minimumCodeSize, const Bytes& pixels)
{
    std::vector<unsigned> codes{1u << minimumCodeSize};
    codes.insert(codes.end(), pixels.begin(), pixels.end());
    codes.push_back((1u << minimumCodeSize) + 1);
    return codes;
}

struct GIFBuilder {
    Bytes bytes;

    GIFBuilder& raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    GIFBuilder& word(unsigned value) { return raw({static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}); }
    GIFBuilder& signature(const char* text = "GIF89a")
    {
        return raw(Bytes(text, text + 6));
    }
    // A table of `entries` colours (a power of two, 0 for none): colour i is
    // (i, 2i, 3i) modulo 256, or (base + i, ...) to tell tables apart.
    static Bytes table(unsigned entries, uint8_t base = 0)
    {
        Bytes rgb;
        for (unsigned i = 0; i < entries; ++i) {
            rgb.push_back(static_cast<uint8_t>(base + i));
            rgb.push_back(static_cast<uint8_t>(2 * i));
            rgb.push_back(static_cast<uint8_t>(3 * i));
        }
        return rgb;
    }
    static uint8_t sizeField(unsigned entries)
    {
        uint8_t n = 0;
        while ((2u << n) < entries)
            ++n;
        return n;
    }
    GIFBuilder& screen(unsigned width, unsigned height, unsigned globalEntries, uint8_t background = 0)
    {
        word(width).word(height);
        raw({static_cast<uint8_t>(globalEntries ? 0x80 | sizeField(globalEntries) : 0), background, 0});
        return raw(table(globalEntries));
    }
    GIFBuilder& graphicControl(bool transparent, uint8_t index)
    {
        return raw({0x21, 0xF9, 4, static_cast<uint8_t>(transparent ? 1 : 0), 0, 0, index, 0});
    }
    GIFBuilder& image(unsigned width, unsigned height, unsigned localEntries = 0, bool interlaced = false,
                      uint8_t localBase = 100)
    {
        raw({0x2C}).word(0).word(0).word(width).word(height);
        raw({static_cast<uint8_t>((localEntries ? 0x80 | sizeField(localEntries) : 0) | (interlaced ? 0x40 : 0))});
        return raw(table(localEntries, localBase));
    }
    GIFBuilder& data(unsigned minimumCodeSize, const std::vector<unsigned>& codes)
    {
        raw({static_cast<uint8_t>(minimumCodeSize)});
        return raw(packLZWCodes(minimumCodeSize, codes));
    }
    GIFBuilder& pixels(unsigned minimumCodeSize, const Bytes& values)
    {
        return data(minimumCodeSize, literalCodes(minimumCodeSize, values));
    }
    GIFBuilder& trailer() { return raw({';'}); }
};

// What ReadGIFFile gives, copied out.
struct GIFResult {
    int32_t code = -1;
    int32_t width = 0;
    int32_t height = 0;
    Bytes pixels;
    int32_t colorCount = 0;
    Bytes colorMap;
    uint8_t backgroundIndex = 0;
    uint8_t transparentIndex = 0;
    int32_t hasGlobalTable = 0;
    int32_t transparent = 0;
    int32_t infoInterlaced = -1;
    int32_t infoTransparent = -1;
    bool outputsCleared = false;  // every output 0 or null (as on failure)
    bool leaked = false;          // blocks stayed allocated after the results were freed
};

// Decodes length bytes of file through a record whose allocator counts and
// fails its failAt-th request.
inline GIFResult readGIFWithProbe(const Bytes& file, int32_t ioErrorCode, int32_t memoryErrorCode,
                                  size_t length = SIZE_MAX, long failAt = 0)
{
    resetProbe(failAt);
    const GIFCallbacks callbacks = probeGIFCallbacks(ioErrorCode, memoryErrorCode);
    ChunkPtr buffer = chunkOf(file, length);
    GIFResult result;
    GIFImageInfo* info = nullptr;
    unsigned char* pixels = nullptr;
    unsigned char* colorMap = nullptr;
    result.code = ReadGIFFile(&callbacks, buffer.get(), &info, &result.width, &result.height, &pixels,
                              &result.colorCount, &colorMap, &result.backgroundIndex, &result.transparentIndex,
                              &result.hasGlobalTable, &result.transparent);
    if (pixels != nullptr)
        result.pixels.assign(pixels, pixels + static_cast<size_t>(result.width) * result.height);
    if (colorMap != nullptr)
        result.colorMap.assign(colorMap, colorMap + kGIFColorMapBytes);
    if (info != nullptr) {
        result.infoInterlaced = info->interlaced;
        result.infoTransparent = info->transparent;
    }
    result.outputsCleared = info == nullptr && pixels == nullptr && colorMap == nullptr && result.width == 0
        && result.height == 0 && result.colorCount == 0;
    callbacks.free(pixels);
    callbacks.free(colorMap);
    callbacks.free(info);
    result.leaked = g_probe.outstanding != 0;
    return result;
}

// A simple complete GIF: width x height, a 4-colour global table, pixel i
// has value i % 4.
inline Bytes simpleGIF(unsigned width = 7, unsigned height = 5)
{
    Bytes values(width * height);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint8_t>(i % 4);
    return GIFBuilder().signature().screen(width, height, 4).image(width, height).pixels(2, values).trailer().bytes;
}

} // namespace imagetest

#endif // IMAGE_TEST_SUPPORT_H
