// Writing GIF files: what our writer makes must read back the same through
// our reader and through giflib.
#include <gtest/gtest.h>
#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "GIFCodec.h"
#include "ImageCodes.h"
#include "ImageTestSupport.h"

namespace {

using imagetest::Bytes;

// Two different values, so a test can tell which of the record's codes came back.
constexpr int32_t kIOError = 0x494F4552;
constexpr int32_t kMemoryError = 0x4D454D21;

struct Picture {
    int32_t width;
    int32_t height;
    Bytes pixels;
    int32_t colorCount;
    Bytes colorMap;  // 4 bytes a colour
};

Picture randomPicture(int32_t width, int32_t height, int32_t colorCount, unsigned seed)
{
    // The caller's seed fixes the sequence, so a failing picture comes back the same on the next
    // run.
    std::mt19937 random(seed);
    Picture picture{width, height, Bytes(static_cast<size_t>(width) * height), colorCount, Bytes(4 * colorCount)};
    for (uint8_t& pixel : picture.pixels)
        pixel = static_cast<uint8_t>(random() % colorCount);
    // This also randomises the first byte of each colour, which the writer leaves out of the file.
    for (uint8_t& byte : picture.colorMap)
        byte = static_cast<uint8_t>(random());
    return picture;
}

int32_t writeGIF(const Picture& picture, bool interlaced, bool transparent, uint8_t transparentIndex, Bytes& out)
{
    imagetest::resetProbe();
    const GIFCallbacks callbacks = imagetest::probeGIFCallbacks(kIOError, kMemoryError);
    imagetest::ChunkPtr buffer(HTChunk8_new(4096, 4096));
    const int32_t code = WriteGIFFile(&callbacks, buffer.get(), interlaced, transparent, picture.width, picture.height,
                                      picture.pixels.data(), picture.colorCount, picture.colorMap.data(),
                                      transparentIndex);
    // Copied whatever the code was, so a caller can see how much a failed write left behind.
    out.assign(buffer->data, buffer->data + buffer->size);
    // Checked here so that refusals are covered as well as successful writes.
    EXPECT_EQ(imagetest::g_probe.outstanding, 0);
    return code;
}

int readFromBytes(GifFileType* gif, GifByteType* destination, int count)
{
    // UserData is the pair readWithGiflib passed to DGifOpen: the file's bytes and the position of
    // the next one to deliver.
    auto* source = static_cast<std::pair<const Bytes*, size_t>*>(gif->UserData);
    const size_t available = source->first->size() - source->second;
    // Near the end only the remaining bytes are delivered, and the smaller count tells giflib that
    // the data ran out.
    const size_t n = static_cast<size_t>(count) < available ? static_cast<size_t>(count) : available;
    std::memcpy(destination, source->first->data() + source->second, n);
    source->second += n;
    return static_cast<int>(n);
}

// What giflib reads from the bytes: the first image de-interlaced, its
// colour table and its transparent index (-1 for none).
struct GiflibImage {
    bool ok = false;
    Bytes pixels;
    Bytes rgb;
    int transparentIndex = -1;
};

GiflibImage readWithGiflib(const Bytes& file)
{
    GiflibImage image;
    std::pair<const Bytes*, size_t> source(&file, 0);
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readFromBytes, &error);
    if (gif == nullptr)
        return image;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1) {
        const SavedImage& first = gif->SavedImages[0];
        image.pixels.assign(first.RasterBits,
                            first.RasterBits + static_cast<size_t>(first.ImageDesc.Width) * first.ImageDesc.Height);
        // An image's own colour table takes precedence over the global one; our writer makes only
        // the global one.
        const ColorMapObject* map = first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
        for (int i = 0; map != nullptr && i < map->ColorCount; ++i)
            image.rgb.insert(image.rgb.end(), {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
        GraphicsControlBlock control;
        // Looks up the graphic control of image 0. For a file written without transparency there
        // is none, and the index stays -1.
        if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK)
            image.transparentIndex = control.TransparentColor;
        image.ok = true;
    }
    // Closing frees giflib's rows and colour tables, which is why they were copied into the result
    // first.
    DGifCloseFile(gif, &error);
    return image;
}

TEST(GIFWriter, RandomPicturesReadBackThroughBothReaders)
{
    // 60000 random bytes make far more than 4092 strings, so the writer
    // restarts its table many times.
    const Picture picture = randomPicture(300, 200, 256, 1);
    for (bool interlaced : {false, true}) {
        for (bool transparent : {false, true}) {
            SCOPED_TRACE(testing::Message() << "interlaced " << interlaced << " transparent " << transparent);
            Bytes file;
            ASSERT_EQ(writeGIF(picture, interlaced, transparent, 17, file), 0);

            const imagetest::GIFResult ours = imagetest::readGIFWithProbe(file, kIOError, kMemoryError);
            ASSERT_EQ(ours.code, 0);
            EXPECT_FALSE(ours.leaked);
            EXPECT_EQ(ours.width, 300);
            EXPECT_EQ(ours.height, 200);
            // The reader hands rows back top to bottom in both modes, so one comparison with the
            // source serves interlaced files too.
            EXPECT_EQ(ours.pixels, picture.pixels);
            EXPECT_EQ(ours.colorCount, 256);
            EXPECT_EQ(ours.infoInterlaced, interlaced ? 1 : 0);
            EXPECT_EQ(ours.transparent, transparent ? 1 : 0);
            // The writer puts 255 in the background field whatever the picture.
            EXPECT_EQ(ours.backgroundIndex, 255);
            for (int i = 0; i < 256; ++i) {
                // The file holds no alpha. The reader is expected to make it up: 0 for the
                // transparent index 17, 255 for the others, whatever the first byte of the source
                // colour was.
                const uint8_t alpha = transparent && i == 17 ? 0 : 255;
                ASSERT_EQ(Bytes(ours.colorMap.begin() + 4 * i, ours.colorMap.begin() + 4 * i + 4),
                          (Bytes{alpha, picture.colorMap[4 * i + 1], picture.colorMap[4 * i + 2],
                                 picture.colorMap[4 * i + 3]}))
                    << i;
            }

            const GiflibImage theirs = readWithGiflib(file);
            ASSERT_TRUE(theirs.ok);
            EXPECT_EQ(theirs.pixels, picture.pixels);
            EXPECT_EQ(theirs.transparentIndex, transparent ? 17 : -1);
            ASSERT_EQ(theirs.rgb.size(), 3u * 256);
            // Spot check of one component: byte 17 of giflib's 3-byte entries is the blue of
            // colour 5, which is byte 23 of the 4-byte map.
            EXPECT_EQ(theirs.rgb[3 * 5 + 2], picture.colorMap[4 * 5 + 3]);
        }
    }
}

TEST(GIFWriter, RunsAndSmallTablesReadBack)
{
    // Long runs make strings that repeat their own first byte; tables of 2
    // and 5 colours are padded to 2 and 8 entries of black.
    struct Case {
        int32_t colorCount;
        int32_t paddedCount;
        int32_t width;
        int32_t height;
    };
    for (const Case& c : {Case{2, 2, 64, 33}, Case{5, 8, 1, 1}, Case{5, 8, 257, 3}}) {
        Picture picture = randomPicture(c.width, c.height, c.colorCount, 2);
        // The colour changes every 300 pixels regardless of row ends. The 64 by 33 picture has
        // 2112 pixels, so it alternates 0 and 1 in eight runs, the last of 12 pixels; the 257 by 3
        // one uses colours 0, 1 and 2.
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = static_cast<uint8_t>(i / 300 % c.colorCount);
        Bytes file;
        ASSERT_EQ(writeGIF(picture, false, false, 0, file), 0);
        const GiflibImage theirs = readWithGiflib(file);
        ASSERT_TRUE(theirs.ok);
        EXPECT_EQ(theirs.pixels, picture.pixels);
        EXPECT_EQ(theirs.rgb.size(), 3u * c.paddedCount);
        // With 2 colours the last byte is the blue of colour 1. With 5, entries 5 to 7 are
        // padding, so it is 0.
        EXPECT_EQ(theirs.rgb.back(), c.paddedCount == c.colorCount ? picture.colorMap.back() : 0);
    }
}

TEST(GIFWriter, RefusesWhatAGIFCannotHold)
{
    Picture picture = randomPicture(4, 4, 4, 3);
    Bytes file;
    picture.pixels[5] = 4;  // beyond the 4-entry table
    EXPECT_EQ(writeGIF(picture, false, false, 0, file), kImageErrorParameter);
    EXPECT_TRUE(file.empty());
    // Each bad value is put right before the next is tried, so only one thing is wrong at a time.
    picture.pixels[5] = 3;
    picture.colorCount = 0;
    EXPECT_EQ(writeGIF(picture, false, false, 0, file), kImageErrorParameter);
    // The map still holds 4 colours; the count is refused before the map is read.
    picture.colorCount = 257;
    EXPECT_EQ(writeGIF(picture, false, false, 0, file), kImageErrorParameter);
    picture.colorCount = 4;
    picture.width = 0;
    EXPECT_EQ(writeGIF(picture, false, false, 0, file), kImageErrorParameter);
}

// A stream that takes only so many bytes.
struct LimitedSink {
    size_t room;
};

long writeLimited(const void*, int, size_t count, void* stream)
{
    LimitedSink* sink = static_cast<LimitedSink*>(stream);
    // All or nothing: a block that does not fit is refused whole and uses up no room, so a smaller
    // one may still fit afterwards. The writer must therefore keep its first error.
    if (count > sink->room)
        return 1;
    sink->room -= count;
    return 0;
}

TEST(GIFWriter, WriteAndMemoryFailuresAreReportedAndLeakNothing)
{
    const Picture picture = randomPicture(40, 30, 16, 4);
    Bytes file;
    // A complete write with the same settings gives the file's length, which bounds the loop
    // below.
    ASSERT_EQ(writeGIF(picture, true, true, 3, file), 0);
    GIFCallbacks callbacks = imagetest::probeGIFCallbacks(kIOError, kMemoryError);
    callbacks.write = writeLimited;
    // Every room tried is short of the whole file, so each write must fail, at different places: 0
    // stops the signature, 7 the screen descriptor, 14 to 56 the 48-byte colour table, 63 the
    // graphic control, 70 and 77 the image descriptor, and larger values the image data or what
    // follows it.
    for (size_t room = 0; room < file.size(); room += 7) {
        imagetest::resetProbe();
        LimitedSink sink{room};
        EXPECT_EQ(WriteGIFFile(&callbacks, &sink, true, true, picture.width, picture.height, picture.pixels.data(),
                               picture.colorCount, picture.colorMap.data(), 3),
                  kIOError)
            << room;
        EXPECT_EQ(imagetest::g_probe.outstanding, 0);
    }
    imagetest::resetProbe(1);
    // With this much room no write can fail, which leaves memory as the cause of the expected
    // error.
    LimitedSink roomy{SIZE_MAX};
    EXPECT_EQ(WriteGIFFile(&callbacks, &roomy, false, false, picture.width, picture.height, picture.pixels.data(),
                           picture.colorCount, picture.colorMap.data(), 0),
              kMemoryError);
}

} // namespace
