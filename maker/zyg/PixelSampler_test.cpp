// Smooth samples of repeated pixels stepped along a row add exactly the
// sums, to the bit, that the same samples found one by one add: under
// turned and flipped mappings, steps longer than the pixels, far and
// non-finite coordinates, and every byte order spans come in.
#include "PixelSampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace zyg {

struct PixelSamplerTestAccess {
    static void sampleEachPointAlone(PixelSampler& sampler) { sampler.m_stepAlongRepeats = false; }
};

namespace {

struct Grid {
    int32_t width;
    int32_t height;
};

struct Mapping {
    const char* name;
    Matrix deviceToPixels;
};

std::vector<Mapping> mappings()
{
    const double turn = 20 * M_PI / 180;
    const double c = std::cos(turn), s = std::sin(turn);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        {"turned, twice as fine", {2 * c, 2 * s, -2 * s, 2 * c, 3.25, -7.5}},
        {"turned back, far left and above", {-1.7 * c, 1.3 * s, 0.9 * s, -1.1 * c, -123456.7, -98765.4}},
        {"steps longer than the pixels", {9.3, 4.1, -2.2, 13.7, 0.3, 0.6}},
        {"short steps across the wrap", {0.21, -0.07, 0.05, 0.19, 0.9, 0.1}},
        {"far past int32", {1.5, 0.5, -0.5, 1.5, 6e9, -3e12}},
        {"beyond the held range", {3e13, 1e13, -1e13, 3e13, 9.99e14, -9.99e14}},
        {"not finite", {1.2, nan, 0.3, 1.1, 0, 0}},
    };
}

// Sums of count pixels from (x, y) averaging four samples a pixel, as
// turned patterns are drawn, starting from sums that are not zero so that
// the order of the additions shows (some negative zeros, which a first
// addition of zero turns positive).
std::vector<float> sampledSums(const ImagePixels& pixels, const Matrix& deviceToPixels, const ChannelOrder& order,
                               bool stepped, int32_t x, int32_t y, int32_t count)
{
    std::vector<float> sums(size_t(count) * 4);
    for (size_t k = 0; k < sums.size(); ++k)
        sums[k] = k % 7 == 0 ? -0.0f : float(k % 7) * 0.37f;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const Matrix shifted = Matrix::translation(i * 0.5 - 0.25, j * 0.5 - 0.25).then(deviceToPixels);
            PixelSampler sampler(pixels, shifted, SampleEdges::repeat, true, order);
            if (!stepped)
                PixelSamplerTestAccess::sampleEachPointAlone(sampler);
            sampler.addRow(x, y, count, sums.data());
        }
    }
    return sums;
}

bool sameBits(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(PixelSamplerTest, SteppedRepeatedSamplesAddTheSameSumsAsSamplesFoundAlone)
{
    const ChannelOrder orders[] = {{2, 1, 0, 3}, {1, 2, 3, 0}, {0, 1, 2, 3}, {3, 0, 2, 1}};
    const Grid grids[] = {{7, 5}, {1, 1}, {1, 6}, {13, 2}};
    std::mt19937 random(71);
    for (const Grid& grid : grids) {
        // Every alpha from clear to opaque appears, colours at random.
        std::vector<uint32_t> pixels(size_t(grid.width) * grid.height);
        for (uint32_t& pixel : pixels)
            pixel = random();
        pixels[0] |= 0xff00ff00u;
        pixels.back() &= 0x00ff00ffu;
        // Rows a little wider than the pixels, as a stride may leave them.
        const int32_t rowPixels = grid.width + 3;
        std::vector<uint32_t> rows(size_t(rowPixels) * grid.height, 0xdeadbeefu);
        for (int32_t j = 0; j < grid.height; ++j)
            std::memcpy(&rows[size_t(j) * rowPixels], &pixels[size_t(j) * grid.width], size_t(grid.width) * 4);
        const ImagePixels image = ImagePixels::ofSpans(reinterpret_cast<const uint8_t*>(rows.data()),
                                                       uint32_t(rowPixels) * 4, grid.width, grid.height);
        for (const ChannelOrder& order : orders) {
            for (const Mapping& mapping : mappings()) {
                for (const int32_t y : {0, 3, -40}) {
                    SCOPED_TRACE(::testing::Message() << mapping.name << ", " << grid.width << " x " << grid.height
                                                      << ", alpha in byte " << order.alpha << ", row " << y);
                    const int32_t x = -17, count = 61;
                    const std::vector<float> stepped = sampledSums(image, mapping.deviceToPixels, order, true, x, y,
                                                                   count);
                    const std::vector<float> alone = sampledSums(image, mapping.deviceToPixels, order, false, x, y,
                                                                 count);
                    for (size_t k = 0; k < stepped.size(); ++k)
                        ASSERT_TRUE(sameBits(stepped[k], alone[k]))
                            << "pixel " << k / 4 << " sum " << k % 4 << ": " << stepped[k] << " against " << alone[k];
                }
            }
        }
    }
}

} // namespace

} // namespace zyg
