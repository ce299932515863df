// Reading GIF files: layouts, colour tables, transparency, and hostile
// files, which must fail with the right code and leave nothing allocated.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GIFCodec.h"
#include "ImageCodes.h"
#include "ImageLoaders.h"
#include "ImageTestSupport.h"

namespace {

using imagetest::Bytes;
using imagetest::GIFBuilder;

constexpr int32_t kIOError = 0x494F4552;   // distinct from every other code
constexpr int32_t kMemoryError = 0x4D454D21;

using imagetest::GIFResult;

// ReadGIFFile through a counting allocator; nothing may stay allocated.
GIFResult readGIF(const Bytes& file, size_t length = SIZE_MAX, long failAt = 0)
{
    // The length cuts the file short, with SIZE_MAX for all of it. failAt is the number, from 1,
    // of the allocation that is to fail, and 0 lets them all succeed.
    GIFResult result = imagetest::readGIFWithProbe(file, kIOError, kMemoryError, length, failAt);
    EXPECT_FALSE(result.leaked) << "blocks left allocated";
    return result;
}

// What LoadGifImage answers, with its colour map copied out.
struct LoadedGIF {
    bool ok = false;
    Bytes colorMap;
    // The loader's failure values are 0 and -1, so starting from 5 exposes an output it never
    // wrote.
    int32_t numColors = 5, transparentColor = 5, bgColor = 5, width = 5, height = 5, byteWidth = 5, bitDepth = 5,
            hasBGColor = 5, hasTransparentColor = 5;
    bool mapCleared = false;
};

LoadedGIF loadGIF(const Bytes& file, size_t length = SIZE_MAX)
{
    imagetest::ChunkPtr buffer = imagetest::chunkOf(file, length);
    LoadedGIF out;
    // A non-null start value, never read through: mapCleared can then be true only if the loader
    // itself wrote null.
    unsigned char* colorMap = reinterpret_cast<unsigned char*>(&out);
    imagetest::EngineBlock pixels(LoadGifImage(buffer.get(), out.numColors, colorMap, out.transparentColor,
                                               out.bgColor, out.width, out.height, out.byteWidth, out.bitDepth,
                                               out.hasBGColor, out.hasTransparentColor));
    imagetest::EngineBlock map(colorMap);
    out.ok = pixels.p != nullptr;
    out.mapCleared = colorMap == nullptr;
    if (colorMap != nullptr)
        out.colorMap.assign(colorMap, colorMap + kGIFColorMapBytes);
    return out;
}

// Builds a picture in which each row is filled with one value: width 2 and the values 0, 8 give
// the bytes 0, 0, 8, 8.
Bytes rowsOf(unsigned width, const std::vector<uint8_t>& rowValues)
{
    Bytes pixels;
    for (uint8_t value : rowValues)
        pixels.insert(pixels.end(), width, value);
    return pixels;
}

// The builder's global entry i is red i, green 2i, blue 3i, so entry 3 is expected as 3, 6, 9
// behind its alpha. The slice compared takes in entry 4 too, the first one past the four-colour
// table.
TEST(GIFReader, ReadsAPlainImageAndItsGlobalTable)
{
    const Bytes file = imagetest::simpleGIF(7, 5);
    const GIFResult gif = readGIF(file);
    ASSERT_EQ(gif.code, 0);
    EXPECT_EQ(gif.width, 7);
    EXPECT_EQ(gif.height, 5);
    for (size_t i = 0; i < gif.pixels.size(); ++i)
        ASSERT_EQ(gif.pixels[i], i % 4) << i;
    EXPECT_EQ(gif.colorCount, 4);
    EXPECT_EQ(gif.hasGlobalTable, 1);
    EXPECT_EQ(gif.transparent, 0);
    EXPECT_EQ(gif.transparentIndex, 255);
    EXPECT_EQ(gif.infoInterlaced, 0);
    // alpha, red, green, blue; entries past the table are transparent black.
    EXPECT_EQ(Bytes(gif.colorMap.begin() + 4 * 3, gif.colorMap.begin() + 4 * 5), (Bytes{255, 3, 6, 9, 0, 0, 0, 0}));
    // Entry 255 fills the last four of the map's 1024 bytes, so this checks that the clearing
    // reaches the end.
    EXPECT_EQ(Bytes(gif.colorMap.begin() + 4 * 255, gif.colorMap.end()), (Bytes{0, 0, 0, 0}));
}

TEST(GIFReader, InterlacedRowsFillInFourPasses)
{
    // The file stores rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9; each is filled with
    // its own number, so a row in the wrong place shows.
    const unsigned width = 3;
    // The passes start at rows 0, 4, 2 and 1 with steps of 8, 8, 4 and 2. Ten rows give 0, 8, then
    // 4, then 2, 6, then 1, 3, 5, 7, 9, so the first pass already has to step and no pass is
    // empty.
    const Bytes stored = rowsOf(width, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9});
    const Bytes file
        = GIFBuilder().signature().screen(width, 10, 16).image(width, 10, 0, true).pixels(4, stored).trailer().bytes;
    const GIFResult gif = readGIF(file);
    ASSERT_EQ(gif.code, 0);
    EXPECT_EQ(gif.infoInterlaced, 1);
    EXPECT_EQ(gif.pixels, rowsOf(width, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The two tables differ in size and in colours, so both the count and the entry read back show
// which one was used.
TEST(GIFReader, ALocalTableBeatsTheGlobalOne)
{
    const Bytes file = GIFBuilder().signature().screen(2, 1, 2).image(2, 1, 16).pixels(4, {15, 1}).trailer().bytes;
    const GIFResult gif = readGIF(file);
    ASSERT_EQ(gif.code, 0);
    EXPECT_EQ(gif.colorCount, 16);
    // This tells whether the file has a global table, not which table was chosen, so it stays 1
    // although the local one wins.
    EXPECT_EQ(gif.hasGlobalTable, 1);
    // Local entries start their red at 100.
    EXPECT_EQ(Bytes(gif.colorMap.begin() + 4 * 15, gif.colorMap.begin() + 4 * 16), (Bytes{255, 115, 30, 45}));

    // With no global table at all, the local one has to be enough to decode the image.
    const Bytes localOnly = GIFBuilder().signature().screen(2, 1, 0).image(2, 1, 8).pixels(3, {7, 1}).trailer().bytes;
    const GIFResult local = readGIF(localOnly);
    ASSERT_EQ(local.code, 0);
    EXPECT_EQ(local.colorCount, 8);
    EXPECT_EQ(local.hasGlobalTable, 0);
}

// The comment extension stands before the graphic control, so the index is found only if skipping
// it ends exactly at the next introducer.
TEST(GIFReader, AGraphicControlIndexBecomesTransparent)
{
    const Bytes file = GIFBuilder()
                           .signature()
                           .screen(4, 1, 16, 9)
                           .raw({0x21, 0xFE, 3, 'h', 'i', '!', 0})  // a comment, skipped
                           .graphicControl(true, 7)
                           .image(4, 1)
                           .pixels(4, {7, 6, 7, 0})
                           .trailer()
                           .bytes;
    const GIFResult gif = readGIF(file);
    ASSERT_EQ(gif.code, 0);
    EXPECT_EQ(gif.transparent, 1);
    EXPECT_EQ(gif.infoTransparent, 1);
    EXPECT_EQ(gif.transparentIndex, 7);
    EXPECT_EQ(gif.backgroundIndex, 9);
    EXPECT_EQ(gif.colorMap[4 * 7], 0);
    // The neighbouring entry stays opaque, which shows that one entry alone was changed.
    EXPECT_EQ(gif.colorMap[4 * 6], 255);

    // The loader reports the index and the flag.
    const LoadedGIF loaded = loadGIF(file);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.transparentColor, 7);
    EXPECT_EQ(loaded.hasTransparentColor, 1);
    EXPECT_EQ(loaded.bgColor, 9);
    // The loader passes the background index on but leaves its flag 0, so a caller can't tell from
    // the flag that the index came from the file.
    EXPECT_EQ(loaded.hasBGColor, 0);
    EXPECT_EQ(loaded.numColors, 16);
    EXPECT_EQ(loaded.width, 4);
    EXPECT_EQ(loaded.height, 1);
    // Pixels are handed out as one byte each: a row of 4 takes 4 bytes and the depth is 8, even
    // though 16 colours would fit in 4 bits.
    EXPECT_EQ(loaded.byteWidth, 4);
    EXPECT_EQ(loaded.bitDepth, 8);
    EXPECT_EQ(loaded.colorMap[4 * 7], 0);
}

// An index of 200 read through a signed char would come out as -56. The test holds the loader to
// the unsigned value for both the transparent and the background index.
TEST(GIFLoader, IndicesAbove127AreReportedAsTheyAre)
{
    const Bytes file = GIFBuilder()
                           .signature()
                           .screen(2, 1, 256, 200)
                           .graphicControl(true, 200)
                           .image(2, 1)
                           .pixels(8, {200, 1})
                           .trailer()
                           .bytes;
    const LoadedGIF loaded = loadGIF(file);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.transparentColor, 200);
    EXPECT_EQ(loaded.bgColor, 200);

    // Without a graphic control extension there is no transparent index.
    const LoadedGIF plain = loadGIF(imagetest::simpleGIF());
    ASSERT_TRUE(plain.ok);
    // The loader says -1 for no transparent index where ReadGIFFile says 255, since 255 can also
    // be a real index.
    EXPECT_EQ(plain.transparentColor, -1);
    EXPECT_EQ(plain.hasTransparentColor, 0);
}

// The screen and the second frame are 20 x 20 and the first frame is 3 x 2, so a size taken from
// the wrong place shows. The application extension has two sub-blocks, of 11 and 3 bytes, and
// skipping it has to follow the chain through both.
TEST(GIFReader, AnAnimationGivesItsFirstFrameAtItsOwnSize)
{
    const Bytes file = GIFBuilder()
                           .signature()
                           .screen(20, 20, 4)
                           .raw({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0})
                           .graphicControl(false, 0)
                           .image(3, 2)
                           .pixels(2, {1, 2, 3, 3, 2, 1})
                           .graphicControl(true, 1)
                           .image(20, 20)
                           .pixels(2, Bytes(400, 2))
                           .trailer()
                           .bytes;
    const GIFResult gif = readGIF(file);
    ASSERT_EQ(gif.code, 0);
    EXPECT_EQ(gif.width, 3);
    EXPECT_EQ(gif.height, 2);
    EXPECT_EQ(gif.pixels, (Bytes{1, 2, 3, 3, 2, 1}));
    // The second frame's graphic control names index 1. It must not reach the result, because
    // reading stops after the first frame's data.
    EXPECT_EQ(gif.transparent, 0);
}

// With 8-bit pixels the first free code is 258, and each code after the first adds a string. The
// table is therefore full after 3839 codes, and the remaining 1161 must decode with no string
// added and no change of width.
TEST(GIFReader, AFullStringTableKeepsDecodingWithoutNewStrings)
{
    // 5000 single-pixel codes without a clear code: the table fills at 4096
    // strings and the codes stay 12 bits wide.
    Bytes values(5000);
    // 7 is odd, so the values run through all 256 bytes before they repeat. A code lost or read at
    // the wrong width then shifts the pixels visibly.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint8_t>(i * 7 % 256);
    const Bytes file = GIFBuilder().signature().screen(100, 50, 256).image(100, 50).pixels(8, values).trailer().bytes;
    const GIFResult gif = readGIF(file);
    ASSERT_EQ(gif.code, 0);
    EXPECT_EQ(gif.pixels, values);
}

TEST(GIFReader, MalformedStructureIsRefused)
{
    // One broken file and the words that name it when its check fails.
    struct Case {
        const char* what;
        Bytes file;
    };
    const Bytes pixels{0, 1};
    // Each file breaks one rule. In the graphic control of size 5 the size byte alone is enough to
    // refuse it; in the next case the size is right, but a 9 stands where the closing 0 belongs.
    // Code size 12 is one above the largest accepted.
    const Case cases[] = {
        {"GIF88a", GIFBuilder().signature("GIF88a").screen(2, 1, 4).image(2, 1).pixels(2, pixels).trailer().bytes},
        {"no colour table", GIFBuilder().signature().screen(2, 1, 0).image(2, 1).pixels(2, pixels).trailer().bytes},
        {"graphic control of size 5",
         GIFBuilder().signature().screen(2, 1, 4).raw({0x21, 0xF9, 5, 1, 0, 0, 1, 0, 0}).image(2, 1).pixels(2, pixels).bytes},
        {"graphic control without its terminator",
         GIFBuilder().signature().screen(2, 1, 4).raw({0x21, 0xF9, 4, 1, 0, 0, 1, 9}).image(2, 1).pixels(2, pixels).bytes},
        {"unknown block", GIFBuilder().signature().screen(2, 1, 4).raw({'?'}).image(2, 1).pixels(2, pixels).bytes},
        {"trailer before any image", GIFBuilder().signature().screen(2, 1, 4).trailer().bytes},
        {"code size 12", GIFBuilder().signature().screen(2, 1, 4).image(2, 1).raw({12, 2, 0xFF, 0xFF, 0}).bytes},
        {"zero width", GIFBuilder().signature().screen(2, 1, 4).image(0, 1).pixels(2, pixels).bytes},
        {"zero height", GIFBuilder().signature().screen(2, 1, 4).image(2, 0).pixels(2, pixels).bytes},
    };
    for (const Case& c : cases) {
        const GIFResult gif = readGIF(c.file);
        EXPECT_EQ(gif.code, kImageErrorParameter) << c.what;
        EXPECT_TRUE(gif.outputsCleared) << c.what;
    }
}

// With a minimum code size of 2, code 4 clears, 5 ends and 6 is the first free one. Pixel 1 adds
// no string, 2 adds code 6 and 3 adds code 7, which makes 8 the next. The two codes 1 after the
// bad 9 would be valid, yet they must not be decoded.
TEST(GIFReader, ACodeBeyondTheTableLeavesTheRestZero)
{
    // After a clear code and the pixels 1, 2, 3 the next free code is 8
    // (codes are now 4 bits wide); 8 would be right (the previous string
    // plus its own first byte), 9 is past the table and ends the data.
    const Bytes file = GIFBuilder()
                           .signature()
                           .screen(6, 1, 4)
                           .image(6, 1)
                           .data(2, {4, 1, 2, 3, 9, 1, 1, 5})
                           .trailer()
                           .bytes;
    const GIFResult gif = readGIF(file);
    // Damage inside the data counts as success; only the zeros show it.
    ASSERT_EQ(gif.code, 0);
    EXPECT_EQ(gif.pixels, (Bytes{1, 2, 3, 0, 0, 0}));

    // Data that ends before its end code leaves the rest 0 as well.
    const Bytes shortData
        = GIFBuilder().signature().screen(6, 1, 4).image(6, 1).data(2, {4, 3, 3}).trailer().bytes;
    // The sub-blocks are still properly closed here and only the LZW end code 5 is absent, so this
    // is not the I/O error that a cut file gives.
    const GIFResult cut = readGIF(shortData);
    ASSERT_EQ(cut.code, 0);
    EXPECT_EQ(cut.pixels, (Bytes{3, 3, 0, 0, 0, 0}));
}

// Codes 6 and 7 each arrive one step before the decoder has stored them, so it must build them
// from the previous string and that string's first byte. The second 6 is an ordinary lookup. The
// strings are 1, 2, 3, 2 and 1 pixels long, which makes the 9 of the image. The file has no
// trailer, and the reader doesn't need one.
TEST(GIFReader, RepeatedStringsAreExpandedFromTheTable)
{
    // 4 clear, 1 -> "1"; 6 (new: "1"+"1") -> "11"; 7 ("11"+"1") -> "111";
    // 6 -> "11"; 2 -> "2"; 5 end.
    const Bytes file = GIFBuilder().signature().screen(9, 1, 4).image(9, 1).data(2, {4, 1, 6, 7, 6, 2, 5}).bytes;
    const GIFResult gif = readGIF(file);
    ASSERT_EQ(gif.code, 0);
    EXPECT_EQ(gif.pixels, (Bytes{1, 1, 1, 1, 1, 1, 1, 1, 2}));
}

TEST(GIFReader, IndexBeyondASmallTableStaysInsideTheMap)
{
    // A 4-colour table, but 8-bit codes: pixel 200, transparent index 200.
    const Bytes file = GIFBuilder()
                           .signature()
                           .screen(3, 1, 4)
                           .graphicControl(true, 200)
                           .image(3, 1)
                           .pixels(8, {200, 3, 255})
                           .trailer()
                           .bytes;
    const GIFResult gif = readGIF(file);
    ASSERT_EQ(gif.code, 0);
    EXPECT_EQ(gif.colorCount, 4);
    // Pixel values past the colour count are passed through as they are, neither clamped nor
    // refused.
    EXPECT_EQ(gif.pixels, (Bytes{200, 3, 255}));
    ASSERT_EQ(gif.colorMap.size(), 1024u);
    // Entry 200 begins at byte 800 of 1024, so clearing its alpha stays inside the map. It was
    // transparent black already, being past the four colours of the file.
    EXPECT_EQ(gif.colorMap[4 * 200], 0);
    EXPECT_EQ(gif.colorMap[4 * 3], 255);
}

// The file holds an extension, a graphic control, a local table and interlaced data, so the cuts
// fall inside each kind of block the reader knows.
TEST(GIFReader, AFileCutAnywhereFailsWithTheIOCode)
{
    // Everything but the trailer is needed: the reader reads the image data
    // up to its closing zero-length sub-block.
    const Bytes file = GIFBuilder()
                           .signature()
                           .screen(12, 10, 16)
                           .raw({0x21, 0xFE, 2, 'o', 'k', 0})
                           .graphicControl(true, 3)
                           .image(12, 10, 8, true)
                           .pixels(3, Bytes(120, 5))
                           .trailer()
                           .bytes;
    ASSERT_EQ(readGIF(file).code, 0);
    ASSERT_EQ(readGIF(file, file.size() - 1).code, 0);  // no trailer
    // Runs from an empty file to one that lacks the trailer and the byte before it, the closing
    // zero count. A cut inside the signature must give the I/O code too, not the one for a wrong
    // signature.
    for (size_t length = 0; length + 1 < file.size(); ++length) {
        const GIFResult gif = readGIF(file, length);
        ASSERT_EQ(gif.code, kIOError) << "cut at " << length;
        ASSERT_TRUE(gif.outputsCleared) << "cut at " << length;
    }
}

// 65535 x 65535 is 4294836225 pixels. The size has to be refused from the descriptor alone, and
// the allocation count of 0 proves that nothing was requested first.
TEST(GIFReader, HugeDimensionsFailBeforeAnyAllocation)
{
    const Bytes huge
        = GIFBuilder().signature().screen(10, 10, 4).image(65535, 65535).pixels(2, {1, 2, 3}).trailer().bytes;
    GIFResult gif = readGIF(huge);
    EXPECT_EQ(gif.code, kImageErrorParameter);
    EXPECT_EQ(imagetest::g_probe.calls, 0);

    // Within each side's limit but too many pixels in all.
    const Bytes wide = GIFBuilder().signature().screen(10, 10, 4).image(32767, 4096).pixels(2, {1}).trailer().bytes;
    // 32767 x 4096 is 134213632 pixels, so only the limit on the product can refuse this one.
    gif = readGIF(wide);
    EXPECT_EQ(gif.code, kImageErrorParameter);
    EXPECT_EQ(imagetest::g_probe.calls, 0);
}

TEST(GIFReader, EveryFailedAllocationFailsWithTheMemoryCode)
{
    const Bytes file = imagetest::simpleGIF();
    // A first read without failures counts the allocations, so the loop keeps covering them all if
    // the decoder comes to make more or fewer.
    readGIF(file);
    const long allocations = imagetest::g_probe.calls;
    // Without this, a count of 0 would let the loop run no round and the test pass having checked
    // nothing.
    ASSERT_GT(allocations, 0);
    for (long failAt = 1; failAt <= allocations; ++failAt) {
        // Failing the first, then the second and so on leaves a different set of blocks to free
        // each time; readGIF checks that none stays behind.
        const GIFResult gif = readGIF(file, SIZE_MAX, failAt);
        EXPECT_EQ(gif.code, kMemoryError) << "allocation " << failAt;
        EXPECT_TRUE(gif.outputsCleared) << "allocation " << failAt;
    }
}

TEST(GIFLoader, FailureGivesNoPixelsAndClearedOutputs)
{
    const Bytes file = imagetest::simpleGIF();
    // The cut takes more than the trailer, so ReadGIFFile fails and the loader has to turn that
    // into a null result.
    const LoadedGIF cut = loadGIF(file, file.size() - 6);
    EXPECT_FALSE(cut.ok);
    EXPECT_TRUE(cut.mapCleared);
    // The transparent colour is checked apart from the others because its cleared value is -1, 0
    // being a valid index.
    EXPECT_EQ(cut.transparentColor, -1);
    for (int32_t value : {cut.numColors, cut.bgColor, cut.width, cut.height, cut.byteWidth, cut.bitDepth,
                          cut.hasBGColor, cut.hasTransparentColor})
        EXPECT_EQ(value, 0);

    int32_t numColors, transparentColor, bgColor, width, height, byteWidth, bitDepth, hasBG, hasTransparent;
    unsigned char* colorMap = nullptr;
    // A null buffer has to be answered with null; the outputs start uninitialised and only the
    // return value is checked.
    EXPECT_EQ(LoadGifImage(nullptr, numColors, colorMap, transparentColor, bgColor, width, height, byteWidth,
                           bitDepth, hasBG, hasTransparent),
              nullptr);
}

} // namespace
