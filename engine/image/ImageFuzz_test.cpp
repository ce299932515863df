// Mutated GIF, PNG and JPEG files must decode to an image or fail with one of the
// codes the readers give, leaving nothing allocated; the sanitizer build
// turns any memory error or undefined behaviour into a failure.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "GIFCodec.h"
#include "ImageCodes.h"
#include "ImageLimits.h"
#include "ImageLoaders.h"
#include "ImageTestSupport.h"
#include "JPEGFile.h"
#include "JPEGTestSupport.h"
#include "PNGReader.h"

namespace {

using imagetest::Bytes;
using imagetest::GIFBuilder;

// Applies to each GIF and PNG seed; the JPEG test has its own counts.
constexpr int kMutationsPerSeed = 400;
// The code given to the GIF reader for stream failures. It differs from kImageErrorParameter, so
// the two kinds of failure stay distinguishable.
constexpr int32_t kIOError = kImageErrorFormat;

// Applies one to four random edits to a copy of the seed. The loop stops once the bytes are gone,
// since the position is drawn modulo the size and a size of 0 would divide by zero.
Bytes mutate(const Bytes& seed, std::mt19937& random)
{
    Bytes bytes(seed);
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int edit = 0; edit < edits && !bytes.empty(); ++edit) {
        const size_t at = random() % bytes.size();
        switch (random() % 6) {
        case 0:
            bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
            break;
        case 1: {
            static const uint8_t kInteresting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x2C, 0x21, 12};
            bytes[at] = kInteresting[random() % sizeof kInteresting];
            break;
        }
        case 2:
            // Cuts the file short at the chosen position; position 0 leaves an empty file, which
            // is a valid case for the decoders.
            bytes.resize(at);
            break;
        case 3: {
            const size_t count = 1 + random() % 16;
            // The range is clamped to the end: with 10 bytes, position 8 and count 5, only bytes 8
            // and 9 go.
            bytes.erase(bytes.begin() + static_cast<long>(at),
                        bytes.begin() + static_cast<long>(std::min(bytes.size(), at + count)));
            break;
        }
        case 4: {
            const size_t count = 1 + random() % 16;
            // The run is copied out first because a vector's insert may not take a range from the
            // vector itself. It lands before an existing byte, not after the last one.
            const Bytes copy(bytes.begin() + static_cast<long>(at),
                             bytes.begin() + static_cast<long>(std::min(bytes.size(), at + count)));
            bytes.insert(bytes.begin() + static_cast<long>(random() % bytes.size()), copy.begin(), copy.end());
            break;
        }
        default:
            bytes[at] = static_cast<uint8_t>(random());
            break;
        }
    }
    return bytes;
}

// Gives every whole chunk its right CRC again, so that mutations reach
// past libpng's checksum test.
void fixCRCs(Bytes& png)
{
    // Chunks start after the 8-byte signature. Each takes 12 bytes besides its data: 4 for the
    // length, 4 for the type and 4 for the CRC.
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const size_t length = static_cast<size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        // The length is compared with what remains instead of being added to the position; the
        // loop condition ensures that the subtraction cannot go below zero. A length that a
        // mutation made too large ends the walk, and that chunk and all after it keep their bytes.
        if (length > png.size() - at - 12)
            return;
        // The CRC covers the type and the data but not the length. For a first chunk with 13 data
        // bytes, it runs over the 17 bytes from 12, is stored at 29 to 32 with the high byte
        // first, and the next chunk starts at 33.
        const uLong crc = crc32(crc32(0, nullptr, 0), &png[at + 4], static_cast<uInt>(length + 4));
        for (int i = 0; i < 4; ++i)
            png[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

// Decodes the file twice, with the probed reader and with LoadGifImage, and requires that both
// accept it or both refuse it.
void decodeGIF(const Bytes& file)
{
    const imagetest::GIFResult gif = imagetest::readGIFWithProbe(file, kIOError, kImageErrorNoMemory);
    const int32_t code = gif.code;
    // The out-of-memory code is not accepted: a mutated file that makes the reader run out of
    // memory fails the test.
    ASSERT_TRUE(code == 0 || code == kImageErrorParameter || code == kIOError) << code;
    ASSERT_FALSE(gif.leaked);
    if (code == 0) {
        ASSERT_TRUE(ImageSizeAllowed(gif.width, gif.height));
        ASSERT_TRUE(gif.colorCount >= 2 && gif.colorCount <= 256);
        // The map has its full fixed size however few colours the file defines.
        ASSERT_EQ(gif.colorMap.size(), static_cast<size_t>(kGIFColorMapBytes));
    } else {
        ASSERT_TRUE(gif.outputsCleared);
    }

    imagetest::ChunkPtr again = imagetest::chunkOf(file);
    int32_t numColors, transparentColor, bgColor, width, height, byteWidth, bitDepth, hasBG, hasTransparent;
    unsigned char* loadedMap = nullptr;
    imagetest::EngineBlock loaded(LoadGifImage(again.get(), numColors, loadedMap, transparentColor, bgColor, width,
                                               height, byteWidth, bitDepth, hasBG, hasTransparent));
    // Wrapped only after the load, which sets loadedMap through its reference parameter.
    imagetest::EngineBlock loadedMapBlock(loadedMap);
    ASSERT_EQ(loaded.p != nullptr, code == 0);
}

void decodePNG(const Bytes& file)
{
    // Clears the counts, so that the check of outstanding blocks at the end concerns this file
    // alone.
    imagetest::resetProbe();
    const PNGCallbacks callbacks = imagetest::probeStreamCallbacks();
    imagetest::ChunkPtr buffer = imagetest::chunkOf(file);
    PNGImageInfo info;
    int32_t width = 0, height = 0, samples = 0;
    unsigned char* pixels = nullptr;
    const int32_t code = ReadPNGStream(&callbacks, buffer.get(), &info, &width, &height, &samples, &pixels);
    ASSERT_TRUE(code == kPNGReadOK || code == kPNGNotPNG || code == kPNGLibraryError) << code;
    if (code == kPNGReadOK) {
        ASSERT_TRUE(ImageSizeAllowed(width, height));
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(info.colorMap != nullptr, info.hasNoPalette == 0);
        // At 8 bits each pixel byte is a palette index, and map entries are 4 bytes apart, so
        // index 255 reads offset 1020. Looking up every pixel lets the sanitizer catch a map or a
        // pixel block that is too short. Smaller samples can share a byte, so their bytes are not
        // indices.
        if (info.colorMap != nullptr && info.bitsPerSample == 8) {
            unsigned sum = 0;
            for (size_t i = 0; i < info.rowBytes * height; ++i)
                sum += info.colorMap[4 * pixels[i]];
            (void)sum;
        }
    }
    // The caller owns both blocks, so they go back through the probe's own free before the balance
    // is checked.
    callbacks.free(pixels);
    callbacks.free(info.colorMap);
    ASSERT_EQ(imagetest::g_probe.outstanding, 0);

    // A fresh buffer, because the first decode advanced the read position of the other one.
    imagetest::ChunkPtr again = imagetest::chunkOf(file);
    int32_t numColors, byteWidth, bitDepth, colorSpace, hasBG, bgColor, transparentColor, hasTransparent;
    unsigned char* loadedMap = nullptr;
    imagetest::EngineBlock loaded(LoadPNGImage(again.get(), numColors, loadedMap, width, height, byteWidth, bitDepth,
                                               colorSpace, hasBG, bgColor, transparentColor, hasTransparent));
    imagetest::EngineBlock loadedMapBlock(loadedMap);
    ASSERT_EQ(loaded.p != nullptr, code == kPNGReadOK);
}

// Success must give every output and failure must leave every one cleared. Only the format code
// counts as a failure here, so a parameter or memory code fails the test.
void decodeJPEG(const Bytes& file)
{
    imagetest::resetProbe();
    const JPEGCallbacks callbacks = imagetest::probeStreamCallbacks();
    imagetest::ChunkPtr buffer = imagetest::chunkOf(file);
    JPEGInformation* information = nullptr;
    int32_t width = 0, height = 0, components = 0;
    unsigned char* pixels = nullptr;
    const int32_t code = ReadJPEGStream(&callbacks, buffer.get(), &information, &width, &height, &components, &pixels);
    ASSERT_TRUE(code == kImageNoError || code == kImageErrorFormat) << code;
    if (code == kImageNoError) {
        ASSERT_TRUE(ImageSizeAllowed(width, height));
        ASSERT_TRUE(components >= 1 && components <= 4);
        ASSERT_NE(pixels, nullptr);
        ASSERT_NE(information, nullptr);
        unsigned sum = 0;
        // Reads every sample, so that a pixel block smaller than the reported size shows up under
        // the sanitizer. The cast comes first to keep the whole product in size_t.
        for (size_t i = 0; i < size_t(width) * height * components; ++i)
            sum += pixels[i];
        (void)sum;
    } else {
        ASSERT_TRUE(pixels == nullptr && information == nullptr && width == 0 && height == 0 && components == 0);
    }
    callbacks.free(pixels);
    callbacks.free(information);
    ASSERT_EQ(imagetest::g_probe.outstanding, 0);
}

std::vector<Bytes> gifSeeds()
{
    // One index for each pixel of a 24 x 16 image. About three quarters are 3 and the rest vary
    // from 0 to 15, which gives the LZW coder both repeated strings and changes. The fixed
    // generator seed makes the file the same in every run.
    Bytes random(24 * 16);
    std::mt19937 values(5);
    for (uint8_t& value : random)
        value = static_cast<uint8_t>(values() % 16 < 12 ? 3 : values() % 16);
    Bytes colors(16 * 4, 0x40);
    const GIFCallbacks callbacks = HTChunk8GIFCallbacks(kIOError, kImageErrorNoMemory);
    imagetest::ChunkPtr written(HTChunk8_new(4096, 4096));
    WriteGIFFile(&callbacks, written.get(), true, true, 24, 16, random.data(), 16, colors.data(), 3);
    // The second seed is the output of the engine's own writer, copied out of the buffer before
    // that is released. The third is assembled by hand with two images, whose pixel counts match
    // their sizes: 5 x 4 = 20 and 2 x 2 = 4.
    return {
        imagetest::simpleGIF(9, 6),
        Bytes(written->data, written->data + written->size),
        GIFBuilder()
            .signature("GIF87a")
            .screen(30, 30, 2)
            .raw({0x21, 0xFE, 2, 'h', 'i', 0})
            .graphicControl(true, 1)
            .image(5, 4, 8, true)
            .pixels(3, Bytes(20, 6))
            .image(2, 2)
            .pixels(2, {1, 1, 1, 1})
            .trailer()
            .bytes,
    };
}

std::vector<Bytes> pngSeeds()
{
    using imagetest::pngSpec;
    imagetest::PNGSpec palette = pngSpec(7, 4, PNG_COLOR_TYPE_PALETTE, 4, 0);
    palette.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Shorter than the palette on purpose: PNG treats entries without an alpha value as opaque,
    // here the third.
    palette.paletteAlpha = {0, 128};
    palette.hasBackground = true;
    palette.background.index = 1;
    // At 4 bits a pixel, 0x12 holds the indices 1 and 2, both inside the palette of three.
    palette.rows.assign(palette.rows.size(), 0x12);

    imagetest::PNGSpec rgba16 = pngSpec(5, 5, PNG_COLOR_TYPE_RGB_ALPHA, 16, 13);
    rgba16.interlaced = true;

    imagetest::PNGSpec gray = pngSpec(11, 3, PNG_COLOR_TYPE_GRAY, 2, 57);
    gray.hasTransparentColor = true;
    // Within the range of 2-bit samples, 0 to 3.
    gray.transparentColor.gray = 2;

    // The last seed gets a gAMA chunk, which PNG wants ahead of the image data; 100000 stands for
    // a gamma of 1.0.
    return {
        imagetest::encodePNG(pngSpec(6, 5, PNG_COLOR_TYPE_RGB, 8, 11)),
        imagetest::encodePNG(palette),
        imagetest::encodePNG(rgba16),
        imagetest::insertChunkBefore(imagetest::encodePNG(gray), "IDAT", "gAMA", imagetest::bigEndian32(100000)),
    };
}

TEST(ImageFuzz, MutatedGIFsDecodeOrFailCleanly)
{
    // The fixed seed makes each run produce the same files, so a reported mutation number can be
    // reproduced. One generator serves all the seeds in turn, so reaching a given file means
    // replaying the draws before it.
    std::mt19937 random(20261214);
    for (const Bytes& seed : gifSeeds()) {
        // The unchanged seed goes first. The wrapper is needed because an ASSERT inside a helper
        // returns from that helper only, and the loop would otherwise carry on.
        ASSERT_NO_FATAL_FAILURE(decodeGIF(seed));
        for (int i = 0; i < kMutationsPerSeed; ++i) {
            const Bytes file = mutate(seed, random);
            ASSERT_NO_FATAL_FAILURE(decodeGIF(file)) << "mutation " << i;
        }
    }
}

TEST(ImageFuzz, MutatedPNGsDecodeOrFailCleanly)
{
    std::mt19937 random(20261215);
    for (const Bytes& seed : pngSeeds()) {
        ASSERT_NO_FATAL_FAILURE(decodePNG(seed));
        for (int i = 0; i < kMutationsPerSeed; ++i) {
            Bytes file = mutate(seed, random);
            // Half of the files get valid checksums, to reach the code behind the CRC test; the
            // others keep the mismatches, to exercise the test itself.
            if (i % 2 == 0)
                fixCRCs(file);
            ASSERT_NO_FATAL_FAILURE(decodePNG(file)) << "mutation " << i;
        }
    }
}

// A 64 x 64 progressive file (spectral selection and successive
// approximation, end-of-band runs) and a sequential one with restarts.
TEST(ImageFuzz, MutatedJPEGsDecodeOrFailCleanly)
{
    const jpegtest::Image photo = jpegtest::photoImage(64, 64, 3, 11);
    const Bytes seeds[] = {
        jpegtest::cjpeg(photo, {"-progressive", "-quality", "85"}),
        jpegtest::cjpeg(photo, {"-sample", "2x1", "-restart", "2B"}),
    };
    // Matched to seeds by index: 1000 for the progressive file, 300 for the one with restarts.
    const int mutations[] = {1000, 300};
    std::mt19937 random(20261216);
    for (int s = 0; s < 2; ++s) {
        // An empty seed would pass through mutate unchanged, and the loop would then test nothing
        // but empty files.
        ASSERT_FALSE(seeds[s].empty());
        ASSERT_NO_FATAL_FAILURE(decodeJPEG(seeds[s]));
        for (int i = 0; i < mutations[s]; ++i) {
            const Bytes file = mutate(seeds[s], random);
            ASSERT_NO_FATAL_FAILURE(decodeJPEG(file)) << "seed " << s << " mutation " << i;
        }
    }
}

} // namespace
