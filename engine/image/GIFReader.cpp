// Reading the first image of a GIF file.
#include <cstring>

#include "GIFCodec.h"
#include "GIFRowOrder.h"
#include "GIFStreamIO.h"
#include "ImageCodes.h"
#include "ImageLimits.h"
#include "LZWCodes.h"
#include "LZWExpand.h"

namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;      // '!'
constexpr uint8_t kImageDescriptorIntroducer = 0x2C;  // ','
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kGraphicControlBlockSize = 4;

constexpr uint8_t kTableFlag = 0x80;      // screen and image descriptors
constexpr uint8_t kTableSizeMask = 0x07;  // the table has 2^(n+1) entries
constexpr uint8_t kInterlaceFlag = 0x40;  // image descriptor
constexpr uint8_t kTransparencyFlag = 0x01;  // graphic control extension

// A table in the form the caller gets it: count is what the file declares, while entries has the
// full 256 places whatever the count.
struct GIFColorTable {
    int32_t count;
    uint8_t entries[kGIFColorMapBytes];
};

// What the blocks before the image pixels tell.
struct GIFLayout {
    // These two flags say which of the tables below were filled. A table whose flag is false is
    // left uninitialised and must not be read.
    bool hasGlobalTable;
    bool hasLocalTable;
    GIFColorTable globalTable;
    GIFColorTable localTable;
    uint8_t backgroundIndex;
    bool transparent;
    uint8_t transparentIndex;
    uint16_t width;
    uint16_t height;
    bool interlaced;
};

// Reads the table that follows a descriptor; sizeField is that descriptor's whole packed byte, of
// which the low three bits count. A field ending in 1 gives 2 << 1 = 4 entries, or 12 bytes in the
// file; 7 gives 256, the most that rgb and entries can take.
int32_t readColorTable(const GIFStream& io, uint8_t sizeField, GIFColorTable& table)
{
    table.count = 2 << (sizeField & kTableSizeMask);
    uint8_t rgb[kGIFColorMapEntries * 3];
    if (int32_t error = GIF_ReadBlock(io, rgb, static_cast<size_t>(table.count) * 3))
        return error;
    // Leaves every entry past count transparent black, which the map promises for pixel values the
    // file gives no colour.
    std::memset(table.entries, 0, sizeof table.entries);
    for (int32_t i = 0; i < table.count; ++i) {
        table.entries[4 * i] = 255;
        std::memcpy(&table.entries[4 * i + 1], &rgb[3 * i], 3);
    }
    return 0;
}

// Skips a chain of sub-blocks, each a count byte and that many data bytes, up to and including the
// zero count that closes it. The stream is then at the next block's introducer.
int32_t skipSubBlocks(const GIFStream& io)
{
    uint8_t data[kGIFSubBlockMax];
    for (;;) {
        uint8_t count = 0;
        if (int32_t error = GIF_ReadByte(io, count))
            return error;
        if (count == 0)
            return 0;
        if (int32_t error = GIF_ReadBlock(io, data, count))
            return error;
    }
}

// Takes the transparency setting from a graphic control extension whose introducer and label are
// already read. When several come before the image, the last one decides the transparent flag.
int32_t readGraphicControl(const GIFStream& io, GIFLayout& layout)
{
    uint8_t fields[kGraphicControlBlockSize + 2];  // size, packed, delay (2), index, terminator
    // The size byte is read and checked alone, because the read after it relies on the fixed
    // layout of four data bytes and a terminator.
    if (int32_t error = GIF_ReadBlock(io, fields, 1))
        return error;
    if (fields[0] != kGraphicControlBlockSize)
        return kImageErrorParameter;
    if (int32_t error = GIF_ReadBlock(io, fields + 1, kGraphicControlBlockSize + 1))
        return error;
    if (fields[5] != 0)
        return kImageErrorParameter;
    layout.transparent = (fields[1] & kTransparencyFlag) != 0;
    if (layout.transparent)
        layout.transparentIndex = fields[4];
    return 0;
}

// Reads everything from the signature up to the image's pixel data.
int32_t readLayout(const GIFStream& io, GIFLayout& layout)
{
    char signature[6];
    if (int32_t error = GIF_ReadBlock(io, signature, sizeof signature))
        return error;
    if (std::memcmp(signature, "GIF89a", 6) != 0 && std::memcmp(signature, "GIF87a", 6) != 0)
        return kImageErrorParameter;

    // The screen's width and height are read only to get past them; the picture's size comes from
    // the image descriptor.
    uint8_t screen[7];  // width (2), height (2), packed, background, aspect
    if (int32_t error = GIF_ReadBlock(io, screen, sizeof screen))
        return error;
    layout.hasGlobalTable = (screen[4] & kTableFlag) != 0;
    layout.backgroundIndex = screen[5];
    if (layout.hasGlobalTable) {
        if (int32_t error = readColorTable(io, screen[4], layout.globalTable))
            return error;
    }

    // Extensions may come in any number and order before the image. The loop ends at the first
    // image descriptor, so a trailer or an unknown introducer met before it is an error.
    for (;;) {
        uint8_t introducer = 0;
        if (int32_t error = GIF_ReadByte(io, introducer))
            return error;
        if (introducer == kExtensionIntroducer) {
            uint8_t label = 0;
            if (int32_t error = GIF_ReadByte(io, label))
                return error;
            // Both branches consume the extension through its zero terminator, which leaves the
            // next byte to be read as an introducer.
            const int32_t error = label == kGraphicControlLabel ? readGraphicControl(io, layout) : skipSubBlocks(io);
            if (error != 0)
                return error;
        } else if (introducer == kImageDescriptorIntroducer) {
            uint8_t descriptor[9];  // left (2), top (2), width (2), height (2), packed
            if (int32_t error = GIF_ReadBlock(io, descriptor, sizeof descriptor))
                return error;
            // Sizes are stored low byte first: the bytes 0x2C, 0x01 give 0x012C, or 300.
            layout.width = static_cast<uint16_t>(descriptor[4] | descriptor[5] << 8);
            layout.height = static_cast<uint16_t>(descriptor[6] | descriptor[7] << 8);
            layout.interlaced = (descriptor[8] & kInterlaceFlag) != 0;
            layout.hasLocalTable = (descriptor[8] & kTableFlag) != 0;
            // A local table follows its descriptor directly. On either return the stream stands at
            // the LZW minimum code size, where decodePixels starts.
            if (layout.hasLocalTable)
                return readColorTable(io, descriptor[8], layout.localTable);
            return 0;
        } else {
            return kImageErrorParameter;
        }
    }
}

// Decodes the image data into pixels, which must have room for width x height bytes, and reads on
// through the end of the data.
int32_t decodePixels(const GIFStream& io, const GIFLayout& layout, unsigned char* pixels)
{
    uint8_t minimumCodeSize = 0;
    if (int32_t error = GIF_ReadByte(io, minimumCodeSize))
        return error;
    if (minimumCodeSize > kLZWMaxMinimumCodeSize)
        return kImageErrorParameter;
    LZWExpandState lzw;
    if (int32_t error = LZWExpandStart(lzw, minimumCodeSize, io))
        return error;
    const int32_t width = layout.width;
    // Rows come in the order the file stores them, and row is the place in the picture, so
    // interlaced rows land where they belong. One lzw state serves the whole image because a
    // string may run over the end of a row.
    int32_t error = ForEachGIFRow(layout.height, layout.interlaced, [&](int32_t row) {
        return LZWExpand(lzw, pixels + static_cast<size_t>(row) * width, static_cast<size_t>(width));
    });
    // Reads on to the closing zero-length sub-block even when all pixels are there, so a file cut
    // before it still fails with the I/O code.
    if (error == 0)
        error = LZWExpandSkipRest(lzw);
    // Damage inside the data leaves the rest of the picture 0; it is not
    // reported.
    LZWExpandEnd(lzw);
    return error;
}

} // namespace

int32_t ReadGIFFile(const GIFCallbacks* callbacks, void* stream, GIFImageInfo** info, int32_t* width,
                    int32_t* height, unsigned char** pixels, int32_t* colorCount, unsigned char** colorMap,
                    uint8_t* backgroundIndex, uint8_t* transparentIndex, int32_t* hasGlobalTable,
                    int32_t* transparent)
{
    *info = nullptr;
    *width = *height = 0;
    *pixels = nullptr;
    *colorCount = 0;
    *colorMap = nullptr;
    *backgroundIndex = 0;
    *transparentIndex = 255;
    *hasGlobalTable = 0;
    *transparent = 0;

    const GIFStream io{callbacks, stream};
    GIFLayout layout;
    // The rest of layout stays uninitialised; these are the fields that readLayout may leave unset
    // and that are read afterwards regardless.
    layout.hasGlobalTable = layout.hasLocalTable = false;
    layout.transparent = false;
    layout.transparentIndex = 255;
    if (int32_t error = readLayout(io, layout))
        return error;
    // The local table wins whenever there is one, even if it is the smaller.
    const GIFColorTable* table = layout.hasLocalTable ? &layout.localTable
        : layout.hasGlobalTable                       ? &layout.globalTable
                                                      : nullptr;
    // Checked before the allocations, so that a header claiming a huge picture costs no memory.
    if (table == nullptr || !ImageSizeAllowed(layout.width, layout.height))
        return kImageErrorParameter;

    GIFImageInfo* const newInfo = static_cast<GIFImageInfo*>(callbacks->allocate(sizeof(GIFImageInfo)));
    unsigned char* const newMap = static_cast<unsigned char*>(callbacks->allocate(kGIFColorMapBytes));
    unsigned char* const newPixels
        = static_cast<unsigned char*>(callbacks->allocate(static_cast<size_t>(layout.width) * layout.height));
    // The three allocations are tested together. If any failed, the cleanup below passes the null
    // ones to the record's free as well, so that function has to accept null.
    int32_t error = newInfo != nullptr && newMap != nullptr && newPixels != nullptr ? 0 : callbacks->memoryErrorCode;
    if (error == 0)
        error = decodePixels(io, layout, newPixels);
    if (error != 0) {
        callbacks->free(newPixels);
        callbacks->free(newMap);
        callbacks->free(newInfo);
        return error;
    }

    std::memcpy(newMap, table->entries, kGIFColorMapBytes);
    // Only the alpha byte is cleared; the entry keeps its colour. The index may lie past the
    // colour count, but as a byte it is at most 255 and so stays inside the 256 entries.
    if (layout.transparent)
        newMap[4 * layout.transparentIndex] = 0;
    newInfo->interlaced = layout.interlaced ? 1 : 0;
    newInfo->transparent = layout.transparent ? 1 : 0;

    *info = newInfo;
    *width = layout.width;
    *height = layout.height;
    *pixels = newPixels;
    *colorCount = table->count;
    *colorMap = newMap;
    *backgroundIndex = layout.backgroundIndex;
    *transparentIndex = layout.transparentIndex;
    *hasGlobalTable = layout.hasGlobalTable ? 1 : 0;
    *transparent = layout.transparent ? 1 : 0;
    return 0;
}
