// Painting a colour or a span over translucent pixels gives, eight or four
// pixels at a time, exactly what straight-alpha blending gives one pixel at
// a time: every paint alpha against every pixel alpha, in two byte orders.
#include "Compositor.h"
#include "WideBlending.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace zyg {

namespace {

// Straight alpha: paint of colour source at alpha a (0 to 255) over a
// pixel of colour value and alpha destinationAlpha, as the blending rule
// states it.
struct Blended {
    uint8_t colour;
    uint8_t alpha;
};

Blended blendOnePixel(uint32_t source, uint32_t a, uint32_t value, uint32_t destinationAlpha)
{
    if (destinationAlpha == 255)
        return {static_cast<uint8_t>((value * (255 - a) + source * a + 127) / 255), 255};
    const uint32_t behind = destinationAlpha * (255 - a);
    const uint32_t total = a * 255 + behind;
    return {static_cast<uint8_t>((source * a * 255 + value * behind + total / 2) / total),
            static_cast<uint8_t>((total + 127) / 255)};
}

struct Format {
    const char* name;
    PixelFormat pixels;
};

PixelFormat fourBytes(int alpha, int red, int green, int blue)
{
    PixelFormat format;
    format.bytesPerPixel = 4;
    format.alpha = alpha;
    format.red = red;
    format.green = green;
    format.blue = blue;
    return format;
}

std::vector<Format> formats()
{
    return {{"BGRA", fourBytes(3, 2, 1, 0)}, {"ARGB", fourBytes(0, 1, 2, 3)}};
}

// How the alphas and coverage are laid out.
enum class Layout {
    // Every pixel alpha against every coverage (a column's coverage meets
    // each alpha down the column, neighbours differ).
    everyAlpha,
    // Runs of eight pixels that are all clear, all opaque or of differing
    // alphas, under runs of no, full, differing or every other pixel's
    // coverage, every kind of run meeting every other down the picture.
    runs,
};

// Pixels with colours drawn at random and alphas and coverage laid out.
class TranslucentPixels {
public:
    TranslucentPixels(const PixelFormat& format, uint32_t seed, Layout layout = Layout::everyAlpha)
        : m_format(format), m_bytes(kSide * kSide * 4)
    {
        std::mt19937 random(seed);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                uint8_t* pixel = at(x, y);
                for (int channel : {format.red, format.green, format.blue})
                    pixel[channel] = static_cast<uint8_t>(random());
                const int kind = layout == Layout::runs ? (x / 8 + y) % 3 : 2;
                pixel[format.alpha] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(x + y);
            }
        }
        for (int x = 0; x < kSide; ++x) {
            const int kind = layout == Layout::runs ? x / 8 % 4 : 2;
            const bool uncovered = kind == 0 || (kind == 3 && x % 2);
            m_coverage[x] = uncovered ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(x);
        }
    }

    static constexpr int kSide = 256;

    Target target() { return {m_bytes.data(), kSide * 4, {0, 0, kSide, kSide}, m_format}; }
    // One coverage row repeated down the picture, over its first width
    // columns.
    Mask coverage(int width = kSide) { return {{0, 0, width, kSide}, 0, m_coverage}; }
    uint8_t* at(int x, int y) { return m_bytes.data() + (size_t(y) * kSide + size_t(x)) * 4; }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    uint8_t coverageAt(int x) const { return m_coverage[x]; }

private:
    PixelFormat m_format;
    std::vector<uint8_t> m_bytes;
    uint8_t m_coverage[kSide];
};

// Turns the eight-pixel blending on or off for one scope.
class WideBlendingAllowed {
public:
    explicit WideBlendingAllowed(bool allowed) { allowWideBlending(allowed); }
    WideBlendingAllowed(const WideBlendingAllowed&) = delete;
    WideBlendingAllowed& operator=(const WideBlendingAllowed&) = delete;
    ~WideBlendingAllowed() { allowWideBlending(true); }
};

// Eight pixels at a time where the processor allows it, and four at a time
// with it turned off; rows whose width is no multiple of eight end in a
// shorter group, and the pixels beyond stay as they were.
TEST(Compositor, SolidPaintOverEveryPixelAlphaBlendsLikeOnePixelAtATime)
{
    for (bool wide : {true, false}) {
        const WideBlendingAllowed allowed(wide);
        for (Layout layout : {Layout::everyAlpha, Layout::runs}) {
            for (const Format& format : formats()) {
                for (float alpha : {1.0f, 0.4f}) {
                    const int width = layout == Layout::runs ? TranslucentPixels::kSide - 3 : TranslucentPixels::kSide;
                    SCOPED_TRACE(std::string(format.name) + " alpha " + std::to_string(alpha) +
                                 (layout == Layout::runs ? " runs" : " every alpha") +
                                 (wide && wideBlendingAvailable() ? " eight wide" : ""));
                    TranslucentPixels pixels(format.pixels, 7, layout);
                    const TranslucentPixels before = pixels;
                    const Rgba colour{200 / 255.0f, 13 / 255.0f, 1.0f, 1.0f};
                    paintSolid(pixels.target(), pixels.coverage(width), colour, alpha);
                    const uint32_t paintAlpha = uint32_t(std::lround(alpha * 255));
                    const uint32_t paint[3] = {200, 13, 255};
                    int wrong = 0;
                    for (int y = 0; y < TranslucentPixels::kSide; ++y) {
                        for (int x = 0; x < TranslucentPixels::kSide; ++x) {
                            const uint8_t* was =
                                before.bytes().data() + (size_t(y) * TranslucentPixels::kSide + x) * 4;
                            const uint8_t* now = pixels.at(x, y);
                            const uint32_t a =
                                x < width ? (uint32_t(pixels.coverageAt(x)) * paintAlpha + 127) / 255 : 0;
                            if (!a) {
                                wrong += std::memcmp(was, now, 4) != 0;
                                continue;
                            }
                            const int channels[3] = {format.pixels.red, format.pixels.green, format.pixels.blue};
                            for (int i = 0; i < 3; ++i) {
                                const Blended expected =
                                    blendOnePixel(paint[i], a, was[channels[i]], was[format.pixels.alpha]);
                                wrong += now[channels[i]] != expected.colour ||
                                         now[format.pixels.alpha] != expected.alpha;
                            }
                        }
                    }
                    EXPECT_EQ(wrong, 0);
                }
            }
        }
    }
}

// The same for spans: eight pixels at a time and four, over every pixel
// alpha and over runs of clear, opaque and differing pixels, rows ending
// off the group width.
TEST(Compositor, SpanOverEveryPixelAlphaBlendsLikeOnePixelAtATime)
{
    for (bool wide : {true, false}) {
        const WideBlendingAllowed allowed(wide);
        for (Layout layout : {Layout::everyAlpha, Layout::runs}) {
            for (const Format& format : formats()) {
                const int width = layout == Layout::runs ? TranslucentPixels::kSide - 3 : TranslucentPixels::kSide;
                SCOPED_TRACE(std::string(format.name) + (layout == Layout::runs ? " runs" : " every alpha") +
                             (wide && wideBlendingAvailable() ? " eight wide" : ""));
                TranslucentPixels pixels(format.pixels, 11, layout);
                const TranslucentPixels before = pixels;
                const Destination destination = Destination::over(pixels.target());
                std::mt19937 random(3);
                std::vector<uint32_t> colours(TranslucentPixels::kSide);
                uint8_t coverage[TranslucentPixels::kSide];
                int wrong = 0;
                for (int y = 0; y < TranslucentPixels::kSide; ++y) {
                    for (int x = 0; x < TranslucentPixels::kSide; ++x) {
                        // Every effective alpha along the row: opaque colours
                        // under the layout's coverage, and some translucent
                        // colours fully covered.
                        const uint8_t colourAlpha = x % 3 ? 255 : static_cast<uint8_t>(random());
                        colours[x] = destination.order.pack(static_cast<uint8_t>(random()),
                                                            static_cast<uint8_t>(random()),
                                                            static_cast<uint8_t>(random()), colourAlpha);
                        coverage[x] = x % 3 ? pixels.coverageAt(x) : 255;
                    }
                    compositeSpan(destination, Blending{}, 0, y, width, colours.data(), coverage, nullptr, 1.0f);
                    for (int x = 0; x < TranslucentPixels::kSide; ++x) {
                        const uint8_t* was = before.bytes().data() + (size_t(y) * TranslucentPixels::kSide + x) * 4;
                        const uint8_t* now = pixels.at(x, y);
                        const uint32_t a =
                            x < width ? (uint32_t(coverage[x]) * destination.order.alphaOf(colours[x]) + 127) / 255
                                      : 0;
                        if (!a) {
                            wrong += std::memcmp(was, now, 4) != 0;
                            continue;
                        }
                        for (int channel : {format.pixels.red, format.pixels.green, format.pixels.blue}) {
                            const Blended expected = blendOnePixel(destination.order.byte(colours[x], channel), a,
                                                                   was[channel], was[format.pixels.alpha]);
                            wrong += now[channel] != expected.colour || now[format.pixels.alpha] != expected.alpha;
                        }
                    }
                }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

// A span's effective alpha (coverage, times an opacity where there is
// one, times the colour's alpha under the group's alpha), worked out
// several pixels at a time, rounds as one pixel at a time: over clear
// pixels it is the alpha they get, and a group that keeps its own alpha
// adds it there too. Rows longer than a chunk, ending off the vector
// width.
TEST(Compositor, SpanAlphaUnderOpacityAndGroupAlphaRoundsLikeOnePixelAtATime)
{
    constexpr int kWidth = 517;
    for (const Format& format : formats()) {
        for (bool withOpacity : {false, true}) {
            for (float alpha : {1.0f, 0.8f, 0.37f, 0.0f}) {
                SCOPED_TRACE(std::string(format.name) + (withOpacity ? " opacity" : "") + " alpha " +
                             std::to_string(alpha));
                std::vector<uint8_t> bytes(size_t(kWidth) * 4, 0);
                const Target target{bytes.data(), kWidth * 4, {0, 0, kWidth, 1}, format.pixels};
                Destination destination = Destination::over(target);
                std::mt19937 random(5);
                std::vector<uint8_t> own(kWidth), ownBefore(kWidth), coverage(kWidth), opacity(kWidth);
                std::vector<uint32_t> colours(kWidth);
                for (int x = 0; x < kWidth; ++x) {
                    own[x] = ownBefore[x] = static_cast<uint8_t>(random());
                    coverage[x] = x % 5 ? static_cast<uint8_t>(random()) : 255;
                    opacity[x] = static_cast<uint8_t>(random());
                    colours[x] = destination.order.pack(static_cast<uint8_t>(random()), 1, 2,
                                                        x % 7 ? static_cast<uint8_t>(x) : 255);
                }
                destination.ownAlpha = own.data();
                destination.ownAlphaStride = kWidth;
                compositeSpan(destination, Blending{}, 0, 0, kWidth, colours.data(), coverage.data(),
                              withOpacity ? opacity.data() : nullptr, alpha);
                const uint32_t alpha16 = uint32_t(std::llround(double(alpha) * 65536.0));
                int wrong = 0;
                for (int x = 0; x < kWidth; ++x) {
                    const uint32_t covered = withOpacity ? (coverage[x] * uint32_t(opacity[x]) + 127) / 255
                                                         : coverage[x];
                    const uint32_t colourAlpha = (destination.order.alphaOf(colours[x]) * alpha16 + 32768) >> 16;
                    const uint32_t a = (covered * colourAlpha + 127) / 255;
                    wrong += bytes[size_t(x) * 4 + format.pixels.alpha] != a;
                    wrong += own[x] != ownBefore[x] + a - (ownBefore[x] * a + 127) / 255;
                }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

// Rows of every length up to two groups, all covered by opaque paint (and
// opaque span colours): each pixel of the row takes the paint, whatever it
// was, and the pixels just past the row's end keep theirs.
TEST(Compositor, FullyCoveredRowsOfEveryLengthPaintExactlyTheirPixels)
{
    const int kRow = 16;
    const PixelFormat format = fourBytes(3, 2, 1, 0);
    for (bool wide : {true, false}) {
        const WideBlendingAllowed allowed(wide);
        for (bool span : {false, true}) {
            for (int width = 1; width < kRow; ++width) {
                SCOPED_TRACE(std::string(span ? "span" : "solid") + " width " + std::to_string(width) +
                             (wide && wideBlendingAvailable() ? " eight wide" : ""));
                std::vector<uint8_t> bytes(kRow * 4);
                for (int x = 0; x < kRow; ++x) {
                    const uint8_t alpha = x % 3 == 0 ? 0 : x % 3 == 1 ? 255 : 90;
                    const uint8_t pixel[4] = {uint8_t(7 * x), uint8_t(11 * x), uint8_t(13 * x), alpha};
                    std::memcpy(&bytes[size_t(x) * 4], pixel, 4);
                }
                const std::vector<uint8_t> before = bytes;
                uint8_t coverage[kRow];
                std::memset(coverage, 255, sizeof coverage);
                const Target target{bytes.data(), kRow * 4, {0, 0, kRow, 1}, format};
                if (span) {
                    const Destination destination = Destination::over(target);
                    const std::vector<uint32_t> colours(kRow, destination.order.pack(200, 13, 255, 255));
                    compositeSpan(destination, Blending{}, 0, 0, width, colours.data(), coverage, nullptr, 1.0f);
                } else {
                    paintSolid(target, Mask{{0, 0, width, 1}, kRow, coverage},
                               Rgba{200 / 255.0f, 13 / 255.0f, 1.0f, 1.0f}, 1.0f);
                }
                const uint8_t painted[4] = {255, 13, 200, 255};
                for (int x = 0; x < kRow; ++x) {
                    const uint8_t* expected = x < width ? painted : &before[size_t(x) * 4];
                    EXPECT_EQ(std::memcmp(&bytes[size_t(x) * 4], expected, 4), 0) << "pixel " << x;
                }
            }
        }
    }
}

// Rows whose covered stretch starts and ends anywhere (inside a group of
// eight or on its edge, with gaps within it), rows with none between them,
// and a mask narrower than the target's rows: solid paint lands exactly on
// the covered pixels, as one pixel at a time, the rest left as they were.
TEST(Compositor, SolidPaintLandsOnEachRowsCoveredStretchAlone)
{
    const int kWidth = 37, kRows = 60, kRowPixels = kWidth + 5;
    const PixelFormat format = fourBytes(3, 2, 1, 0);
    for (bool wide : {true, false}) {
        const WideBlendingAllowed allowed(wide);
        SCOPED_TRACE(wide && wideBlendingAvailable() ? "eight wide" : "four wide");
        std::vector<uint8_t> bytes(size_t(kRowPixels) * kRows * 4);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i % 4 == 3 ? (i / 4 % 3 == 0 ? 255 : 40 + i % 150) : i * 7);
        std::vector<uint8_t> coverage(size_t(kWidth) * kRows, 0);
        for (int y = 0; y < kRows; ++y) {
            if (y % 5 == 4)
                continue;
            const int first = (y * 7) % 20, last = first + 1 + (y * 11) % (kWidth - first);
            for (int x = first; x < last; ++x)
                coverage[size_t(y) * kWidth + x] = static_cast<uint8_t>(x % 9 == 5 ? 0 : 1 + (x * 37 + y * 13) % 255);
        }
        const std::vector<uint8_t> before = bytes;
        const Target target{bytes.data(), uint32_t(kRowPixels * 4), {0, 0, kRowPixels, kRows}, format};
        paintSolid(target, Mask{{0, 0, kWidth, kRows}, uint32_t(kWidth), coverage.data()},
                   Rgba{200 / 255.0f, 13 / 255.0f, 1.0f, 1.0f}, 0.7f);
        const uint32_t paint[3] = {200, 13, 255};
        const int channels[3] = {format.red, format.green, format.blue};
        int wrong = 0;
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kRowPixels; ++x) {
                const size_t at = (size_t(y) * kRowPixels + x) * 4;
                const uint32_t covered = x < kWidth ? coverage[size_t(y) * kWidth + x] : 0;
                const uint32_t a = (covered * 179 + 127) / 255;
                if (!a) {
                    wrong += std::memcmp(&before[at], &bytes[at], 4) != 0;
                    continue;
                }
                for (int i = 0; i < 3; ++i) {
                    const Blended expected = blendOnePixel(paint[i], a, before[at + channels[i]], before[at + 3]);
                    wrong += bytes[at + channels[i]] != expected.colour || bytes[at + 3] != expected.alpha;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Gray pixels with alpha (a mask's pixels), two bytes each, one at a
// time: under full coverage opaque paint takes over each pixel whatever
// its alpha, and partial coverage blends as the blending rule states.
TEST(Compositor, GrayPixelsWithAlphaBlendLikeTheRule)
{
    PixelFormat format;
    format.bytesPerPixel = 2;
    format.gray = 0;
    format.alpha = 1;
    const uint8_t alphas[] = {0, 90, 255};
    const uint8_t coverages[] = {0, 100, 255};
    for (float paintAlpha : {1.0f, 0.6f}) {
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> coverage;
        for (uint8_t alpha : alphas) {
            for (uint8_t covered : coverages) {
                bytes.push_back(static_cast<uint8_t>(37 + alpha / 3));
                bytes.push_back(alpha);
                coverage.push_back(covered);
            }
        }
        const std::vector<uint8_t> before = bytes;
        const int width = static_cast<int>(coverage.size());
        const Target target{bytes.data(), uint32_t(width * 2), {0, 0, width, 1}, format};
        // An even gray, so that the gray it makes is plain.
        paintSolid(target, Mask{{0, 0, width, 1}, uint32_t(width), coverage.data()}, Rgba{0.8f, 0.8f, 0.8f, 1.0f},
                   paintAlpha);
        const uint32_t paint = 204;
        const uint32_t alpha = uint32_t(std::lround(paintAlpha * 255));
        for (int x = 0; x < width; ++x) {
            SCOPED_TRACE("pixel " + std::to_string(x) + " paint alpha " + std::to_string(paintAlpha));
            const uint32_t a = (uint32_t(coverage[x]) * alpha + 127) / 255;
            if (!a) {
                EXPECT_EQ(bytes[2 * x], before[2 * x]);
                EXPECT_EQ(bytes[2 * x + 1], before[2 * x + 1]);
                continue;
            }
            const Blended expected = blendOnePixel(paint, a, before[2 * x], before[2 * x + 1]);
            EXPECT_EQ(bytes[2 * x], expected.colour);
            EXPECT_EQ(bytes[2 * x + 1], expected.alpha);
        }
    }
}

} // namespace
} // namespace zyg
