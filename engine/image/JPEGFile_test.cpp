// The JPEG file layer and loader: handles, kept blocks (ICC profile, JFIF,
// image resources), result codes, and hostile files read through an
// allocator that counts, and fails, its calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "DCTErrors.h"
#include "ImageLoaders.h"
#include "ImageTestSupport.h"
#include "JPEGFile.h"
#include "JPEGTestSupport.h"

namespace {

using jpegtest::Bytes;

// Opens a file in memory for the length of a test. The destructor body runs before the members are
// destroyed, so the handle is closed while the stream buffer it reads from still exists. A failed
// open leaves handle null, which JPEGClose accepts, so a test may stop at its check of code
// without further cleanup.
struct OpenFile {
    explicit OpenFile(const Bytes& file) : callbacks(HTChunk8StreamCallbacks()), buffer(imagetest::chunkOf(file))
    {
        code = JPEGOpen(&callbacks, buffer.get(), nullptr, kJPEGModeRead, &handle);
    }
    ~OpenFile() { JPEGClose(handle, 0); }

    // Offers exactly capacity bytes of room, then shrinks the result to the length reported. A
    // missing block therefore comes back as an empty vector, and a block larger than capacity as
    // its leading part.
    Bytes block(int32_t item, uint32_t capacity)
    {
        Bytes bytes(capacity);
        uint32_t length = 0;
        EXPECT_EQ(JPEGGetBlock(handle, item, bytes.data(), capacity, &length), kImageNoError);
        bytes.resize(length);
        return bytes;
    }

    JPEGCallbacks callbacks;
    imagetest::ChunkPtr buffer;
    JPEGHandle* handle = nullptr;
    int32_t code;
};

// Builds one APP2 segment of a profile: the 12-byte identifier with its terminating zero, the
// chunk's number, the total, then the data. The 14 bytes in front of the data must not show up in
// the block read back.
Bytes iccChunk(uint8_t sequence, uint8_t count, const Bytes& data)
{
    Bytes payload{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, sequence, count};
    payload.insert(payload.end(), data.begin(), data.end());
    return jpegtest::segment(0xE2, payload);
}

Bytes baseFile()
{
    return jpegtest::cjpeg(jpegtest::photoImage(10, 10, 3), {"-quality", "80"});
}

TEST(JPEGFile, ICCProfileChunksComeBackInOrder)
{
    // Different lengths and ramps make a swapped, lost or repeated chunk change the joined bytes.
    // The total is 60 + 50 + 40 = 150.
    const Bytes first = imagetest::ramp(60, 1), second = imagetest::ramp(50, 3), third = imagetest::ramp(40, 7);
    Bytes chunks = iccChunk(1, 3, first);
    // Three of these segments must add nothing to the profile: the comment, the APP2 that ends
    // after its identifier with no number or total, and the chunk numbered 4 of 3.
    for (const Bytes& more : {jpegtest::segment(0xFE, {'n', 'o', 't', 'e'}), iccChunk(2, 3, second),
                              jpegtest::segment(0xE2, {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0}),
                              iccChunk(3, 3, third), iccChunk(4, 3, Bytes(9, 0xEE))})
        chunks.insert(chunks.end(), more.begin(), more.end());
    // Offset 2 is just behind the two-byte start-of-image marker, the earliest place a segment may
    // stand.
    OpenFile file(jpegtest::insertAt(baseFile(), 2, chunks));
    ASSERT_EQ(file.code, kImageNoError);

    Bytes whole(first);
    whole.insert(whole.end(), second.begin(), second.end());
    whole.insert(whole.end(), third.begin(), third.end());
    uint32_t length = 0;
    // With a null destination the capacity of 0 is not a limit: the length must still be the full
    // 150.
    EXPECT_EQ(JPEGGetBlock(file.handle, kJPEGBlockICCProfile, nullptr, 0, &length), kImageNoError);
    EXPECT_EQ(length, whole.size());
    EXPECT_EQ(file.block(kJPEGBlockICCProfile, 500), whole);
    // A capacity of 100 ends inside the second chunk: 60 bytes of the first and 40 of the second.
    // The copy has to stop partway through a chunk, not only between chunks.
    EXPECT_EQ(file.block(kJPEGBlockICCProfile, 100), Bytes(whole.begin(), whole.begin() + 100));
}

TEST(JPEGFile, JFIFAndImageResourceBlocks)
{
    const Bytes resources{'8', 'B', 'I', 'M', 0x03, 0xED, 0, 0, 0, 0, 0, 16, 0, 72, 0, 0, 0, 1, 0, 1};
    Bytes app13{'T', 'e', 's', 's', 'a', 'r', 'i', 'n', 'e', ' ', '3', '.', '0', 0};
    app13.insert(app13.end(), resources.begin(), resources.end());
    const Bytes plain = baseFile();
    // Before it, an APP13 of another writer that must not be taken.
    Bytes segments = jpegtest::segment(0xED, {'O', 't', 'h', 'e', 'r', 0, 1, 2});
    const Bytes ours = jpegtest::segment(0xED, app13);
    segments.insert(segments.end(), ours.begin(), ours.end());
    // The segments go in front of the quantization tables, which leaves cjpeg's JFIF segment in
    // its place ahead of them.
    OpenFile file(jpegtest::insertAt(plain, jpegtest::findMarker(plain, 0xDB), segments));
    ASSERT_EQ(file.code, kImageNoError);
    // cjpeg's JFIF segment: version 1.01, no units, density 1 x 1, no thumbnail.
    EXPECT_EQ(file.block(kJPEGBlockJFIF, 64), (Bytes{1, 1, 0, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(file.block(kJPEGBlockJFIF, 3), (Bytes{1, 1, 0}));
    EXPECT_EQ(file.block(kJPEGBlockImageResources, 64), resources);

    // This file carries neither block. Asking for one is still no error; block() checks the code,
    // and the length has to be 0.
    OpenFile without(jpegtest::encodeConstant(jpegtest::ConstantJPEG()));
    ASSERT_EQ(without.code, kImageNoError);
    EXPECT_EQ(without.block(kJPEGBlockJFIF, 64), Bytes());
    EXPECT_EQ(without.block(kJPEGBlockICCProfile, 64), Bytes());
}

TEST(JPEGFile, ItemsModesAndNullHandles)
{
    OpenFile file(baseFile());
    ASSERT_EQ(file.code, kImageNoError);
    int32_t value = -1;
    EXPECT_EQ(JPEGGetLong(file.handle, kJPEGItemWidth, &value), kImageNoError);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(JPEGGetLong(file.handle, kJPEGItemComponents, &value), kImageNoError);
    EXPECT_EQ(value, 3);
    // 3 is the first number after the known items 0 to 2, and 5 below is the last one before the
    // block items 6 to 8, so both checks sit right at the edge of the valid ranges.
    EXPECT_EQ(JPEGGetLong(file.handle, 3, &value), kImageErrorItem);
    uint32_t length = 7;
    EXPECT_EQ(JPEGGetBlock(file.handle, 5, nullptr, 0, &length), kImageErrorItem);

    // Ten rows, then no more.
    Bytes row(30);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(JPEGGetRow(file.handle, row.data()), kImageNoError);
    EXPECT_EQ(JPEGGetRow(file.handle, row.data()), kImageErrorFormat);

    const JPEGCallbacks callbacks = HTChunk8StreamCallbacks();
    // Starts as a non-null pointer, which is never followed, so the null check below proves that a
    // refused mode clears the output.
    JPEGHandle* handle = reinterpret_cast<JPEGHandle*>(&value);
    EXPECT_EQ(JPEGOpen(&callbacks, file.buffer.get(), nullptr, 'x', &handle), kImageErrorOpenMode);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(JPEGOpen(&callbacks, file.buffer.get(), nullptr, 'w', &handle), kImageErrorOpenMode);
    // With nothing to close, the code passed in comes straight back, whether it is an error or 0.
    EXPECT_EQ(JPEGClose(nullptr, kImageErrorItem), kImageErrorItem);
    EXPECT_EQ(JPEGClose(nullptr, kImageNoError), kImageNoError);
}

TEST(JPEGFile, LoaderGivesRowLengthAndBitDepth)
{
    jpegtest::ConstantJPEG cmyk;
    cmyk.width = cmyk.height = 10;
    cmyk.components = {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 1, 1, 0}};
    // Expected values follow from the component count: a row is width x components bytes and the
    // depth is 8 x components, so 10 pixels of 3 components give 30 and 24. Rows of 30 and 10
    // bytes also show that lines are not padded to a multiple of 4.
    const struct {
        Bytes file;
        int32_t byteWidth, bitDepth;
    } cases[] = {
        {baseFile(), 30, 24},
        {jpegtest::cjpeg(jpegtest::photoImage(10, 10, 1), {}), 10, 8},
        {jpegtest::encodeConstant(cmyk), 40, 32},
    };
    for (const auto& loaded : cases) {
        imagetest::ChunkPtr buffer = imagetest::chunkOf(loaded.file);
        buffer->readPosition = 5;  // the loader reads from the start
        int32_t width = -1, height = -1, byteWidth = -1, bitDepth = -1;
        imagetest::EngineBlock pixels(LoadJFIFImage(buffer.get(), width, height, byteWidth, bitDepth));
        ASSERT_NE(pixels.p, nullptr);
        EXPECT_EQ(width, 10);
        EXPECT_EQ(height, 10);
        EXPECT_EQ(byteWidth, loaded.byteWidth);
        EXPECT_EQ(bitDepth, loaded.bitDepth);
    }

    imagetest::ChunkPtr broken = imagetest::chunkOf(baseFile(), 100);
    // The outputs start at -1, so the combined check below is 0 only if the failing call has set
    // all four to 0; a single leftover bit would show in the result.
    int32_t width = -1, height = -1, byteWidth = -1, bitDepth = -1;
    EXPECT_EQ(LoadJFIFImage(broken.get(), width, height, byteWidth, bitDepth), nullptr);
    EXPECT_EQ(width | height | byteWidth | bitDepth, 0);
    EXPECT_EQ(LoadJFIFImage(nullptr, width, height, byteWidth, bitDepth), nullptr);
}

// ---- hostile files -----------------------------------------------------

// ReadJPEGStream through the counting allocator; nothing may stay
// allocated, and a failure leaves every output cleared.
int32_t readWithProbe(const Bytes& file, long failAt = 0)
{
    // Resetting here makes the probe's counters describe the latest read alone. Tests that need
    // calls or largest must take them before the next read.
    imagetest::resetProbe(failAt);
    const jpegtest::Decoded decoded = jpegtest::decode(file, imagetest::probeStreamCallbacks());
    EXPECT_EQ(imagetest::g_probe.outstanding, 0);
    if (decoded.code != kImageNoError) {
        EXPECT_TRUE(decoded.image.samples.empty());
    }
    return decoded.code;
}

TEST(JPEGFile, TruncatedFilesFailWithoutLeaks)
{
    const jpegtest::Image photo = jpegtest::photoImage(48, 40, 3);
    // The two files take different paths: the first is decoded as its lines are asked for, with
    // restart markers in its data, while the progressive one has its scans read before the first
    // line.
    for (const Bytes& file : {jpegtest::cjpeg(photo, {"-restart", "1"}), jpegtest::cjpeg(photo, {"-progressive"})}) {
        // The uncut file has to decode first, otherwise the failures below could come from
        // something other than the cut.
        ASSERT_EQ(readWithProbe(file), kImageNoError);
        // 200 cuts spread over everything before EOI.
        const size_t before = file.size() - 2;
        for (size_t i = 0; i < 200; ++i) {
            // The first cut is 0, an empty file, and the last is 199/200 of the way. With 2000
            // bytes before the end marker the cuts fall at 0, 10, 20 and so on up to 1990.
            const size_t cut = i * before / 200;
            ASSERT_EQ(readWithProbe(Bytes(file.begin(), file.begin() + static_cast<long>(cut))), kImageErrorFormat)
                << "cut at " << cut << " of " << file.size();
        }
    }
}

TEST(JPEGFile, MarkerInsideEntropyDataFails)
{
    const Bytes file = jpegtest::cjpeg(jpegtest::photoImage(48, 40, 3), {});
    // Halfway from the start-of-scan marker to the end of the file: with the marker at 600 in a
    // file of 1000 bytes this is 800, well inside the coded data.
    const size_t middle = jpegtest::findMarker(file, 0xDA) + (file.size() - jpegtest::findMarker(file, 0xDA)) / 2;
    // End of image, a Huffman table and a restart marker. The file was written without restart
    // intervals, so the restart marker is as unexpected as the other two.
    for (uint8_t marker : {0xD9, 0xC4, 0xD3}) {
        const Bytes damaged = jpegtest::insertAt(file, middle, {0xFF, marker});
        EXPECT_EQ(readWithProbe(damaged), kImageErrorFormat);
        // The file layer answers the same format code for many causes, so the decoder's own number
        // is checked to prove that the marker was the reason.
        EXPECT_EQ(jpegtest::decoderErrorNumber(damaged), kDCTErrorMarkerInEntropyData);
    }
}

// A progressive file cut into its scans, each with the tables that come
// before it: the header, the scans, and EOI.
struct ScanParts {
    Bytes header;
    std::vector<Bytes> scans;
};

ScanParts splitScans(const Bytes& file)
{
    ScanParts parts;
    std::vector<size_t> starts;  // where each scan's tables (or SOS) begin
    bool inScan = false;
    // Starts at the progressive frame header. Searching byte by byte works within coded data
    // because a 0xFF there is followed by a stuffed zero and so never looks like a table or scan
    // marker.
    for (size_t at = jpegtest::findMarker(file, 0xC2); at + 1 < file.size(); ++at) {
        if (file[at] != 0xFF || (file[at + 1] != 0xC4 && file[at + 1] != 0xDA))
            continue;
        // Opens a new part at the first marker found and at the first one after a scan header;
        // further tables and the scan header itself join the open part. For table, table, scan,
        // table, scan, scan the parts begin at the first, fourth and sixth marker.
        if (starts.empty() || inScan)
            starts.push_back(at);
        inScan = file[at + 1] == 0xDA;
    }
    parts.header.assign(file.begin(), file.begin() + static_cast<long>(starts[0]));
    // Closes the last part just before the two-byte end marker, which belongs to no part. Whoever
    // joins the parts again has to append it.
    starts.push_back(file.size() - 2);
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        parts.scans.emplace_back(file.begin() + static_cast<long>(starts[i]), file.begin() + static_cast<long>(starts[i + 1]));
    return parts;
}

TEST(JPEGFile, ProgressiveScansOutOfOrderDecodeOrFail)
{
    const Bytes file = jpegtest::cjpeg(jpegtest::photoImage(40, 32, 3), {"-progressive"});
    const ScanParts parts = splitScans(file);
    ASSERT_GE(parts.scans.size(), 6u);
    std::vector<std::vector<size_t>> orders;
    std::vector<size_t> order(parts.scans.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    orders.push_back(order);                                          // as written
    orders.push_back(std::vector<size_t>(order.rbegin(), order.rend()));  // reversed
    // Scan 0 stays in front and the reversed range stops one short of the end so as not to repeat
    // it: six scans give 0, 5, 4, 3, 2, 1. This relies on order still being ascending, so it has
    // to come before the shuffles.
    std::vector<size_t> refinementsFirst{0};
    refinementsFirst.insert(refinementsFirst.end(), order.rbegin(), order.rend() - 1);
    orders.push_back(refinementsFirst);  // the DC scan, then the others backwards
    std::vector<size_t> twice(order);
    twice.insert(twice.end(), order.begin(), order.end());
    orders.push_back(twice);  // every scan twice
    // The fixed seed makes a failing order come up again on the next run with the same standard
    // library.
    std::mt19937 random(8);
    for (int i = 0; i < 20; ++i) {
        std::shuffle(order.begin(), order.end(), random);
        orders.push_back(order);
    }
    for (const std::vector<size_t>& scanOrder : orders) {
        Bytes shuffled = parts.header;
        for (size_t scan : scanOrder)
            shuffled.insert(shuffled.end(), parts.scans[scan].begin(), parts.scans[scan].end());
        shuffled.insert(shuffled.end(), {0xFF, 0xD9});
        const int32_t code = readWithProbe(shuffled);
        // Either outcome is accepted, since some orders may still decode. What must hold is that
        // no other code appears and, through readWithProbe, that nothing stays allocated.
        EXPECT_TRUE(code == kImageNoError || code == kImageErrorFormat) << code;
    }
    // Out of order, refinement scans read their bits against the wrong
    // coefficients and soon find a code no table has: that is a format
    // error like any other. In order the file decodes.
    EXPECT_EQ(readWithProbe(file), kImageNoError);
}

TEST(JPEGFile, HugeDimensionsFailBeforeAllocating)
{
    Bytes file = jpegtest::cjpeg(jpegtest::photoImage(16, 16, 3), {"-progressive"});
    const size_t sof = jpegtest::findMarker(file, 0xC2);
    // Height and width, two bytes each with the high byte first: 65535 x 65535, 32767 x 32767, and
    // a height of 8193 with a width of 8192. They sit 5 bytes into the frame header, behind the
    // marker, the segment length and the sample precision.
    for (const Bytes& size : {Bytes{0xFF, 0xFF, 0xFF, 0xFF}, Bytes{0x7F, 0xFF, 0x7F, 0xFF}, Bytes{0x20, 0x01, 0x20, 0x00}}) {
        std::copy(size.begin(), size.end(), file.begin() + static_cast<long>(sof + 5));
        EXPECT_EQ(readWithProbe(file), kImageErrorFormat);
        // The largest single request stays below 1 MiB, so the refusal comes before any storage in
        // proportion to the announced size is asked for.
        EXPECT_LT(imagetest::g_probe.largest, size_t(1) << 20);
    }
}

// Every allocation of a decode that makes all kinds of them (markers kept,
// a caption, the coefficient store) fails in turn.
TEST(JPEGFile, EveryFailedAllocationGivesNoMemory)
{
    Bytes file = jpegtest::cjpeg(jpegtest::photoImage(40, 24, 3), {"-progressive"});
    const Bytes extra = jpegtest::kelvoSegment(1, {4, 0, 5, 'h', 'e', 'l', 'l', 'o'});
    // Each insertion goes to offset 2 and pushes the earlier ones back, so the file ends up with
    // the profile chunk first, then the comment, then this segment.
    file = jpegtest::insertAt(file, 2, extra);
    file = jpegtest::insertAt(file, 2, jpegtest::segment(0xFE, {'c', 'o', 'm'}));
    file = jpegtest::insertAt(file, 2, iccChunk(1, 1, Bytes(30, 1)));
    ASSERT_EQ(readWithProbe(file), kImageNoError);
    // Kept in a local because each read in the loop resets the counter. Failures are numbered from
    // 1, so the loop reaches the last allocation of the successful read.
    const long calls = imagetest::g_probe.calls;
    ASSERT_GE(calls, 6);
    for (long failAt = 1; failAt <= calls; ++failAt)
        EXPECT_EQ(readWithProbe(file, failAt), kImageErrorNoMemory) << "allocation " << failAt;
}

// ---- reading smaller -------------------------------------------------------

// ReadJPEGStreamAtMost through the counting allocator; nothing may stay
// allocated.
jpegtest::Decoded readAtMost(const Bytes& file, int32_t maxWidth, int32_t maxHeight, long failAt = 0)
{
    imagetest::resetProbe(failAt);
    const JPEGCallbacks callbacks = imagetest::probeStreamCallbacks();
    imagetest::ChunkPtr buffer = imagetest::chunkOf(file);
    JPEGInformation* information = nullptr;
    int32_t width = 0, height = 0, components = 0;
    unsigned char* pixels = nullptr;
    jpegtest::Decoded result;
    result.code = ReadJPEGStreamAtMost(&callbacks, buffer.get(), &information, &width, &height, &components,
                                       &pixels, maxWidth, maxHeight);
    // The pixels are copied into the result before they are freed below. A failed read leaves the
    // pointer null and the image empty.
    if (pixels != nullptr)
        result.image = jpegtest::Image{width, height, components,
                                       Bytes(pixels, pixels + size_t(width) * size_t(height) * size_t(components))};
    callbacks.free(pixels);
    callbacks.free(information);
    // Only meaningful after both frees, since the record and the pixels belong to the caller once
    // the read succeeds.
    EXPECT_EQ(imagetest::g_probe.outstanding, 0) << "blocks left allocated";
    return result;
}

// The rounded average of each factor x factor block of the whole image.
jpegtest::Image blockAverages(const jpegtest::Image& whole, int factor)
{
    // Sizes round up so that a partial block at the right or bottom edge still gives a pixel: 45 x
    // 31 with a factor of 3 becomes 15 x 11.
    jpegtest::Image out{(whole.width + factor - 1) / factor, (whole.height + factor - 1) / factor,
                        whole.components, {}};
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < whole.components; ++c) {
                unsigned sum = 0, count = 0;
                for (int v = y * factor; v < std::min(whole.height, (y + 1) * factor); ++v) {
                    for (int u = x * factor; u < std::min(whole.width, (x + 1) * factor); ++u, ++count)
                        sum += whole.samples[size_t((v * whole.width + u) * whole.components + c)];
                }
                // Adding half the count rounds to nearest with halves going up: a sum of 10 over 4
                // samples gives (10 + 2) / 4 = 3.
                out.samples.push_back(uint8_t((sum + count / 2) / count));
            }
        }
    }
    return out;
}

TEST(JPEGFile, AReducedReadAveragesTheBlocksOfTheWholeRead)
{
    jpegtest::ConstantJPEG cmyk;
    cmyk.width = 40;
    cmyk.height = 24;
    // The fourth sample reads 0 once made ordinary: taken for alpha it
    // would blank the others.
    cmyk.components = {{1, 1, 1, 40}, {2, 1, 1, 200}, {3, 1, 1, 0}, {4, 1, 1, 255}};
    const Bytes files[] = {
        jpegtest::cjpeg(jpegtest::photoImage(45, 31, 1), {}),
        jpegtest::cjpeg(jpegtest::photoImage(45, 31, 3), {"-progressive"}),
        jpegtest::encodeConstant(cmyk),
    };
    for (const Bytes& file : files) {
        const jpegtest::Decoded whole = jpegtest::decode(file);
        ASSERT_EQ(whole.code, kImageNoError);
        SCOPED_TRACE(whole.image.components);
        // At most 10 x 10: whole blocks of 3 (45 / 10 and 31 / 10, the
        // smaller), the last row of blocks one line high.
        const jpegtest::Decoded reduced = readAtMost(file, 10, 10);
        ASSERT_EQ(reduced.code, kImageNoError);
        // The 40 x 24 file allows 4 across but only 2 down, so its factor is 2 and the result is
        // 20 x 12.
        const jpegtest::Image expected = blockAverages(whole.image, whole.image.width == 45 ? 3 : 2);
        EXPECT_EQ(reduced.image.width, expected.width);
        EXPECT_EQ(reduced.image.height, expected.height);
        EXPECT_EQ(reduced.image.samples, expected.samples);
        // A size the image does not pass twice over leaves it whole.
        EXPECT_EQ(readAtMost(file, whole.image.width / 2 + 1, 1).image.samples, whole.image.samples);
        // Limits of 0 ask for no reduction, so the result must equal the ordinary read.
        EXPECT_EQ(readAtMost(file, 0, 0).image.samples, whole.image.samples);
    }
    // Every allocation that fails fails the read and leaves nothing.
    ASSERT_EQ(readAtMost(files[1], 10, 10).code, kImageNoError);
    // Counts the reduced read just above, because readAtMost resets the probe on entry. The
    // progressive file is used, so the loop covers its scan storage as well as what the reduction
    // needs.
    const long calls = imagetest::g_probe.calls;
    for (long failAt = 1; failAt <= calls; ++failAt)
        EXPECT_EQ(readAtMost(files[1], 10, 10, failAt).code, kImageErrorNoMemory) << "allocation " << failAt;
}

TEST(JPEGFile, TheFrameSizeIsReadWithoutDecoding)
{
    const Bytes baseline = jpegtest::cjpeg(jpegtest::photoImage(45, 31, 3), {});
    const Bytes progressive = jpegtest::cjpeg(jpegtest::photoImage(17, 9, 1), {"-progressive"});
    const size_t sof = jpegtest::findMarker(baseline, 0xC0);
    // The header's size fields end 9 bytes after the start of the marker and the component count
    // is the tenth, so the cut at 8 falls inside the width. A segment length counts its own two
    // bytes, which makes 1 impossible. The last case drops the start-of-image marker and leaves
    // the rest intact.
    const struct {
        const char* what;
        Bytes file;
        bool found;
        uint32_t width, height;
        int32_t components;
    } cases[] = {
        {"baseline", baseline, true, 45, 31, 3},
        {"progressive", progressive, true, 17, 9, 1},
        {"fill bytes before the frame", jpegtest::insertAt(baseline, sof, Bytes{0xFF, 0xFF}), true, 45, 31, 3},
        {"cut inside the frame header", Bytes(baseline.begin(), baseline.begin() + long(sof + 8)), false, 0, 0, 0},
        {"a segment length below 2", jpegtest::insertAt(baseline, 2, Bytes{0xFF, 0xE1, 0, 1}), false, 0, 0, 0},
        {"no start of image", Bytes(baseline.begin() + 2, baseline.end()), false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting at 1 rather than 0 shows that a failed call really clears its outputs.
        uint32_t width = 1, height = 1;
        int32_t components = 1;
        EXPECT_EQ(JPEGFrameSize(c.file.data(), c.file.size(), &width, &height, &components), c.found) << c.what;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
        EXPECT_EQ(components, c.components) << c.what;
    }
}

} // namespace
