// Paint servers of our own libZyg as the engine's port sets them up:
// gradients (stops, extend modes, linear light, radial focus), patterns
// from display lists, images of every kind the engine hands over, and
// alpha servers.
#include "BrixClientStreams.h"
#include "ZygRasterTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace {

using namespace graphicstest;

constexpr _t_VLMMatrix kIdentity = {1, 0, 0, 1, 0, 0};

class CZygPaintServersTest : public StartedZygTest {
protected:
    static CZygColorSpace argbSpace()
    {
        return CZygColorSpace(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, true, true));
    }

    // A gradient of two or more stops, each (offset, red, green, blue) in
    // RGB with alpha, alpha first as the engine gives it.
    static ZygGradient* gradient(ZygGradientType type, ZygExtendType extend,
                                 std::initializer_list<std::array<float, 4>> stops)
    {
        ZygGradient* made = CZygUtils::ZygGradientNew(type, uint16_t(stops.size()), extend);
        const CZygColorSpace space = argbSpace();
        uint16_t index = 0;
        for (const auto& stop : stops) {
            const float components[] = {1, stop[1], stop[2], stop[3]};
            EXPECT_TRUE(CZygUtils::ZygGradientSetColorStop(made, index++, stop[0], 0.5f, space, components));
        }
        return made;
    }

    static void install(PortCalls& calls, const CZygPaint& paint)
    {
        calls.m.SetColorServer(calls.object, paint.getObject(), nullptr, 0);
    }

    static void expectNear(const std::vector<uint8_t>& pixel, std::initializer_list<int> expected, int tolerance)
    {
        ASSERT_EQ(pixel.size(), expected.size());
        size_t i = 0;
        for (int value : expected) {
            EXPECT_NEAR(pixel[i], value, tolerance) << "byte " << i;
            ++i;
        }
    }
};

TEST_F(CZygPaintServersTest, AnAxialGradientRunsThroughItsStopsAndExtendsAsAsked)
{
    struct Case {
        const char* name;
        ZygExtendType extend;
        bool linearRGB;
        int x;
        std::initializer_list<int> rgb;
    };
    const Case cases[] = {
        {"start", kZygExtendPad, false, 0, {255, 0, 0}},
        {"end", kZygExtendPad, false, 99, {0, 0, 255}},
        {"middle", kZygExtendPad, false, 50, {128, 0, 127}},
        {"middle in linear light", kZygExtendPad, true, 50, {188, 0, 188}},
        {"pad", kZygExtendPad, false, 125, {0, 0, 255}},
        {"reflect", kZygExtendReflect, false, 125, {65, 0, 190}},
        {"repeat", kZygExtendRepeat, false, 125, {190, 0, 65}},
        {"before the start", kZygExtendPad, false, -1, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostPixels pixels(kRGB, 160, 4, 255);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        ZygGradient* redToBlue = gradient(kZygGradientAxial, c.extend, {{0, 1, 0, 0}, {1, 0, 0, 1}});
        // From x 10 along 100 units at 0 degrees; the port's matrix moves
        // the gradient with the fill.
        const CZygPaint paint(
            CZygNewPaint::NewGradientServer(redToBlue, &kIdentity, 0, 0, 100, 0, 0, 0, 0, c.linearRGB));
        // The server keeps its own copy of the stops.
        ASSERT_TRUE(CZygUtils::ZygGradientRelease(redToBlue));
        ASSERT_TRUE(paint.isValid());
        install(calls, paint);
        calls.m.Translate(calls.object, 10, 0);
        calls.fillRect(-10, 0, 150, 4);
        expectNear(pixels.pixel(10 + c.x, 2), c.rgb, 3);
    }
}

TEST_F(CZygPaintServersTest, ARadialGradientIsItsFirstStopAtTheFocusAndItsLastOnTheCircle)
{
    HostPixels pixels(kBGRA, 100, 100, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    ZygGradient* whiteToBlack =
        gradient(kZygGradientRadial, kZygExtendPad, {{0, 1, 1, 1}, {0.5f, 0, 1, 0}, {1, 0, 0, 0}});
    // Centre (50, 50), radius 40, focus half the radius away at 90 degrees:
    // straight up, at (50, 30).
    const CZygPaint paint(
        CZygNewPaint::NewGradientServer(whiteToBlack, &kIdentity, 50, 50, 40, 0, 0.5f, 90, 0, false));
    CZygUtils::ZygGradientRelease(whiteToBlack);
    install(calls, paint);
    calls.fillRect(0, 0, 100, 100);
    expectNear(pixels.pixel(50, 30), {255, 255, 255, 255}, 8);
    // Halfway from the focus to the circle, up (to y 10) and down (to 90).
    expectNear(pixels.pixel(50, 19), {0, 255, 0, 255}, 16);
    expectNear(pixels.pixel(50, 59), {0, 255, 0, 255}, 16);
    expectNear(pixels.pixel(50, 95), {0, 0, 0, 255}, 1);
    expectNear(pixels.pixel(2, 2), {0, 0, 0, 255}, 1);
}

TEST_F(CZygPaintServersTest, TranslucentStopsInterpolateColourAndOpacityApart)
{
    struct Case {
        const char* name;
        std::array<float, 4> first, last; // alpha, red, green, blue
        bool linearRGB;
        std::initializer_list<int> middle; // alpha, red, green, blue
    };
    const Case cases[] = {
        {"opaque red to clear blue", {1, 1, 0, 0}, {0, 0, 0, 1}, false, {127, 128, 0, 127}},
        {"opaque white to nearly clear black", {1, 1, 1, 1}, {0.05f, 0, 0, 0}, false, {134, 128, 128, 128}},
        {"in linear light", {1, 1, 0, 0}, {0, 0, 0, 1}, true, {127, 188, 0, 188}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostPixels pixels(kARGB, 100, 1, 0);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        const CZygPaint paint = axialGradient(argbSpace(), c.first.data(), c.last.data(), 100, c.linearRGB);
        install(calls, paint);
        calls.fillRect(0, 0, 100, 1);
        // Half way: half of each stop's colour, whatever their opacities.
        expectNear(pixels.pixel(50, 0), c.middle, 3);
    }
}

// Every entry of a gradient's colour table, in two byte orders: the
// gradient starts half a pixel in and runs 255 pixels, so pixel x shows
// entry x of 256 (t = x / 255), over clear pixels exactly as made. Each
// is its stops mixed at t (the first stop's midpoint bending the mix) and
// rounded to bytes.
TEST_F(CZygPaintServersTest, EveryTableEntryIsItsStopsMixedAndRounded)
{
    struct Stop {
        float offset, midpoint;
        std::array<float, 4> argb;
    };
    const Stop stops[] = {
        {0.1f, 0.3f, {1, 0.2f, 0.9f, 0.6f}},
        {0.5f, 0.5f, {0.6f, 0.8f, 0.1f, 0.3f}},
        {0.5f, 0.5f, {0.9f, 0.05f, 0.7f, 0.95f}},
        {0.85f, 0.5f, {1, 1, 0.5f, 0}},
    };
    const auto byteOf = [](float value) {
        return int(double(std::clamp(value, 0.0f, 1.0f) * 255.0f) + 0.5);
    };
    for (const PixelLayout& layout : {kARGB, kBGRA}) {
        SCOPED_TRACE(layout.name);
        HostPixels pixels(layout, 256, 1, 0);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        ZygGradient* made = CZygUtils::ZygGradientNew(kZygGradientAxial, 4, kZygExtendPad);
        const CZygColorSpace space = argbSpace();
        uint16_t index = 0;
        for (const Stop& stop : stops)
            ASSERT_TRUE(
                CZygUtils::ZygGradientSetColorStop(made, index++, stop.offset, stop.midpoint, space, stop.argb.data()));
        const CZygPaint paint(CZygNewPaint::NewGradientServer(made, nullptr, 0.5f, 0, 255, 0, 0, 0, 0, false));
        CZygUtils::ZygGradientRelease(made);
        install(calls, paint);
        calls.fillRect(0, 0, 256, 1);
        int wrong = 0;
        for (int x = 0; x < 256; ++x) {
            const float t = float(x) / 255.0f;
            std::array<float, 4> argb = stops[0].argb;
            if (t > stops[0].offset) {
                argb = stops[3].argb;
                for (int k = 1; k < 4; ++k) {
                    if (t > stops[k].offset)
                        continue;
                    const Stop& from = stops[k - 1];
                    const Stop& to = stops[k];
                    float u = to.offset > from.offset ? (t - from.offset) / (to.offset - from.offset) : 1.0f;
                    if (from.midpoint != 0.5f)
                        u = std::pow(u, std::log(0.5f) / std::log(from.midpoint));
                    for (int c = 0; c < 4; ++c)
                        argb[size_t(c)] = from.argb[size_t(c)] + (to.argb[size_t(c)] - from.argb[size_t(c)]) * u;
                    break;
                }
            }
            const std::vector<uint8_t> pixel = pixels.pixel(x, 0);
            const bool blueFirst = layout.layout == kZygLayoutBlueFirst;
            const int order[4] = {blueFirst ? 3 : 0, blueFirst ? 2 : 1, blueFirst ? 1 : 2, blueFirst ? 0 : 3};
            for (int c = 0; c < 4; ++c)
                wrong += pixel[size_t(order[c])] != byteOf(argb[size_t(c)]);
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A 10 x 10 tile with a red 5 x 5 square in its corner, drawn as the
// engine draws one: into a tile image through an image port, then into a
// display list that a pattern server repeats; everything but the port's
// hold on the server is given back before the fill.
TEST_F(CZygPaintServersTest, APatternRepeatsItsTileAfterTheEngineReleasesWhatMadeIt)
{
    HostPixels pixels(kBGRA, 40, 40, 255);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    {
        const CZygImage tile(CZygNewImage::NewImageAlloc(argbSpace(), {0, 0, 10, 10}, 32, 0, 0, nullptr, nullptr,
                                                         CZygOPI(), nullptr));
        tile.getMethods()->InitBuffer(tile.getObject(), 0);
        {
            const CZygRasterPort tilePort(CZygNewRasterPort::NewImagePort(tile));
            PortCalls onTile(tilePort);
            onTile.color(1, 0, 0);
            onTile.fillRect(0, 0, 5, 5);
        }
        BrixStream* stream = CBrixStreamFactory::NewPositionableMemoryStream();
        const CZygDisplayListPort list(GetGlobalZygDisplayListPortInterfaceProcs()->NewPort(stream, 0, 1));
        ASSERT_TRUE(list.isValid());
        EXPECT_EQ(list.getMethods()->Image(list.getObject(), tile.getObject(), &kIdentity, 0), nullptr);
        const _t_VLMRect box = {0, 0, 10, 10};
        const _t_VLMFloatPoint step = {10, 10};
        const CZygPaint pattern(
            CZygNewPaint::NewPatternServer(list, &kIdentity, &box, &step, CZygColorSpace(), nullptr, 0, 0x2400));
        ASSERT_TRUE(pattern.isValid());
        install(calls, pattern);
    }
    calls.fillRect(0, 0, 40, 40);
    const std::vector<uint8_t> red = bytesOf({0, 0, 255, 255});
    EXPECT_EQ(pixels.pixel(3, 3), red);
    EXPECT_EQ(pixels.pixel(13, 13), red);
    EXPECT_EQ(pixels.pixel(23, 3), red);
    EXPECT_EQ(pixels.pixel(7, 7), bytesOf({255, 255, 255, 255}));
    EXPECT_EQ(pixels.pixel(17, 2), bytesOf({255, 255, 255, 255}));
}

TEST_F(CZygPaintServersTest, APatternIsPlacedByItsMatrixAndTheFillsAndDrawsRecordedPaths)
{
    HostPixels pixels(kGray, 60, 60, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    {
        BrixStream* stream = CBrixStreamFactory::NewPositionableMemoryStream();
        const CZygDisplayListPort list(GetGlobalZygDisplayListPortInterfaceProcs()->NewPort(stream, 0, 1));
        const _t_ZygPortInterface& m = *list.getMethods();
        // A white square in the top left quarter of a 4 x 4 cell, its right
        // half clipped away.
        const CZygColorSpace gray(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyGray, false, true));
        const float white[] = {1};
        const CZygPaint paint(CZygNewPaint::NewConstantServer(gray, white));
        m.SetColorServer(list.getObject(), paint.getObject(), nullptr, 0);
        m.NewPath(list.getObject());
        m.Rect(list.getObject(), 0, 0, 1, 4);
        EXPECT_EQ(m.Clip(list.getObject()), nullptr);
        m.NewPath(list.getObject());
        m.Rect(list.getObject(), 0, 0, 2, 2);
        EXPECT_EQ(m.Fill(list.getObject()), nullptr);
        const _t_VLMRect box = {0, 0, 4, 4};
        const _t_VLMFloatPoint step = {4, 4};
        // Pattern units are twice the user units, and start at (1, 1).
        const _t_VLMMatrix placed = {2, 0, 0, 2, 1, 1};
        const CZygPaint pattern(
            CZygNewPaint::NewPatternServer(list, &placed, &box, &step, CZygColorSpace(), nullptr, 0, 0x2400));
        install(calls, pattern);
    }
    calls.m.Translate(calls.object, 10, 10);
    calls.fillRect(0, 0, 40, 40);
    // Cells of 8 pixels from (11, 11): white in their first 2 x 4.
    for (int cell : {0, 1, 3}) {
        const int corner = 11 + 8 * cell;
        EXPECT_EQ(pixels.pixel(corner, corner)[0], 255) << cell;
        EXPECT_EQ(pixels.pixel(corner + 1, corner + 3)[0], 255) << cell;
        EXPECT_EQ(pixels.pixel(corner + 3, corner + 1)[0], 0) << cell;
        EXPECT_EQ(pixels.pixel(corner + 5, corner + 5)[0], 0) << cell;
    }
    EXPECT_EQ(pixels.pixel(5, 5)[0], 0);
}

TEST_F(CZygPaintServersTest, AMaskAsAlphaServerHalvesAFillInsideAndHidesItOutside)
{
    // 8-bit gray of 128 over device (10, 10, 50, 50).
    std::vector<uint8_t> mask(40 * 40, 128);
    const CZygImage maskImage = imageOf(imageRecord(10, 10, 40, 40, mask.data(), 40, kZygFamilyGray, 8));
    const CZygPaint server(CZygNewPaint::NewImageServer(maskImage, nullptr, 0));
    ASSERT_TRUE(server.isValid());

    HostPixels pixels(kBGRA, 60, 60, 0);
    pixels.setAll(bytesOf({0, 0, 0, 255}));
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.m.SetAlphaServer(calls.object, server.getObject(), nullptr, 0);
    calls.color(1, 1, 1);
    // The alpha server stays with the device, not the matrix.
    calls.m.Translate(calls.object, 3, 0);
    calls.fillRect(-3, 0, 57, 60);
    expectNear(pixels.pixel(30, 30), {128, 128, 128, 255}, 1);
    expectNear(pixels.pixel(10, 10), {128, 128, 128, 255}, 1);
    EXPECT_EQ(pixels.pixel(9, 30), bytesOf({0, 0, 0, 255}));
    EXPECT_EQ(pixels.pixel(50, 50), bytesOf({0, 0, 0, 255}));

    // Without an alpha server the fill is whole again.
    calls.m.SetAlphaServer(calls.object, nullptr, nullptr, 0);
    calls.fillRect(-3, 0, 57, 60);
    EXPECT_EQ(pixels.pixel(5, 5), bytesOf({255, 255, 255, 255}));
}

// An alpha server's value at a pixel is its luminance times its alpha:
// every gray byte as it is, and colours of every alpha, along a row whose
// length is no multiple of eight; a white fill over clear pixels takes
// the value as its alpha.
TEST_F(CZygPaintServersTest, AnAlphaServerIsItsLuminanceTimesItsAlpha)
{
    constexpr int kWidth = 259;
    std::vector<uint8_t> gray(kWidth), colours(size_t(kWidth) * 4);
    std::srand(11);
    for (int x = 0; x < kWidth; ++x)
        gray[size_t(x)] = uint8_t(x);
    for (uint8_t& byte : colours)
        byte = uint8_t(std::rand());
    const auto luminance = [&](int x) {
        const uint8_t* bgra = &colours[size_t(x) * 4];
        const int weighted = (54 * bgra[2] + 183 * bgra[1] + 19 * bgra[0] + 128) >> 8;
        return (weighted * bgra[3] + 127) / 255;
    };
    struct Case {
        const char* name;
        CZygImage image;
        std::function<int(int)> expected;
    };
    const Case cases[] = {
        {"gray", imageOf(imageRecord(0, 0, kWidth, 1, gray.data(), kWidth, kZygFamilyGray, 8)),
         [](int x) { return x & 0xFF; }},
        {"colours", imageOf(imageRecord(0, 0, kWidth, 1, colours.data(), kWidth * 4,
                                        kZygFamilyRGB | kZygImageRecordAlpha | kZygLayoutBlueFirst, 32)),
         luminance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CZygPaint server(CZygNewPaint::NewImageServer(c.image, nullptr, 0));
        ASSERT_TRUE(server.isValid());
        HostPixels pixels(kBGRA, kWidth, 1, 0);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        calls.m.SetAlphaServer(calls.object, server.getObject(), nullptr, 0);
        calls.color(1, 1, 1);
        calls.fillRect(0, 0, kWidth, 1);
        int wrong = 0;
        for (int x = 0; x < kWidth; ++x)
            wrong += pixels.pixel(x, 0)[3] != c.expected(x);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(CZygPaintServersTest, AnIntermediateImageDrawnAtIdentityKeepsItsPixelsExactly)
{
    // Pixels of every alpha at device (20, 30), drawn the way the engine
    // composites a child port: smoothing on, the translation nudged.
    std::vector<uint8_t> child(16 * 16 * 4);
    std::srand(7);
    for (uint8_t& byte : child)
        byte = uint8_t(std::rand());
    const CZygImage image = imageOf(imageRecord(20, 30, 16, 16, child.data(), 16 * 4,
                                           kZygFamilyRGB | kZygImageRecordAlpha | kZygLayoutBlueFirst, 32));
    HostPixels pixels(kBGRA, 60, 60, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.m.PortOptions(calls.object, 1, 0x12);
    const _t_VLMMatrix nudged = {1, 0, 0, 1, 0.00002f, 0.00003f};
    EXPECT_EQ(calls.m.Image(calls.object, image.getObject(), &nudged, 8), nullptr);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(pixels.pixel(20 + x, 30 + y),
                      std::vector<uint8_t>(&child[size_t(y * 16 + x) * 4], &child[size_t(y * 16 + x) * 4] + 4))
                << x << ", " << y;
    EXPECT_EQ(pixels.pixel(19, 30), bytesOf({0, 0, 0, 0}));
    EXPECT_EQ(pixels.pixel(36, 46), bytesOf({0, 0, 0, 0}));
}

TEST_F(CZygPaintServersTest, TranslucentPixelsOverClearOnesLandAsTheyAre)
{
    // Over a clear pixel, whatever its colour bytes, a pixel of straight
    // colour keeps its colour and alpha exactly; one of alpha 0 leaves the
    // pixel as it was. Thirteen pixels a row: four at a time and the rest.
    std::vector<uint8_t> source(13 * 2 * 4);
    std::srand(3);
    for (size_t i = 0; i < source.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            source[i + c] = uint8_t(std::rand());
        const uint8_t alphas[] = {0, 1, 77, 128, 254, 255};
        source[i + 3] = alphas[(i / 4) % 6];
    }
    const CZygImage image = imageOf(imageRecord(0, 0, 13, 2, source.data(), 13 * 4,
                                                kZygFamilyRGB | kZygImageRecordAlpha | kZygLayoutRedFirst, 32));
    HostPixels pixels(kRGBA, 20, 4, 0);
    pixels.setAll({9, 8, 7, 0});
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    EXPECT_EQ(calls.m.Image(calls.object, image.getObject(), &kIdentity, 0), nullptr);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 13; ++x) {
            const uint8_t* expected = &source[size_t(y * 13 + x) * 4];
            EXPECT_EQ(pixels.pixel(x, y), expected[3] ? std::vector<uint8_t>(expected, expected + 4)
                                                      : bytesOf({9, 8, 7, 0}))
                << x << ", " << y;
        }
    }
    EXPECT_EQ(pixels.pixel(13, 0), bytesOf({9, 8, 7, 0}));
}

TEST_F(CZygPaintServersTest, ImagesOfEveryKindDrawTheirColours)
{
    const CZygColorSpace rgb(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyRGB, false, true));
    struct Case {
        const char* name;
        std::function<CZygImage()> make;
        std::vector<std::vector<uint8_t>> expected;  // RGB of the image's four pixels (or 1 x 4)
    };
    // Storage the images draw from, alive for the whole test.
    static uint8_t indices[] = {0, 1, 2, 3};
    static const uint8_t palette[] = {255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255};
    static uint8_t oneBit[] = {0xA0};
    static uint8_t fourBits[] = {0x0F, 0x85};
    static uint8_t redFirst[] = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 255};
    static uint8_t keyed[] = {10, 20, 30, 99, 99, 99, 40, 50, 60, 99, 99, 99};
    static uint8_t cmyk[] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0};
    static uint8_t calibrated[] = {10, 200, 30, 10, 200, 30, 10, 200, 30, 10, 200, 30};
    const std::vector<uint8_t> backdrop = {77, 77, 77};
    const Case cases[] = {
        {"index past the table",
         [] {
             _t_ZygImageRecord r = imageRecord(0, 0, 2, 2, indices, 2, kZygFamilyRGB, 8);
             r.paletteEntries = 3;
             r.palette = palette;
             return imageOf(r);
         },
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, backdrop}},
        {"1-bit gray", [] { return imageOf(imageRecord(0, 0, 4, 1, oneBit, 1, kZygFamilyGray, 1)); },
         {{255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}}},
        {"4-bit gray", [] { return imageOf(imageRecord(0, 0, 4, 1, fourBits, 2, kZygFamilyGray, 4)); },
         {{0, 0, 0}, {255, 255, 255}, {136, 136, 136}, {85, 85, 85}}},
        {"layout 0x200",
         [] { return imageOf(imageRecord(0, 0, 2, 2, redFirst, 8, kZygFamilyRGB | kZygImageRecordAlpha | 0x200, 32)); },
         {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {1, 2, 3}}},
        {"chroma key",
         [&] {
             const _t_ZygChromaKey key = {{255, 99, 99, 99}};
             TBrixSharedBuffer<unsigned char> buffer(0, keyed, nullptr);
             return CZygImage(CZygNewImage::NewImage(rgb, {0, 0, 2, 2}, 24, buffer, 6, 0, nullptr, &key, CZygOPI(),
                                                     nullptr));
         },
         {{10, 20, 30}, backdrop, {40, 50, 60}, backdrop}},
        {"CMYK without a profile",
         [] {
             const CZygColorSpace space(CZygNewColorSpace::NewBaseColorSpace(kZygFamilyCMYK, false, true));
             TBrixSharedBuffer<unsigned char> buffer(0, cmyk, nullptr);
             return CZygImage(CZygNewImage::NewImage(space, {0, 0, 2, 2}, 32, buffer, 8, 0, nullptr, nullptr,
                                                     CZygOPI(), nullptr));
         },
         {{0, 255, 255}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255}}},
        {"calibrated",
         [] {
             const CZygColorProfile profile(CZygNewColorProfile::NewICCProfile(0, sRGBProfile(), nullptr));
             const CZygColorSpace space(CZygNewColorSpace::NewCalColorSpace(profile, false, false));
             TBrixSharedBuffer<unsigned char> buffer(0, calibrated, nullptr);
             return CZygImage(CZygNewImage::NewImage(space, {0, 0, 2, 2}, 24, buffer, 6, 0, nullptr, nullptr,
                                                     CZygOPI(), nullptr));
         },
         {{10, 200, 30}, {10, 200, 30}, {10, 200, 30}, {10, 200, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CZygImage image = c.make();
        ASSERT_TRUE(image.isValid());
        _t_VLMInt32Rect bounds = {};
        image.getMethods()->GetBounds(image.getObject(), &bounds);
        const int width = bounds.right - bounds.left;
        HostPixels pixels(kRGB, 40, 40, 77);
        const CZygRasterPort port = pixels.port();
        PortCalls calls(port);
        // Ten device pixels a pixel, nearest pixel (no smoothing).
        const _t_VLMMatrix tenfold = {10, 0, 0, 10, 0, 0};
        EXPECT_EQ(calls.m.Image(calls.object, image.getObject(), &tenfold, 0), nullptr);
        for (int i = 0; i < 4; ++i) {
            const int x = (i % width) * 10 + 5, y = (i / width) * 10 + 5;
            EXPECT_EQ(pixels.pixel(x, y), c.expected[size_t(i)]) << "pixel " << i;
        }
    }
}

TEST_F(CZygPaintServersTest, ImagesScaledWithoutTurningSampleAsImagesTurnedAHair)
{
    // Scaled without rotation, a device row stays on one row of the image
    // and is sampled from that row read whole; turned by a hair (far below
    // what moves a sample), every pixel is sampled on its own. Both must
    // give the same picture, whether the image is already in the port's
    // byte order, in another, or larger than it is drawn.
    std::srand(11);
    struct Case {
        const char* name;
        PixelLayout layout;
        int width, height;
        _t_VLMMatrix matrix;
        bool smooth;
    };
    const Case cases[] = {
        {"port's order, up, nearest", kRGBA, 7, 5, {6.3f, 0, 0, 4.1f, 2.2f, 1.7f}, false},
        {"port's order, up, smooth", kRGBA, 7, 5, {6.3f, 0, 0, 4.1f, 2.2f, 1.7f}, true},
        {"other order, up, nearest", kARGB, 7, 5, {6.3f, 0, 0, 4.1f, 2.2f, 1.7f}, false},
        {"other order, up, smooth", kARGB, 7, 5, {6.3f, 0, 0, 4.1f, 2.2f, 1.7f}, true},
        {"other order, down, nearest", kARGB, 150, 130, {0.37f, 0, 0, 0.41f, 1.5f, 0.25f}, false},
        {"other order, down, smooth", kARGB, 150, 130, {0.37f, 0, 0, 0.41f, 1.5f, 0.25f}, true},
        {"three bytes, flipped, smooth", kRGB, 9, 6, {-5.5f, 0, 0, -7.25f, 55.5f, 48.3f}, true},
        {"three bytes, flipped, nearest", kRGB, 9, 6, {-5.5f, 0, 0, -7.25f, 55.5f, 48.3f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> source(size_t(c.width) * c.height * size_t(c.layout.bytesPerPixel()));
        for (uint8_t& byte : source)
            byte = uint8_t(std::rand());
        const uint16_t space = uint16_t(c.layout.family | (c.layout.alpha ? kZygImageRecordAlpha : 0) |
                                        c.layout.layout);
        const CZygImage image =
            imageOf(imageRecord(0, 0, int16_t(c.width), int16_t(c.height), source.data(),
                                uint32_t(c.width * c.layout.bytesPerPixel()), space, c.layout.bitsPerPixel));
        // Drawn as an image (edges clamped), or as the paint of a fill over
        // the whole port (clear outside the image).
        const auto draw = [&](const _t_VLMMatrix& matrix, bool asPaint) {
            HostPixels pixels(kRGBA, 60, 60, 0);
            const CZygRasterPort port = pixels.port();
            PortCalls calls(port);
            calls.m.PortOptions(calls.object, 1, c.smooth ? 0x10 : 0);
            if (asPaint) {
                install(calls, CZygPaint(CZygNewPaint::NewImageServer(image, &matrix, 0)));
                calls.fillRect(0, 0, 60, 60);
            } else {
                EXPECT_EQ(calls.m.Image(calls.object, image.getObject(), &matrix, 0), nullptr);
            }
            return pixels.bytes();
        };
        _t_VLMMatrix turned = c.matrix;
        turned.b = 1e-30f;
        for (const bool asPaint : {false, true}) {
            SCOPED_TRACE(asPaint ? "paint" : "image");
            const std::vector<uint8_t> straight = draw(c.matrix, asPaint);
            EXPECT_EQ(straight, draw(turned, asPaint));
            EXPECT_NE(straight, HostPixels(kRGBA, 60, 60, 0).bytes()) << "nothing drawn";
        }
    }
}

TEST_F(CZygPaintServersTest, SmoothedImagesInterpolateAndImageServersPaintFills)
{
    static uint8_t twoGrays[] = {0, 255};
    const CZygImage image = imageOf(imageRecord(0, 0, 2, 1, twoGrays, 2, kZygFamilyGray, 8));
    HostPixels pixels(kGray, 40, 10, 9);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    calls.m.PortOptions(calls.object, 1, 0x10);
    const _t_VLMMatrix stretched = {20, 0, 0, 10, 0, 0};
    calls.m.Image(calls.object, image.getObject(), &stretched, 0);
    EXPECT_EQ(pixels.pixel(2, 5)[0], 0);
    EXPECT_NEAR(pixels.pixel(20, 5)[0], 128, 8);
    EXPECT_EQ(pixels.pixel(38, 5)[0], 255);

    // The same image as the paint of a fill, placed by the server's matrix
    // and the port's, and nothing outside it.
    const _t_VLMMatrix onRight = {10, 0, 0, 10, 20, 0};
    const CZygPaint paint(CZygNewPaint::NewImageServer(image, &onRight, 0));
    calls.m.PortOptions(calls.object, 1, 0);
    install(calls, paint);
    calls.fillRect(0, 0, 40, 10);
    EXPECT_EQ(pixels.pixel(25, 5)[0], 0);
    EXPECT_EQ(pixels.pixel(35, 5)[0], 255);
    EXPECT_EQ(pixels.pixel(2, 5)[0], 0);
}

TEST_F(CZygPaintServersTest, PaintsThatCannotPaintDrawNothingAndPatternsDoNotRecurseWithoutEnd)
{
    HostPixels pixels(kBGRA, 30, 30, 0);
    const CZygRasterPort port = pixels.port();
    PortCalls calls(port);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ZygGradient* stops = gradient(kZygGradientRadial, kZygExtendPad, {{0, 1, 0, 0}, {1, 0, 0, 1}});
    const _t_VLMMatrix singular = {1, 2, 2, 4, 0, 0};
    const CZygPaint servers[] = {
        CZygPaint(CZygNewPaint::NewGradientServer(stops, &kIdentity, nan, 0, 10, 0, 0, 0, 0, false)),
        CZygPaint(CZygNewPaint::NewGradientServer(stops, &kIdentity, 5, 5, 0, 0, 0, 0, 0, false)),
        CZygPaint(CZygNewPaint::NewGradientServer(stops, &singular, 5, 5, 10, 0, 0, 0, 0, false)),
    };
    CZygUtils::ZygGradientRelease(stops);
    for (const CZygPaint& server : servers) {
        ASSERT_TRUE(server.isValid());
        install(calls, server);
        calls.fillRect(0, 0, 30, 30);
    }
    EXPECT_EQ(pixels.bytes(), HostPixels(kBGRA, 30, 30, 0).bytes());

    // A pattern without steps, and one whose tile fills with the pattern
    // itself: its cell is drawn a few levels deep and no further.
    BrixStream* stream = CBrixStreamFactory::NewPositionableMemoryStream();
    const CZygDisplayListPort list(GetGlobalZygDisplayListPortInterfaceProcs()->NewPort(stream, 0, 1));
    const _t_VLMRect box = {0, 0, 10, 10};
    const _t_VLMFloatPoint noStep = {0, 10}, step = {10, 10};
    const CZygPaint flat(
        CZygNewPaint::NewPatternServer(list, &kIdentity, &box, &noStep, CZygColorSpace(), nullptr, 0, 0x2400));
    install(calls, flat);
    calls.fillRect(0, 0, 30, 30);
    EXPECT_EQ(pixels.bytes(), HostPixels(kBGRA, 30, 30, 0).bytes());
    const _t_VLMMatrix half = {0.5f, 0, 0, 0.5f, 0, 0};
    const CZygPaint itself(
        CZygNewPaint::NewPatternServer(list, &half, &box, &step, CZygColorSpace(), nullptr, 0, 0x2400));
    const _t_ZygPortInterface& m = *list.getMethods();
    m.SetColorServer(list.getObject(), itself.getObject(), nullptr, 0);
    m.NewPath(list.getObject());
    m.Rect(list.getObject(), 0, 0, 10, 10);
    EXPECT_EQ(m.Fill(list.getObject()), nullptr);
    install(calls, itself);
    calls.fillRect(0, 0, 30, 30);
    // The list holds the pattern that holds the list: the stop of the
    // library gives both back.
}

} // namespace
