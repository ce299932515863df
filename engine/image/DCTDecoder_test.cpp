// Decoding JPEG files made by cjpeg and jpegtran and built byte by byte:
// samples against djpeg's float decode, progressive and restart variants,
// colour transforms, and the refusals with their error numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "DCTErrors.h"
#include "DCTInverseTransform.h"
#include "JPEGTestSupport.h"

namespace {

using jpegtest::Bytes;
using jpegtest::ConstantJPEG;
using jpegtest::Decoded;
using jpegtest::Image;

// Gives the largest per-sample gap between two images. Images of unequal shape give 256, one more
// than two 8-bit samples can differ by, so a mismatch fails whatever tolerance the caller sets.
// Two empty images compare as 0, so callers check that the decode succeeded first.
int largestDifference(const Image& a, const Image& b)
{
    if (a.width != b.width || a.height != b.height || a.components != b.components
        || a.samples.size() != b.samples.size())
        return 256;
    int largest = 0;
    // Both operands widen to int before the subtraction, so a darker sample gives a negative
    // number for abs instead of wrapping round.
    for (size_t i = 0; i < a.samples.size(); ++i)
        largest = std::max(largest, std::abs(a.samples[i] - b.samples[i]));
    return largest;
}

// Our samples straight from the decoder's lines (no file-layer inversion).
Image decodeLines(const Bytes& file)
{
    // The whole file goes into the buffer before the decoder is created, so the decoder never has
    // to wait for input here.
    HTChunk8* buffer = HTChunk8_new(4096, 4096);
    HTChunk8_putb(buffer, file.data(), file.size());
    const JPEGCallbacks callbacks = HTChunk8StreamCallbacks();
    DCTDecoder* decoder = DCTDCreate(&callbacks, buffer);
    Image image;
    try {
        // A header that is not accepted leaves the image empty, the same result as a raised error.
        // Callers notice either through the sample count.
        if (DCTDReadHeader(decoder)) {
            // Every scan is consumed before the first line is fetched. A progressive file refines
            // the same coefficients over several scans, and a file with one scan per component has
            // no complete pixel until the last one. The calls do all the work, so the body stays
            // empty.
            while (DCTDNextScan(decoder)) {
            }
            image = Image{static_cast<int>(decoder->width), static_cast<int>(decoder->height),
                          decoder->componentCount, Bytes()};
            // One line holds width times components interleaved samples. It is reused for each row
            // and appended to the image until no line is left.
            Bytes line(static_cast<size_t>(image.width) * image.components);
            while (DCTDNextLine(decoder, line.data()))
                image.samples.insert(image.samples.end(), line.begin(), line.end());
        }
    } catch (const ASException&) {
        // An error may come after some lines were appended. Dropping them keeps a partial picture
        // from being compared as if it were whole.
        image = Image();
    }
    // Reached after success and after a caught error alike. The decoder reads through the buffer,
    // so it goes first.
    DCTDDestroy(decoder);
    HTChunk8_delete(buffer);
    return image;
}

// Copies the samples of one pixel from the row-major, interleaved array. In an image 8 wide with 3
// components, pixel (3, 5) starts at (5 * 8 + 3) * 3 = 129. The coordinates must lie inside the
// image, as nothing checks them.
Bytes pixel(const Image& image, int x, int y)
{
    const size_t at = (static_cast<size_t>(y) * image.width + x) * image.components;
    return Bytes(image.samples.begin() + static_cast<long>(at),
                 image.samples.begin() + static_cast<long>(at + image.components));
}

// ---- hand-built files --------------------------------------------------

TEST(DCTDecoder, ConstantGrayBlockGivesEqualSamples)
{
    ConstantJPEG spec;
    // Each entry is component id, horizontal and vertical sampling factor, then the constant
    // sample value. A single component gets no colour conversion, so 200 must come back exactly.
    spec.components = {{1, 1, 1, 200}};
    const Decoded decoded = jpegtest::decode(jpegtest::encodeConstant(spec));
    ASSERT_EQ(decoded.code, kImageNoError) << decoded.errorNumber;
    EXPECT_EQ(decoded.image.width, 8);
    EXPECT_EQ(decoded.image.components, 1);
    EXPECT_EQ(decoded.image.samples, Bytes(64, 200));
}

// 16 pixels wide, and wide enough for the conversion of 16 pixels at a
// time, which must agree with the pixel-by-pixel one.
TEST(DCTDecoder, ConstantYCbCrConvertsToRed)
{
    // 16 is exactly one group of sixteen pixels, while 53 is three groups and five pixels over.
    for (unsigned width : {16u, 53u}) {
        ConstantJPEG spec;
        spec.width = width;
        // With the JFIF equations, red is 76 + 1.402 * (255 - 128), about 254. Green is 76 + 0.344
        // * 43 - 0.714 * 127, about 0, and blue is 76 - 1.772 * 43, just under 0 and clamped.
        spec.components = {{1, 1, 1, 76}, {2, 1, 1, 85}, {3, 1, 1, 255}};
        const Decoded decoded = jpegtest::decode(jpegtest::encodeConstant(spec));
        ASSERT_EQ(decoded.code, kImageNoError) << decoded.errorNumber;
        ASSERT_EQ(decoded.image.samples.size(), width * 8 * 3);
        const Bytes first = pixel(decoded.image, 0, 0);
        EXPECT_NEAR(first[0], 254, 1);
        EXPECT_NEAR(first[1], 0, 1);
        EXPECT_NEAR(first[2], 0, 1);
        for (unsigned y = 0; y < 8; ++y) {
            // Only the first pixel is given a tolerance of 1. The others must equal it exactly, so
            // a rounding difference between the two ways of converting shows up even when both are
            // close to red.
            for (unsigned x = 0; x < width; ++x)
                ASSERT_EQ(pixel(decoded.image, x, y), first) << x << ", " << y;
        }
    }
}

// Every sampling layout, including ones whose ratios are not whole
// numbers, brings each component to full size.
TEST(DCTDecoder, UnusualSamplingFactorsCoverTheImage)
{
    // Each pair is a horizontal and a vertical factor. In {3, 2}, {2, 1}, {1, 2} the second
    // component has to grow by 3/2 across, and in the last layout the first component is not the
    // most finely sampled one.
    const std::vector<std::vector<std::pair<int, int>>> layouts = {
        {{1, 1}, {1, 1}, {1, 1}}, {{2, 1}, {1, 1}, {1, 1}}, {{2, 2}, {1, 1}, {1, 1}},
        {{1, 2}, {1, 1}, {1, 1}}, {{4, 1}, {2, 1}, {1, 1}}, {{3, 2}, {2, 1}, {1, 2}},
        {{4, 4}, {3, 3}, {1, 1}}, {{1, 1}, {2, 2}, {1, 1}},
    };
    for (const auto& layout : layouts) {
        ConstantJPEG spec;
        // 37 x 21 is not a multiple of any MCU size used here, so the right and bottom edges cut
        // through blocks. With factors of 4 x 4 an MCU covers 32 x 32 pixels, and two of them are
        // needed side by side.
        spec.width = 37;
        spec.height = 21;
        // An extended-sequential frame, because the baseline limit of ten blocks per MCU would
        // refuse some layouts: 4 x 4, 3 x 3 and 1 x 1 add up to 26.
        spec.frameMarker = 0xC1;
        spec.components.clear();
        const uint8_t values[3] = {90, 100, 200};
        for (size_t i = 0; i < layout.size(); ++i)
            spec.components.push_back({static_cast<uint8_t>(i + 1), static_cast<uint8_t>(layout[i].first),
                                       static_cast<uint8_t>(layout[i].second), values[i]});
        spec.extraSegments = jpegtest::kelvoSegment(0);  // no conversion: the samples show
        const Image image = decodeLines(jpegtest::encodeConstant(spec));
        // This also catches a failed decode, for which decodeLines returns no samples.
        ASSERT_EQ(image.samples.size(), 37u * 21 * 3) << layout[0].first << layout[0].second;
        for (size_t i = 0; i < image.samples.size(); ++i)
            ASSERT_EQ(image.samples[i], values[i % 3]) << i;
    }
}

TEST(DCTDecoder, KelvoColourTransforms)
{
    ConstantJPEG ycc;
    ycc.components = {{1, 1, 1, 76}, {2, 1, 1, 85}, {3, 1, 1, 255}};
    ycc.extraSegments = jpegtest::kelvoSegment(0);
    // With transform 0 the stored values come through untouched. The same three values turn into
    // red when no Kelvo segment is present.
    EXPECT_EQ(pixel(decodeLines(jpegtest::encodeConstant(ycc)), 3, 5), (Bytes{76, 85, 255}));

    // Transform 2 on three components is unusable.
    ycc.extraSegments = jpegtest::kelvoSegment(2);
    const Decoded refused = jpegtest::decode(jpegtest::encodeConstant(ycc));
    EXPECT_EQ(refused.code, kImageErrorFormat);
    EXPECT_EQ(refused.errorNumber, kDCTErrorColorTransform);
    ycc.extraSegments = jpegtest::kelvoSegment(7);
    EXPECT_EQ(jpegtest::decode(jpegtest::encodeConstant(ycc)).errorNumber, kDCTErrorColorTransform);

    // YCCK: C, M, Y are 255 minus the converted red, green, blue, K is kept;
    // the file layer then inverts all four.
    ConstantJPEG ycck;
    ycck.components = {{1, 1, 1, 76}, {2, 1, 1, 85}, {3, 1, 1, 255}, {4, 1, 1, 40}};
    ycck.extraSegments = jpegtest::kelvoSegment(2);
    const Bytes file = jpegtest::encodeConstant(ycck);
    // The converted colour is about (254, 0, 0), so C, M and Y are about 1, 255 and 255.
    const Bytes lines = pixel(decodeLines(file), 0, 0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(lines[0], 1, 1);
    EXPECT_NEAR(lines[1], 255, 1);
    EXPECT_NEAR(lines[2], 255, 1);
    EXPECT_EQ(lines[3], 40);
    const Decoded loaded = jpegtest::decode(file);
    ASSERT_EQ(loaded.code, kImageNoError);
    // The expectation is built from the lines just decoded, not from fixed numbers, so the
    // tolerance above does not carry over: the file layer must invert exactly. K becomes 255 - 40
    // = 215.
    EXPECT_EQ(pixel(loaded.image, 7, 7), (Bytes{static_cast<uint8_t>(255 - lines[0]), static_cast<uint8_t>(255 - lines[1]),
                                                 static_cast<uint8_t>(255 - lines[2]), 215}));

    // Four components without a Kelvo segment are not converted: zeros
    // everywhere come out of the file layer as 255.
    ConstantJPEG zeros;
    zeros.components = {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 1, 1, 0}};
    const Decoded white = jpegtest::decode(jpegtest::encodeConstant(zeros));
    ASSERT_EQ(white.code, kImageNoError);
    EXPECT_EQ(white.image.samples, Bytes(8 * 8 * 4, 255));
}

TEST(DCTDecoder, KelvoSegmentEntries)
{
    ConstantJPEG spec;
    // An entry is a tag byte, a two-byte length with the high byte first, and that many bytes of
    // body; tags 0, 1 and 2 stand alone without length or body. An error number of -1 is what a
    // successful decode reports.
    const struct {
        Bytes entries;
        int32_t errorNumber;
    } cases[] = {
        {{0, 1, 2, 9, 0, 2, 'a', 'b'}, -1},                        // bodiless entries, then an unknown one
        {{4, 0, 3, 'h', 'e', 'y'}, -1},                            // a caption
        {{3, 0, 11, 2, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2}, -1},         // a scan directory of two scans
        {{3, 0, 4, 1, 0, 0, 0}, kDCTErrorAPP14Structure},          // a directory shorter than 5 bytes
        {{3, 0, 5, 33, 0, 0, 0, 0}, kDCTErrorScanDirectoryLength},  // more than 32 scans
        {{9, 0, 40, 1, 2, 3}, kDCTErrorAPP14Structure},            // an entry running past the segment
        {{4, 0x80, 0, 'x', 'y', 'z'}, kDCTErrorAPP14Structure},    // a caption past the segment
    };
    for (const auto& entry : cases) {
        spec.extraSegments = jpegtest::kelvoSegment(0, entry.entries);
        EXPECT_EQ(jpegtest::decode(jpegtest::encodeConstant(spec)).errorNumber, entry.errorNumber);
    }

    // This caption has all of its 0x8000 = 32768 bytes, one more than the limit of 32767, so it is
    // refused for its length. The last case above claims the same length but carries three bytes,
    // and is refused for its structure instead.
    Bytes longCaption{4, 0x80, 0x00};
    longCaption.insert(longCaption.end(), 0x8000, 'c');
    spec.extraSegments = jpegtest::kelvoSegment(0, longCaption);
    EXPECT_EQ(jpegtest::decode(jpegtest::encodeConstant(spec)).errorNumber, kDCTErrorCaptionLength);

    // The segment must come after SOI and before the first scan.
    const Bytes file = jpegtest::encodeConstant(ConstantJPEG());
    const Bytes kelvo = jpegtest::kelvoSegment(0);
    // Offset 0 puts the segment ahead of SOI, where a marker segment is refused even though its
    // content is valid.
    EXPECT_EQ(jpegtest::decode(jpegtest::insertAt(file, 0, kelvo)).errorNumber, kDCTErrorNoSOI);
}

// ---- files made by cjpeg and jpegtran ----------------------------------

struct Fixture {
    int width;
    int height;
    int components;
    // Command-line switches for cjpeg. They are kept with the fixture so that a restart twin can
    // be encoded with the same settings plus one more switch.
    std::vector<std::string> options;
};

// Combines three sizes, two qualities and five sampling layouts into 30 fixtures. The sizes are a
// single pixel and two that end inside a block: with 2x2 sampling, 17 pixels need a second MCU of
// which one column is used.
std::vector<Fixture> cjpegFixtures()
{
    std::vector<Fixture> fixtures;
    const std::vector<std::vector<std::string>> layouts = {
        {"-grayscale"}, {"-sample", "1x1"}, {"-sample", "2x1"}, {"-sample", "2x2"}, {"-sample", "1x2"}};
    for (const auto& size : std::vector<std::pair<int, int>>{{17, 13}, {1, 1}, {67, 45}}) {
        for (const char* quality : {"75", "95"}) {
            for (const auto& layout : layouts) {
                // The source image must have as many components as the switches imply, so
                // -grayscale goes with one and the rest with three.
                Fixture fixture{size.first, size.second, layout[0] == "-grayscale" ? 1 : 3, layout};
                fixture.options.insert(fixture.options.end(), {"-quality", quality});
                fixtures.push_back(fixture);
            }
        }
    }
    return fixtures;
}

// Names the fixture in failure messages, for example "17x13 -grayscale -quality 75".
std::string describe(const Fixture& fixture)
{
    std::string text = std::to_string(fixture.width) + "x" + std::to_string(fixture.height);
    for (const std::string& option : fixture.options)
        text += " " + option;
    return text;
}

TEST(DCTDecoder, MatchesDjpegAndItsProgressiveAndRestartTwins)
{
    for (const Fixture& fixture : cjpegFixtures()) {
        SCOPED_TRACE(describe(fixture));
        const Image source = jpegtest::photoImage(fixture.width, fixture.height, fixture.components);
        const Bytes file = jpegtest::cjpeg(source, fixture.options);
        ASSERT_FALSE(file.empty());
        const Decoded ours = jpegtest::decode(file);
        ASSERT_EQ(ours.code, kImageNoError) << ours.errorNumber;
        // The reference comes from another decoder with its own rounding, so a gap of 2 is
        // allowed. The twins below are compared with our own output and must match exactly.
        EXPECT_LE(largestDifference(ours.image, jpegtest::djpegReference(file)), 2);

        // jpegtran rearranges the coefficients into progressive scans without changing them. Equal
        // coefficients must give equal samples, so a difference points to the progressive scan
        // decoding.
        const Decoded progressive = jpegtest::decode(jpegtest::jpegtran(file, {"-progressive"}));
        EXPECT_EQ(progressive.code, kImageNoError) << progressive.errorNumber;
        EXPECT_EQ(progressive.image.samples, ours.image.samples);

        // A plain number counts MCU rows and a number with B counts MCUs, so the markers fall once
        // at row ends and once every two MCUs. Restarts reset the DC prediction but leave the
        // coefficients as they were.
        for (const char* interval : {"1", "2B"}) {
            std::vector<std::string> options = fixture.options;
            options.insert(options.end(), {"-restart", interval});
            const Decoded restarted = jpegtest::decode(jpegtest::cjpeg(source, options));
            EXPECT_EQ(restarted.code, kImageNoError) << restarted.errorNumber;
            EXPECT_EQ(restarted.image.samples, ours.image.samples) << "restart " << interval;
        }
    }
}

// Optimised Huffman tables (codes longer than the short-code lookup), a
// progressive file with restarts, an extended-sequential frame and a
// sequential file with one scan per component decode like their plain
// twins.
TEST(DCTDecoder, OtherCodingsOfTheSameImage)
{
    const Image source = jpegtest::photoImage(83, 61, 3, 7);
    const Bytes plain = jpegtest::cjpeg(source, {"-quality", "90"});
    const Decoded expected = jpegtest::decode(plain);
    ASSERT_EQ(expected.code, kImageNoError);
    EXPECT_LE(largestDifference(expected.image, jpegtest::djpegReference(plain)), 2);

    const std::string script = jpegtest::scratch().file("separate.scans");
    // Each line of the script is one scan with one component. Such scans are not interleaved and
    // hold only the blocks the image needs: 83 pixels of luma take 11 blocks across, where
    // interleaved MCUs with 2x2 luma would pad the row to 12.
    const std::string text = "0;\n1;\n2;\n";
    jpegtest::writeFile(script, Bytes(text.begin(), text.end()));
    Bytes extended = plain;
    // The offset found is that of the 0xFF, so the marker code is one byte further. Everything a
    // baseline frame contains is also valid in an extended-sequential one, so changing this byte
    // alone leaves a proper file.
    extended[jpegtest::findMarker(plain, 0xC0) + 1] = 0xC1;

    const std::vector<std::pair<const char*, Bytes>> variants = {
        {"optimised", jpegtest::cjpeg(source, {"-quality", "90", "-optimize"})},
        {"progressive with restarts", jpegtest::cjpeg(source, {"-quality", "90", "-progressive", "-restart", "3B"})},
        {"extended sequential", extended},
        {"one scan per component", jpegtest::cjpeg(source, {"-quality", "90", "-scans", script})},
    };
    for (const auto& variant : variants) {
        const Decoded decoded = jpegtest::decode(variant.second);
        EXPECT_EQ(decoded.code, kImageNoError) << variant.first << " " << decoded.errorNumber;
        EXPECT_EQ(decoded.image.samples, expected.image.samples) << variant.first;
    }
}

// ---- refusals ----------------------------------------------------------

Bytes edited(Bytes file, size_t at, std::initializer_list<uint8_t> values)
{
    for (uint8_t value : values)
        file.at(at++) = value;
    return file;
}

TEST(DCTDecoder, RefusalsGiveTheirErrorNumbers)
{
    static const uint8_t kSOS[] = {0xFF, 0xDA};
    static const uint8_t kRST0[] = {0xFF, 0xD0};
    const Bytes file = jpegtest::cjpeg(jpegtest::photoImage(16, 16, 3), {"-quality", "75"});
    const Bytes progressive = jpegtest::cjpeg(jpegtest::photoImage(16, 16, 3), {"-progressive"});
    const Bytes constant = jpegtest::encodeConstant(ConstantJPEG());
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(progressive.empty());
    const size_t sof = jpegtest::findMarker(file, 0xC0);
    const size_t dht = jpegtest::findMarker(file, 0xC4);
    const size_t dqt = jpegtest::findMarker(file, 0xDB);
    const size_t sos = jpegtest::findMarker(file, 0xDA);
    const size_t constantDHT = jpegtest::findMarker(constant, 0xC4);
    const size_t progressiveSOS = jpegtest::findMarker(progressive, 0xDA);
    ASSERT_NE(progressiveSOS, SIZE_MAX);
    // After the SOS marker and its length come the component count at +4 and two bytes per
    // component, then Ss, Se and the Ah/Al byte. With three components Ss is at +11. The first
    // scan codes DC with Ss = Se = 0, so writing 1 to Ss puts it above Se.
    const size_t progressiveSs = progressiveSOS + 5 + 2 * progressive[progressiveSOS + 4];

    // A DQT between the scans of a progressive image.
    const size_t secondScan = std::search(progressive.begin() + static_cast<long>(progressiveSOS) + 2, progressive.end(),
                                          kSOS, kSOS + 2)
        - progressive.begin();
    // The inserted table is a copy of the file's own and valid in itself, so only its position can
    // cause the refusal.
    const Bytes dqtBetweenScans = jpegtest::insertAt(progressive, secondScan,
                                                     jpegtest::segmentAt(progressive, jpegtest::findMarker(progressive, 0xDB)));
    // The first restart marker of a file with restarts replaced by EOI.
    Bytes noRestart = jpegtest::cjpeg(jpegtest::photoImage(48, 32, 3), {"-restart", "1"});
    const size_t restart = std::search(noRestart.begin(), noRestart.end(), kRST0, kRST0 + 2) - noRestart.begin();
    // A failed search gives the file's size, and the write below would then land outside the
    // vector.
    ASSERT_LT(restart, noRestart.size());
    noRestart[restart + 1] = 0xD9;
    // Entropy data of ones: no DC code is 16 ones long.
    ConstantJPEG larger;
    larger.width = larger.height = 64;
    const Bytes largeConstant = jpegtest::encodeConstant(larger);
    const size_t largeSOS = jpegtest::findMarker(largeConstant, 0xDA);
    // The segment length counts its own two bytes but not the marker, so marker plus length leads
    // to the first entropy byte. The case that uses this offset writes FF 00 FF 00 there: each
    // zero is stuffing, which leaves sixteen one bits.
    const size_t data = largeSOS + 2 + (largeConstant[largeSOS + 2] << 8 | largeConstant[largeSOS + 3]);

    ConstantJPEG fourByFour;
    fourByFour.width = fourByFour.height = 16;
    // Four components of 2 x 2 blocks make 16 blocks per MCU, above the baseline limit of ten.
    fourByFour.components = {{1, 2, 2, 50}, {2, 2, 2, 60}, {3, 2, 2, 70}, {4, 2, 2, 80}};
    const Bytes dhtBeforeSOI = jpegtest::insertAt(constant, 0, jpegtest::segmentAt(constant, constantDHT));

    // Offsets count from a marker's 0xFF. In SOF, precision is at +4, height at +5, width at +7,
    // the component count at +9, and the first component's sampling and quantiser table at +11 and
    // +12. In DHT the class and number byte is at +4, sixteen code counts start at +5 and the
    // symbols at +21. Counts {5, 1} at +6 ask for five codes of two bits where only four exist.
    // The constant file's DC table takes 1 + 16 + 12 = 29 bytes, so its AC table begins at +33 and
    // that table's symbols at +50.
    const struct {
        const char* what;
        Bytes file;
        int32_t errorNumber;
    } cases[] = {
        {"SOF3", edited(file, sof + 1, {0xC3}), kDCTErrorLossless},
        {"SOF5", edited(file, sof + 1, {0xC5}), kDCTErrorDifferential},
        {"SOF9", edited(file, sof + 1, {0xC9}), kDCTErrorArithmetic},
        {"DAC", edited(file, sof + 1, {0xCC}), kDCTErrorArithmetic},
        {"JPG", edited(file, sof + 1, {0xC8}), kDCTErrorUnknownMarker},
        {"baseline 4 x (2 x 2)", jpegtest::encodeConstant(fourByFour), kDCTErrorSamplingSum},
        {"precision 12", edited(file, sof + 4, {12}), kDCTErrorPrecision},
        {"width 0", edited(file, sof + 7, {0, 0}), kDCTErrorWidthZero},
        {"height 0", edited(file, sof + 5, {0, 0}), kDCTErrorHeightZero},
        {"5 components", edited(file, sof + 9, {5}), kDCTErrorComponentCount},
        {"sampling 0", edited(file, sof + 11, {0x01}), kDCTErrorSamplingFactor},
        {"sampling 5", edited(file, sof + 11, {0x51}), kDCTErrorSamplingFactor},
        {"second SOF", jpegtest::insertAt(file, sos, jpegtest::segmentAt(file, sof)), kDCTErrorSecondSOIOrSOF},
        {"second SOI", jpegtest::insertAt(file, sos, {0xFF, 0xD8}), kDCTErrorSecondSOIOrSOF},
        {"class byte 0x25", edited(file, dht + 4, {0x25}), kDCTErrorHuffmanTableNumber},
        {"baseline table 2", edited(file, dht + 4, {0x02}), kDCTErrorNonBaselineTable},
        {"over-full code counts", edited(constant, constantDHT + 6, {5, 1}), kDCTErrorHuffmanOverfull},
        {"13 DC symbols", edited(constant, constantDHT + 14, {2}), kDCTErrorHuffmanTooManySymbols},
        {"DC symbol 12", edited(constant, constantDHT + 21 + 11, {12}), kDCTErrorDCSymbol},
        {"AC size 11", edited(constant, constantDHT + 4 + 29 + 17, {0x0B}), kDCTErrorACSymbol},
        {"AC run 3 size 0", edited(constant, constantDHT + 4 + 29 + 17, {0x30}), kDCTErrorACSymbol},
        {"quantiser 0", edited(file, dqt + 5, {0}), kDCTErrorQuantizerZero},
        {"quantiser precision 2", edited(file, dqt + 4, {0x20}), kDCTErrorQuantPrecision},
        {"quantiser table 4", edited(file, dqt + 4, {0x04}), kDCTErrorQuantTableNumber},
        {"SOS before DHT", jpegtest::withoutSegment(constant, 0xC4), kDCTErrorTablesBeforeSOS},
        {"no scan components", edited(file, sos + 4, {0}), kDCTErrorScanComponentCount},
        {"unknown scan component", edited(file, sos + 5, {9}), kDCTErrorScanComponentID},
        {"Huffman table 4 in scan", edited(file, sos + 6, {0x40}), kDCTErrorHuffmanTableNumber},
        {"undefined quantiser table", edited(file, sof + 12, {3}), kDCTErrorScanQuantTable},
        {"Se < Ss", edited(progressive, progressiveSs, {1}), kDCTErrorProgressionFields},
        {"Al 12", edited(progressive, progressiveSs + 2, {0x0C}), kDCTErrorProgressionFields},
        {"DHT before SOI", dhtBeforeSOI, kDCTErrorNoSOI},
        {"EOI before SOI", jpegtest::insertAt(file, 0, {0xFF, 0xD9}), kDCTErrorNoSOI},
        {"DNL", edited(file, sof + 1, {0xDC}), kDCTErrorUnknownMarker},
        {"ends inside a segment", Bytes(file.begin(), file.begin() + static_cast<long>(dqt) + 30),
         kDCTErrorSourceEndInMarker},
        {"segment too short", edited(file, dqt + 2, {0, 10}), kDCTErrorMarkerTooShort},
        {"DQT between progressive scans", dqtBetweenScans, kDCTErrorDQTAfterScan},
        {"EOI where a restart marker belongs", noRestart, kDCTErrorRestartExpected},
        {"code longer than any", edited(largeConstant, data, {0xFF, 0x00, 0xFF, 0x00}), kDCTErrorHuffmanCodeTooLong},
        {"ends inside the scan", Bytes(file.begin(), file.end() - 40), kDCTErrorSourceEndInScan},
        {"65535 x 65535", edited(file, sof + 5, {0xFF, 0xFF, 0xFF, 0xFF}), kDCTErrorImageTooLarge},
    };
    // EXPECT rather than ASSERT lets one run report every wrong refusal by name. The code is a
    // format error throughout, even for numbers whose class is Source or Unsupported, so only the
    // number tells the cases apart.
    for (const auto& refusal : cases) {
        const Decoded decoded = jpegtest::decode(refusal.file);
        EXPECT_EQ(decoded.code, kImageErrorFormat) << refusal.what;
        EXPECT_EQ(decoded.errorNumber, refusal.errorNumber) << refusal.what;
    }

    // Accepted: the same four components as an extended-sequential frame,
    // and junk before SOI.
    fourByFour.frameMarker = 0xC1;
    const Decoded extended = jpegtest::decode(jpegtest::encodeConstant(fourByFour));
    EXPECT_EQ(extended.code, kImageNoError) << extended.errorNumber;
    // No Kelvo segment means no conversion, and the file layer inverts the four values: 255 - 50 =
    // 205, and likewise 195, 185 and 175.
    EXPECT_EQ(pixel(extended.image, 15, 15), (Bytes{205, 195, 185, 175}));
    // The FF 00 inside is not a marker, so scanning has to carry on to SOI. A real marker in this
    // place is refused, as the DHT and EOI cases above show.
    const Bytes junk{'j', 'u', 'n', 'k', 0xFF, 0x00, 0x12};
    const Decoded skipped = jpegtest::decode(jpegtest::insertAt(file, 0, junk));
    EXPECT_EQ(skipped.code, kImageNoError) << skipped.errorNumber;
    EXPECT_EQ(skipped.image.samples, jpegtest::decode(file).image.samples);
}

// ---- inverse transform -------------------------------------------------

// Against the textbook double-precision inverse DCT, over random blocks of
// the size real images have.
TEST(DCTDecoder, InverseTransformIsAccurate)
{
    // Quantisers of 1 leave the coefficients as they are, so the reference sum can use the block
    // directly.
    const uint16_t ones[64] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                               1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                               1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    float dequant[64];
    DCTPrepareDequantTable(ones, dequant);
    // The fixed seed yields the same blocks on every run. Taking remainders of the raw output
    // avoids the library's distributions, whose results may differ between implementations.
    std::mt19937 random(3);
    int largest = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        int16_t block[64] = {};
        const int spread = trial % 2 ? 300 : 40;
        // Values run from -spread to spread and are divided by the row number plus one, so higher
        // vertical frequencies get smaller: with a spread of 300, row 7 stays within -37 to 37.
        for (int i = 0; i < 64; ++i)
            block[i] = static_cast<int16_t>(static_cast<int>(random() % (2 * spread + 1)) - spread) / (1 + i / 8);
        uint8_t out[64];
        DCTInverseTransformAny(block, dequant, out, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                double sum = 0;
                for (int v = 0; v < 8; ++v) {
                    for (int u = 0; u < 8; ++u) {
                        // The zero frequency is weighted by the square root of one half in each
                        // direction, which makes the basis functions equal in norm.
                        const double cu = u ? 1 : std::sqrt(0.5), cv = v ? 1 : std::sqrt(0.5);
                        sum += cu * cv * block[v * 8 + u] * std::cos((2 * x + 1) * u * M_PI / 16)
                            * std::cos((2 * y + 1) * v * M_PI / 16);
                    }
                }
                // Dividing by 4 completes the scaling, 128 undoes the level shift, and the extra
                // 0.5 makes floor round to nearest. A lone DC of 40 gives 40 * 0.5 / 4 = 5, hence
                // 133. Clamping matters because the wider spread can leave the 8-bit range.
                const double expected = std::min(255.0, std::max(0.0, std::floor(sum / 4 + 128.5)));
                largest = std::max(largest, std::abs(out[y * 8 + x] - static_cast<int>(expected)));
            }
        }
    }
    // A sum very near a half may round up in one precision and down in the other, so a difference
    // of one is accepted.
    EXPECT_LE(largest, 1);
}

} // namespace
