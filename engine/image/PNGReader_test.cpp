// Reading PNG files written by libpng in the test: layouts, palettes,
// transparency, background, gamma, interlace, and hostile files.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ImageColorSpace.h"
#include "ImageLoaders.h"
#include "ImageTestSupport.h"
#include "PNGReader.h"

namespace {

using imagetest::Bytes;
using imagetest::PNGSpec;

// What LoadPNGImage answers, with its pixels copied out.
struct Loaded {
    // The odd start value -7 tells an output the loader never wrote from one it set to 0.
    bool ok = false;
    Bytes pixels;
    int32_t numColors = -7;
    Bytes colorMap;
    int32_t width = -7, height = -7, byteWidth = -7, bitDepth = -7, colorSpace = -7;
    int32_t hasBGColor = -7, bgColor = -7, transparentColor = -7, hasTransparentColor = -7;
};

Loaded load(const Bytes& file)
{
    imagetest::ChunkPtr buffer = imagetest::chunkOf(file);
    Loaded out;
    // Starts as a non-null address that is no colour map, so the loader has to overwrite it even
    // when it fails; a pointer left alone would be taken for a map below.
    unsigned char* colorMap = reinterpret_cast<unsigned char*>(&out);
    imagetest::EngineBlock pixels(LoadPNGImage(buffer.get(), out.numColors, colorMap, out.width, out.height,
                                               out.byteWidth, out.bitDepth, out.colorSpace, out.hasBGColor,
                                               out.bgColor, out.transparentColor, out.hasTransparentColor));
    imagetest::EngineBlock map(colorMap);
    out.ok = pixels.p != nullptr;
    if (out.ok) {
        const unsigned char* bytes = static_cast<unsigned char*>(pixels.p);
        // byteWidth already includes row padding, so the copy covers whole packed rows.
        out.pixels.assign(bytes, bytes + static_cast<size_t>(out.byteWidth) * out.height);
    }
    if (colorMap != nullptr)
        out.colorMap.assign(colorMap, colorMap + kPNGColorMapBytes);
    return out;
}

// ReadPNGStream through a counting allocator; nothing may stay allocated.
int32_t readPNG(const Bytes& file, size_t length = SIZE_MAX, long failAt = 0)
{
    // failAt names the allocation that is to fail, counted from 1; 0 lets all of them succeed.
    imagetest::resetProbe(failAt);
    const PNGCallbacks callbacks = imagetest::probeStreamCallbacks();
    imagetest::ChunkPtr buffer = imagetest::chunkOf(file, length);
    PNGImageInfo info;
    // Starting at -1 makes a missing reset visible in the failure checks.
    int32_t width = -1, height = -1, samples = -1;
    unsigned char* pixels = nullptr;
    const int32_t result = ReadPNGStream(&callbacks, buffer.get(), &info, &width, &height, &samples, &pixels);
    if (result != kPNGReadOK) {
        EXPECT_EQ(pixels, nullptr);
        EXPECT_EQ(info.colorMap, nullptr);
        // The OR of the three is 0 only if each of them is 0.
        EXPECT_EQ(width | height | samples, 0);
    }
    // Both blocks belong to the caller after success and must go back before the outstanding count
    // is checked.
    callbacks.free(pixels);
    callbacks.free(info.colorMap);
    EXPECT_EQ(imagetest::g_probe.outstanding, 0) << "blocks left allocated";
    return result;
}

using imagetest::pngSpec;
using imagetest::ramp;

PNGSpec rgbSpec(uint32_t width = 5, uint32_t height = 4)
{
    return pngSpec(width, height, PNG_COLOR_TYPE_RGB, 8, 7);
}

PNGSpec paletteSpec(int bitDepth, int entries)
{
    PNGSpec spec = pngSpec(5, 3, PNG_COLOR_TYPE_PALETTE, bitDepth, 0);  // every pixel index 0
    // Entry i gets the colour (10 + i, 20 + i, 30 + i), so a map entry shows which index it came
    // from: entry 4 is 14, 24, 34.
    for (int i = 0; i < entries; ++i)
        spec.palette.push_back(png_color{static_cast<png_byte>(10 + i), static_cast<png_byte>(20 + i),
                                         static_cast<png_byte>(30 + i)});
    return spec;
}

TEST(PNGReader, SixteenBitRGBAGivesFourEightBitSamples)
{
    const PNGSpec spec = pngSpec(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 16, 5);
    const Loaded png = load(imagetest::encodePNG(spec));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.bitDepth, 32);
    // 3 pixels x 4 samples x 1 byte.
    EXPECT_EQ(png.byteWidth, 12);
    EXPECT_EQ(png.colorSpace, 0x211);
    // The number and the names are both checked, which pins the values of the constants as well as
    // the choice of flags.
    EXPECT_EQ(png.colorSpace, kImageColorTypeRGB | kImageHasTransparency | kImageHasAlphaChannel);
    EXPECT_EQ(png.numColors, 0);
    EXPECT_TRUE(png.colorMap.empty());
    // Each sample is the high byte of its 16 bits.
    for (size_t i = 0; i < png.pixels.size(); ++i)
        ASSERT_EQ(png.pixels[i], spec.rows[2 * i]) << i;
    EXPECT_EQ(png.hasBGColor, 0);
    EXPECT_EQ(png.hasTransparentColor, 0);
    EXPECT_EQ(png.bgColor, -7);  // not written without a bKGD chunk
    EXPECT_EQ(png.transparentColor, -7);
}

// Runs gray, gray with alpha and RGB through the loader at a width of 13, which fills no whole
// byte at 1 or 2 bits, so the rounding of the row length is exercised.
TEST(PNGReader, LayoutsKeepTheirPacking)
{
    struct Case {
        int colorType;
        int bitDepth;
        int32_t bitsPerPixel;
        int32_t colorSpace;
    };
    const Case cases[] = {
        {PNG_COLOR_TYPE_GRAY, 1, 1, 0},        {PNG_COLOR_TYPE_GRAY, 2, 2, 0},
        {PNG_COLOR_TYPE_GRAY, 8, 8, 0},        {PNG_COLOR_TYPE_GRAY, 16, 8, 0},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 16, 0x210}, {PNG_COLOR_TYPE_RGB, 8, 24, 1},
        {PNG_COLOR_TYPE_RGB, 16, 24, 1},
    };
    for (const Case& c : cases) {
        const PNGSpec spec = pngSpec(13, 3, c.colorType, c.bitDepth, 3);
        const Loaded png = load(imagetest::encodePNG(spec));
        ASSERT_TRUE(png.ok) << c.colorType << "/" << c.bitDepth;
        EXPECT_EQ(png.bitDepth, c.bitsPerPixel) << c.colorType << "/" << c.bitDepth;
        // At 1 bit (13 + 7) / 8 = 2 bytes, at 2 bits (26 + 7) / 8 = 4 bytes.
        EXPECT_EQ(png.byteWidth, (13 * c.bitsPerPixel + 7) / 8) << c.colorType << "/" << c.bitDepth;
        EXPECT_EQ(png.colorSpace, c.colorSpace) << c.colorType << "/" << c.bitDepth;
        // Rows of a 16-bit file hold two bytes a sample and cannot equal the result, so only the
        // layout is checked for them.
        if (c.bitDepth <= 8) {
            EXPECT_EQ(png.pixels, spec.rows) << c.colorType << "/" << c.bitDepth;
        }
    }
}

TEST(PNGReader, AFourBitPaletteKeepsTwoPixelsAByte)
{
    PNGSpec spec = paletteSpec(4, 5);
    // Five 4-bit pixels take 20 bits, so each row is 3 bytes with the last half byte unused. The
    // first row, 01 23 40, holds the indices 0, 1, 2, 3, 4 in that order, high half first.
    spec.rows = {0x01, 0x23, 0x40, 0x44, 0x33, 0x20, 0x10, 0x01, 0x20};
    const Loaded png = load(imagetest::encodePNG(spec));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.bitDepth, 4);
    EXPECT_EQ(png.byteWidth, 3);
    EXPECT_EQ(png.pixels, spec.rows);
    EXPECT_EQ(png.numColors, 5);
    EXPECT_EQ(png.colorSpace, 1);
    EXPECT_EQ(Bytes(png.colorMap.begin(), png.colorMap.begin() + 8), (Bytes{255, 10, 20, 30, 255, 11, 21, 31}));
    // Offset 16 is entry 4, the last colour; the four bytes after it belong to entry 5, which is
    // past the palette and therefore all 0.
    EXPECT_EQ(Bytes(png.colorMap.begin() + 16, png.colorMap.begin() + 24), (Bytes{255, 14, 24, 34, 0, 0, 0, 0}));
    EXPECT_EQ(png.colorMap.size(), 1024u);  // room for any index a byte can hold
}

TEST(PNGReader, PaletteTransparencyGoesIntoTheMap)
{
    PNGSpec spec = paletteSpec(8, 6);
    // Four alphas for six colours: entry 3 is translucent, entries 4 and 5 have no value of their
    // own.
    spec.paletteAlpha = {255, 255, 255, 128};
    const Loaded png = load(imagetest::encodePNG(spec));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colorMap[4 * 3], 128);
    EXPECT_EQ(png.colorMap[4 * 2], 255);
    EXPECT_EQ(png.colorMap[4 * 4], 255);  // past the tRNS values
    // RGB plus transparency, without the alpha channel bit that 0x211 has, because the pixels are
    // indices and the alpha sits in the map.
    EXPECT_EQ(png.colorSpace, 0x11);
    EXPECT_EQ(png.hasTransparentColor, 0);

    // A tRNS chunk whose values are all 255 makes nothing translucent, so the transparency bit
    // must stay off.
    spec.paletteAlpha = {255, 255};
    const Loaded opaque = load(imagetest::encodePNG(spec));
    ASSERT_TRUE(opaque.ok);
    EXPECT_EQ(opaque.colorSpace, 1);
}

// Checks that one transparent colour is reported in the form the pixels have: a gray level at the
// file's depth, or a packed colour, with 16-bit values cut to their high byte.
TEST(PNGReader, TransparentColoursOfGrayAndRGBImages)
{
    struct Case {
        const char* what;
        int colorType;
        int bitDepth;
        png_color_16 color;
        int32_t hasTransparentColor;
        uint32_t transparentColor;
    };
    // The fields of png_color_16 are index, red, green, blue and gray, so a gray value stands last
    // and an RGB one in the middle three.
    const Case cases[] = {
        {"gray 0 is no transparent colour", PNG_COLOR_TYPE_GRAY, 8, {0, 0, 0, 0, 0}, 0, 0},
        {"gray 9", PNG_COLOR_TYPE_GRAY, 8, {0, 0, 0, 0, 9}, 1, 9},
        {"gray 2-bit 3", PNG_COLOR_TYPE_GRAY, 2, {0, 0, 0, 0, 3}, 1, 3},
        {"gray 16-bit 0x1234", PNG_COLOR_TYPE_GRAY, 16, {0, 0, 0, 0, 0x1234}, 1, 0x12},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, {0, 1, 2, 3, 0}, 1, PNGPackedColor(1, 2, 3)},
        {"rgb 16-bit", PNG_COLOR_TYPE_RGB, 16, {0, 0x1100, 0x22FF, 0x3301, 0}, 1, PNGPackedColor(0x11, 0x22, 0x33)},
    };
    for (const Case& c : cases) {
        PNGSpec spec = pngSpec(4, 2, c.colorType, c.bitDepth);
        spec.hasTransparentColor = true;
        spec.transparentColor = c.color;
        const Loaded png = load(imagetest::encodePNG(spec));
        ASSERT_TRUE(png.ok) << c.what;
        EXPECT_EQ(png.hasTransparentColor, c.hasTransparentColor) << c.what;
        EXPECT_EQ(png.transparentColor, c.hasTransparentColor ? static_cast<int32_t>(c.transparentColor) : -7)
            << c.what;
        // Such a colour is reported only through its own two outputs; the colour space does not
        // mention it.
        EXPECT_EQ(png.colorSpace & kImageHasTransparency, 0) << c.what;
    }
    EXPECT_EQ(Bytes({0xFF, 1, 2, 3}), Bytes(reinterpret_cast<const uint8_t*>(&cases[4].transparentColor),
                                            reinterpret_cast<const uint8_t*>(&cases[4].transparentColor) + 4));
}

TEST(PNGReader, BackgroundColours)
{
    struct Case {
        const char* what;
        int colorType;
        int bitDepth;
        png_color_16 color;
        int32_t bgColor;
    };
    // In the 16-bit rows the high byte alone survives: 0x0401 becomes 4, which is why both RGB
    // cases expect the same packed colour.
    const Case cases[] = {
        {"gray", PNG_COLOR_TYPE_GRAY, 8, {0, 0, 0, 0, 77}, 77},
        {"gray 16-bit", PNG_COLOR_TYPE_GRAY, 16, {0, 0, 0, 0, 0xABCD}, 0xAB},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, {0, 4, 5, 6, 0}, static_cast<int32_t>(PNGPackedColor(4, 5, 6))},
        {"rgb 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, {0, 0x0401, 0x0502, 0x0603, 0},
         static_cast<int32_t>(PNGPackedColor(4, 5, 6))},
    };
    for (const Case& c : cases) {
        PNGSpec spec = pngSpec(2, 2, c.colorType, c.bitDepth);
        spec.hasBackground = true;
        spec.background = c.color;
        const Loaded png = load(imagetest::encodePNG(spec));
        ASSERT_TRUE(png.ok) << c.what;
        EXPECT_EQ(png.hasBGColor, 1) << c.what;
        EXPECT_EQ(png.bgColor, c.bgColor) << c.what;
    }

    // A palette image's background entry turns transparent; the value is 0.
    PNGSpec spec = paletteSpec(2, 4);
    spec.hasBackground = true;
    // Entry 2 of four, so its neighbours can show that only the named entry loses its alpha.
    spec.background.index = 2;
    const Bytes file = imagetest::encodePNG(spec);
    const Loaded png = load(file);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.hasBGColor, 1);
    EXPECT_EQ(png.bgColor, 0);
    EXPECT_EQ(png.colorMap[4 * 2], 0);
    EXPECT_EQ(png.colorMap[4 * 1], 255);

    // An index past the palette names nothing: the chunk is ignored.
    const Loaded past = load(imagetest::replaceChunk(file, "bKGD", {200}));
    ASSERT_TRUE(past.ok);
    EXPECT_EQ(past.hasBGColor, 0);
    EXPECT_EQ(past.bgColor, -7);
    EXPECT_EQ(past.colorMap[4 * 2], 255);
    // Entry 200 lies inside the 256-entry map but past the palette, so it is still 0 from the
    // zeroed allocation.
    EXPECT_EQ(past.colorMap[4 * 200], 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(past.colorMap[4 * i], 255) << i;
}

// A gAMA chunk stores the gamma times 100000: 100000 means 1.0 and 45455 means 0.45455. Four of
// the five files must come back unchanged; the linear one alone is corrected.
TEST(PNGReader, GammaIsCorrectedOnlyForAGammaChunkWithoutSRGB)
{
    const PNGSpec spec = rgbSpec();
    const Bytes plain = imagetest::encodePNG(spec);
    const Bytes gammaOne = imagetest::insertChunkBefore(plain, "IDAT", "gAMA", imagetest::bigEndian32(100000));
    // The inner call puts sRGB before IDAT and the outer one then puts gAMA between them, so the
    // file carries both chunks ahead of its pixels.
    const Bytes srgbAndGamma
        = imagetest::insertChunkBefore(imagetest::insertChunkBefore(plain, "IDAT", "sRGB", {0}), "IDAT", "gAMA",
                                       imagetest::bigEndian32(100000));
    const Bytes srgbOnly = imagetest::insertChunkBefore(plain, "IDAT", "sRGB", {0});
    const Bytes gammaOfTheDisplay
        = imagetest::insertChunkBefore(plain, "IDAT", "gAMA", imagetest::bigEndian32(45455));

    EXPECT_EQ(load(plain).pixels, spec.rows);
    EXPECT_EQ(load(srgbOnly).pixels, spec.rows);
    EXPECT_EQ(load(srgbAndGamma).pixels, spec.rows);
    EXPECT_EQ(load(gammaOfTheDisplay).pixels, spec.rows);

    const Loaded corrected = load(gammaOne);
    ASSERT_TRUE(corrected.ok);
    ASSERT_EQ(corrected.pixels.size(), spec.rows.size());
    // Linear samples brighten on a 2.2 display: 128 becomes about 186.
    for (size_t i = 0; i < spec.rows.size(); ++i) {
        // Black and white are fixed points of any gamma curve, since 0 and 1 keep their value
        // under every positive power; the samples between them must rise.
        if (spec.rows[i] == 0 || spec.rows[i] == 255)
            EXPECT_EQ(corrected.pixels[i], spec.rows[i]);
        else
            EXPECT_GT(corrected.pixels[i], spec.rows[i]) << i;
    }
}

// Encodes the same pixels with and without interlacing and expects equal results, for RGB, a 4-bit
// palette and 2-bit gray. The sizes are not multiples of 8, so the 8 x 8 Adam7 pattern is cut off
// at the edges.
TEST(PNGReader, Adam7EqualsItsPlainTwin)
{
    PNGSpec palette = paletteSpec(4, 16);
    palette.rows = ramp(palette.rows.size(), 29);
    // Whole bytes are compared below, and five 4-bit pixels leave half a byte of each row that
    // holds no pixel.
    imagetest::clearRowPadding(palette);
    std::vector<PNGSpec> specs{rgbSpec(17, 11), palette, pngSpec(9, 10, PNG_COLOR_TYPE_GRAY, 2, 37)};
    for (PNGSpec& spec : specs) {
        const Loaded plain = load(imagetest::encodePNG(spec));
        spec.interlaced = true;
        const Bytes interlacedFile = imagetest::encodePNG(spec);
        // The signature takes 8 bytes, the chunk's length and type another 8, and the interlace
        // method follows 12 bytes of header data, at offset 28.
        ASSERT_EQ(interlacedFile[8 + 8 + 12], 1);  // the IHDR says Adam7
        const Loaded interlaced = load(interlacedFile);
        ASSERT_TRUE(plain.ok);
        ASSERT_TRUE(interlaced.ok);
        EXPECT_EQ(interlaced.pixels, plain.pixels);
        EXPECT_EQ(plain.pixels, spec.rows);
    }
}

TEST(PNGReader, WrongSignatureTouchesNoLibraryStructure)
{
    Bytes file = imagetest::encodePNG(rgbSpec());
    file[1] = 'Q';
    EXPECT_EQ(readPNG(file), kPNGNotPNG);
    // The signature is compared before libpng is asked for anything, so the counting allocator
    // must not have been called.
    EXPECT_EQ(imagetest::g_probe.calls, 0);
    // Three correct bytes are still too few: a short read counts as a wrong signature, not as a
    // library error.
    EXPECT_EQ(readPNG(Bytes{0x89, 'P', 'N'}), kPNGNotPNG);
    EXPECT_EQ(imagetest::g_probe.calls, 0);
}

// Cuts and alters a good file at chosen places. A cut inside the first 8 bytes answers kPNGNotPNG
// rather than the library code, so the loop over every length asks only that the read does not
// succeed.
TEST(PNGReader, DamagedFilesFailWithTheLibraryCode)
{
    const Bytes file = imagetest::encodePNG(rgbSpec(40, 30));
    ASSERT_EQ(readPNG(file), kPNGReadOK);
    const size_t ihdr = imagetest::findChunk(file, "IHDR");
    const size_t idat = imagetest::findChunk(file, "IDAT");
    const size_t iend = imagetest::findChunk(file, "IEND");
    ASSERT_TRUE(ihdr && idat && iend);

    // Cut inside IHDR, inside IDAT, just before IEND, and inside IEND.
    for (size_t length : {ihdr + 10, idat + 20, iend, iend + 6, file.size() - 1})
        EXPECT_EQ(readPNG(file, length), kPNGLibraryError) << "cut at " << length;
    // Every other cut fails too, one way or the other.
    for (size_t length = 0; length < file.size(); ++length)
        ASSERT_NE(readPNG(file, length), kPNGReadOK) << "cut at " << length;

    // A chunk starts with its length and type, 8 bytes together, so ihdr + 8 is the first byte of
    // the width. Setting 0x40 there makes the width enormous and also breaks the checksum.
    for (size_t at : {ihdr + 8, idat + 9, idat + 8 + 4 /* its data */}) {
        Bytes bad(file);
        bad[at] ^= 0x40;
        EXPECT_EQ(readPNG(bad), kPNGLibraryError) << "changed byte " << at;
    }
}

TEST(PNGReader, HugeImagesFailBeforeThePixelsAreAllocated)
{
    const Bytes small = imagetest::encodePNG(rgbSpec(2, 2));
    auto withSize = [&](uint32_t width, uint32_t height) {
        Bytes header = imagetest::bigEndian32(width);
        const Bytes h = imagetest::bigEndian32(height);
        header.insert(header.end(), h.begin(), h.end());
        // Depth 8 and colour type 2 (RGB), then the compression, filter and interlace methods, all
        // 0.
        header.insert(header.end(), {8, 2, 0, 0, 0});
        return imagetest::replaceChunk(small, "IHDR", header);
    };
    // The first two sizes exceed the limit on one side. The third keeps each side below 32767 but
    // has 400 million pixels, so it must be refused for its total.
    for (auto size : {std::pair<uint32_t, uint32_t>{40000, 10}, {10, 40000}, {20000, 20000}}) {
        EXPECT_EQ(readPNG(withSize(size.first, size.second)), kPNGLibraryError) << size.first << "x" << size.second;
        // No single request may reach 1 MiB, which shows that the pixel buffer was never asked
        // for.
        EXPECT_LT(imagetest::g_probe.largest, 1u << 20) << size.first << "x" << size.second;
    }
    // At the limits themselves the header is accepted (the data is then too
    // short).
    EXPECT_EQ(readPNG(withSize(32767, 2)), kPNGLibraryError);
    // 32767 x 2 pixels of 3 bytes are 196602 bytes; a request that large means the header passed
    // and the pixels were allocated before the data ran out.
    EXPECT_GE(imagetest::g_probe.largest, 32767u * 2 * 3);
}

// The palette and its alphas bring the colour map into play, so the failing allocation can fall in
// libpng's own structures, the pixels, the row table or the map.
TEST(PNGReader, EveryFailedAllocationFailsCleanly)
{
    PNGSpec spec = paletteSpec(8, 4);
    spec.interlaced = true;
    spec.paletteAlpha = {1, 2};
    const Bytes file = imagetest::encodePNG(spec);
    ASSERT_EQ(readPNG(file), kPNGReadOK);
    // The successful run gives the number of allocations, which bounds the loop that fails each in
    // turn.
    const long allocations = imagetest::g_probe.calls;
    ASSERT_GT(allocations, 3);
    // The first allocation is libpng's read structure. Later ones may end in different codes, so
    // the loop checks only that the read fails.
    EXPECT_EQ(readPNG(file, SIZE_MAX, 1), kPNGNoReadStruct);
    for (long failAt = 2; failAt <= allocations; ++failAt)
        EXPECT_NE(readPNG(file, SIZE_MAX, failAt), kPNGReadOK) << "allocation " << failAt;
}

// Read at no more than a size: the blocks each result pixel stands for,
// what the result holds, and that failures still leave nothing allocated.
TEST(PNGReader, AReducedReadAveragesBlocksOrTakesTheirFirstPixel)
{
    // Encodes, reads with limits and checks that nothing stays allocated, on failure as on
    // success. Only the fields set here mean anything in the answer; the others keep their start
    // values.
    auto reduced = [](const PNGSpec& spec, int32_t maxWidth, int32_t maxHeight, long failAt = 0) {
        imagetest::resetProbe(failAt);
        const PNGCallbacks callbacks = imagetest::probeStreamCallbacks();
        imagetest::ChunkPtr buffer = imagetest::chunkOf(imagetest::encodePNG(spec));
        PNGImageInfo info;
        int32_t width = -1, height = -1, samples = -1;
        unsigned char* pixels = nullptr;
        const int32_t result = ReadPNGStreamAtMost(&callbacks, buffer.get(), &info, &width, &height,
                                                   &samples, &pixels, maxWidth, maxHeight);
        Loaded out;
        out.ok = result == kPNGReadOK;
        out.width = width;
        out.height = height;
        // A failed read has cleared the record, so this is 0 then.
        out.byteWidth = int32_t(info.rowBytes);
        if (out.ok)
            out.pixels.assign(pixels, pixels + info.rowBytes * size_t(height));
        callbacks.free(pixels);
        callbacks.free(info.colorMap);
        EXPECT_EQ(imagetest::g_probe.outstanding, 0) << "blocks left allocated";
        return out;
    };

    // 5 x 4 gray, counting up: at most 2 x 2 reduces by 2, the last column
    // of blocks one pixel wide.
    PNGSpec gray = pngSpec(5, 4, PNG_COLOR_TYPE_GRAY, 8, 1);
    // The lower row of blocks works the same way: (10 + 11 + 15 + 16) / 4 = 13, (12 + 13 + 17 +
    // 18) / 4 = 15 and (14 + 19) / 2 = 16.5. Halves round up, to 7 above and 17 here.
    Loaded two = reduced(gray, 2, 2);
    ASSERT_TRUE(two.ok);
    EXPECT_EQ(two.width, 3);
    EXPECT_EQ(two.height, 2);
    EXPECT_EQ(two.byteWidth, 3);
    // (0 + 1 + 5 + 6) / 4 = 3, (2 + 3 + 7 + 8) / 4 = 5, (4 + 9) / 2 = 6.5.
    EXPECT_EQ(two.pixels, (Bytes{3, 5, 7, 13, 15, 17}));
    // A size the image does not pass twice leaves it whole.
    EXPECT_EQ(reduced(gray, 3, 2).width, 5);
    EXPECT_EQ(reduced(gray, 0, 0).pixels, gray.rows);

    // Alpha weighs the colours: a transparent pixel's colour does not show.
    PNGSpec alpha = pngSpec(2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, 0);
    // Each row has an opaque pixel of 200 and a fully transparent one of 0. Weighted by alpha the
    // gray stays 200, where a plain mean would give 100; the alpha itself averages to 127.5 and
    // rounds to 128.
    alpha.rows = Bytes{200, 255, 0, 0, 200, 255, 0, 0};
    EXPECT_EQ(reduced(alpha, 1, 1).pixels, (Bytes{200, 128}));

    // Palette indices are never mixed.
    PNGSpec palette = paletteSpec(8, 4);
    palette.width = 4;
    palette.height = 2;
    // Factor 2 makes two blocks, {1, 3, 3, 3} and {2, 2, 3, 3}, whose first pixels are 1 and 2. A
    // mean of the first would be 2.5, naming an unrelated colour.
    palette.rows = Bytes{1, 3, 2, 2, 3, 3, 3, 3};
    EXPECT_EQ(reduced(palette, 2, 1).pixels, (Bytes{1, 2}));

    // Every allocation that fails fails the read and leaves nothing.
    for (long failAt = 1; failAt < 12; ++failAt)
        reduced(gray, 2, 2, failAt);
}

TEST(PNGLoader, FailureClearsAllButTheChunkValues)
{
    // Nine bytes are enough for the signature check, which they fail, so the loader returns after
    // its resets and before it looks at any chunk value.
    Loaded png = load(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_FALSE(png.ok);
    EXPECT_TRUE(png.colorMap.empty());
    for (int32_t value : {png.numColors, png.width, png.height, png.byteWidth, png.bitDepth, png.colorSpace,
                          png.hasBGColor, png.hasTransparentColor})
        EXPECT_EQ(value, 0);
    // Neither colour value is reset by the loader; their flags, checked above to be 0, say that
    // they hold nothing.
    EXPECT_EQ(png.bgColor, -7);
    EXPECT_EQ(png.transparentColor, -7);
}

} // namespace
