// Writing a one-image GIF89a file.
#include <cstring>

#include "GIFCodec.h"
#include "GIFRowOrder.h"
#include "GIFStreamIO.h"
#include "ImageCodes.h"
#include "LZWCompress.h"

namespace {

constexpr uint16_t kGIFMaxSide = 0xFFFF;

// Bits for colorCount colours: the global table then has 2^bits entries.
unsigned tableBits(int32_t colorCount)
{
    // Starts at 1 because the header stores bits - 1. For 5 colours the loop passes 2 and 4 and
    // stops at 8, giving 3 bits; 256 colours give 8.
    unsigned bits = 1;
    while ((1 << bits) < colorCount)
        ++bits;
    return bits;
}

int32_t writeHeader(const GIFStream& io, int32_t width, int32_t height, unsigned bits, int32_t colorCount,
                    const unsigned char* colorMap)
{
    if (int32_t error = GIF_WriteString(io, "GIF89a"))
        return error;
    // With 5 colours, bits is 3 and the packed byte is 0x80 | 0x20 | 0x02, or 0xA2.
    uint8_t screen[7] = {
        static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
        static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8),
        static_cast<uint8_t>(0x80 | (bits - 1) << 4 | (bits - 1)),  // global table, resolution, size
        255,  // background index
        0,    // aspect ratio
    };
    if (int32_t error = GIF_WriteBlock(io, screen, sizeof screen))
        return error;
    // Zero-filled so that entries past colorCount come out black. Each source entry is 4 bytes and
    // its first is skipped: 5 colours copy 15 bytes, and 24 are written.
    uint8_t table[256 * 3] = {};
    for (int32_t i = 0; i < colorCount; ++i)
        std::memcpy(&table[3 * i], &colorMap[4 * i + 1], 3);
    return GIF_WriteBlock(io, table, static_cast<size_t>(3) << bits);
}

int32_t writeGraphicControl(const GIFStream& io, uint8_t transparentIndex)
{
    const uint8_t block[8] = {0x21, 0xF9, 4, 1, 0, 0, transparentIndex, 0};
    return GIF_WriteBlock(io, block, sizeof block);
}

int32_t writeImage(const GIFStream& io, int32_t width, int32_t height, bool interlaced, unsigned bits,
                   const unsigned char* pixels)
{
    const uint8_t descriptor[10] = {
        0x2C, 0, 0, 0, 0,
        static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
        static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8),
        static_cast<uint8_t>(interlaced ? 0x40 : 0),
    };
    if (int32_t error = GIF_WriteBlock(io, descriptor, sizeof descriptor))
        return error;
    // GIF has no code size below 2, so a two-colour image with 1 bit a pixel still uses 2.
    const unsigned minimumCodeSize = bits < 2 ? 2 : bits;
    if (int32_t error = GIF_WriteByte(io, static_cast<uint8_t>(minimumCodeSize)))
        return error;
    LZWCompressState lzw;
    int32_t error = LZWCompressStart(lzw, minimumCodeSize, io);
    // Without keys there is nothing for LZWCompressEnd to finish. A start that fails with keys set
    // goes on to that call.
    if (lzw.keys == nullptr)
        return error;
    if (error == 0) {
        // Only the order of the rows changes when interlacing; pixels itself is stored top to
        // bottom. The offset is computed in size_t because 65535 rows of 65535 pixels overflow 32
        // signed bits.
        error = ForEachGIFRow(height, interlaced, [&](int32_t row) {
            return LZWCompress(lzw, pixels + static_cast<size_t>(row) * width, static_cast<size_t>(width));
        });
    }
    // Runs even after a failed row, and its own error counts only when nothing failed earlier.
    const int32_t endError = LZWCompressEnd(lzw);
    if (error == 0)
        error = endError;
    // An empty block ends the image data; the semicolon after it ends the file.
    if (error == 0)
        error = GIF_WriteByte(io, 0);
    if (error == 0)
        error = GIF_WriteByte(io, ';');
    return error;
}

} // namespace

int32_t WriteGIFFile(const GIFCallbacks* callbacks, void* stream, bool interlaced, bool transparent,
                     int32_t width, int32_t height, const unsigned char* pixels, int32_t colorCount,
                     const unsigned char* colorMap, uint8_t transparentIndex)
{
    if (width < 1 || height < 1 || width > kGIFMaxSide || height > kGIFMaxSide || pixels == nullptr
        || colorCount < 1 || colorCount > 256 || colorMap == nullptr)
        return kImageErrorParameter;
    const unsigned bits = tableBits(colorCount);
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Checked before the first write, so a refused picture leaves the stream untouched. The limit
    // is the padded table: with 5 colours index 7 passes, while 8 >> 3 is 1 and is refused.
    for (size_t i = 0; i < pixelCount; ++i) {
        if (pixels[i] >> bits != 0)
            return kImageErrorParameter;
    }

    const GIFStream io{callbacks, stream};
    if (int32_t error = writeHeader(io, width, height, bits, colorCount, colorMap))
        return error;
    if (transparent) {
        if (int32_t error = writeGraphicControl(io, transparentIndex))
            return error;
    }
    return writeImage(io, width, height, interlaced, bits, pixels);
}
