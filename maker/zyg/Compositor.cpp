#include "Compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zyg {

namespace {

inline uint32_t div255(uint32_t value)
{
    value += 128;
    return (value + (value >> 8)) >> 8;
}

uint8_t toByte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The paint in the target's byte order.
struct Source {
    // Colour bytes by offset within a pixel; alpha and padding 0.
    uint8_t bytes[4] = {};
    // Offsets of the colour bytes.
    int channels[3] = {};
    int channelCount = 0;
    // The paint's alpha, 0 to 255.
    uint32_t alpha = 0;
};

Source sourceFor(const PixelFormat& format, const Rgba& color, float alpha)
{
    Source source;
    if (format.isGray()) {
        source.bytes[format.gray] = toByte(grayOf(color.red, color.green, color.blue));
        source.channels[source.channelCount++] = format.gray;
    } else {
        source.bytes[format.red] = toByte(color.red);
        source.bytes[format.green] = toByte(color.green);
        source.bytes[format.blue] = toByte(color.blue);
        for (int channel : {format.red, format.green, format.blue})
            source.channels[source.channelCount++] = channel;
    }
    source.alpha = toByte(color.alpha * (std::isnan(alpha) ? 1.0f : alpha));
    return source;
}

// One pixel, the paint's alpha times its coverage being a (1 to 255).
inline void blendPixel(uint8_t* pixel, uint32_t a, const Source& source, int alphaOffset)
{
    const uint32_t destinationAlpha = alphaOffset >= 0 ? pixel[alphaOffset] : 255;
    if (destinationAlpha == 255) {
        for (int i = 0; i < source.channelCount; ++i) {
            uint8_t& value = pixel[source.channels[i]];
            value = static_cast<uint8_t>(div255(value * (255 - a) + source.bytes[source.channels[i]] * a));
        }
        return;
    }
    // Straight alpha over a translucent pixel: the colours weighted by what
    // each contributes, divided by the alpha they make together.
    const uint32_t behind = destinationAlpha * (255 - a);
    const uint32_t total = a * 255 + behind;
    for (int i = 0; i < source.channelCount; ++i) {
        uint8_t& value = pixel[source.channels[i]];
        value = static_cast<uint8_t>((source.bytes[source.channels[i]] * a * 255 + value * behind + total / 2) / total);
    }
    pixel[alphaOffset] = static_cast<uint8_t>((total + 127) / 255);
}

void blendRow(uint8_t* pixels, const uint8_t* coverage, int32_t count, const Source& source, const PixelFormat& format)
{
    const uint32_t step = format.bytesPerPixel;
    for (int32_t x = 0; x < count; ++x) {
        if (!coverage[x])
            continue;
        const uint32_t a = div255(coverage[x] * source.alpha);
        if (a)
            blendPixel(pixels + x * step, a, source, format.alpha);
    }
}

#if defined(__SSE2__)
inline __m128i div255x8(__m128i value)
{
    value = _mm_add_epi16(value, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(value, _mm_srli_epi16(value, 8)), 8);
}

// Four-byte pixels four at a time: all opaque (or without alpha) they
// blend in 16-bit lanes, fully covered by an opaque paint they take the
// paint; otherwise one by one. Padding bytes keep their value.
void blendRow4(uint8_t* pixels, const uint8_t* coverage, int32_t count, const Source& source,
               const PixelFormat& format)
{
    uint32_t paint = 0;
    std::memcpy(&paint, source.bytes, 4);
    uint32_t alphaBits = 0;
    uint32_t keptBits = 0;
    if (format.hasAlpha()) {
        alphaBits = 0xFFu << (8 * format.alpha);
        paint |= alphaBits;
    } else {
        keptBits = 0xFFu << (8 * format.padding);
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i paint16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(paint)), zero);
    const __m128i paint32 = _mm_set1_epi32(int(paint));
    const __m128i alphaMask = _mm_set1_epi32(int(alphaBits));
    const __m128i keptMask = _mm_set1_epi32(int(keptBits));
    const __m128i sourceAlpha = _mm_set1_epi16(int16_t(source.alpha));
    const __m128i full = _mm_set1_epi16(255);
    int32_t x = 0;
    for (; x + 4 <= count; x += 4) {
        uint32_t covered4 = 0;
        std::memcpy(&covered4, coverage + x, 4);
        if (!covered4)
            continue;
        uint8_t* four = pixels + 4 * x;
        const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(four));
        __m128i result;
        if (covered4 == 0xFFFFFFFFu && source.alpha == 255) {
            result = paint32;
        } else {
            if (alphaBits && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(destination, alphaMask), alphaMask)) !=
                                 0xFFFF) {
                blendRow(four, coverage + x, 4, source, format);
                continue;
            }
            // Effective alphas a0..a3, each spread over its pixel's four lanes.
            const __m128i covered = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(covered4)), zero);
            __m128i alphas = div255x8(_mm_mullo_epi16(covered, sourceAlpha));
            alphas = _mm_unpacklo_epi16(alphas, alphas);
            const __m128i alphaLow = _mm_unpacklo_epi32(alphas, alphas);
            const __m128i alphaHigh = _mm_unpackhi_epi32(alphas, alphas);
            const __m128i low = _mm_unpacklo_epi8(destination, zero);
            const __m128i high = _mm_unpackhi_epi8(destination, zero);
            const __m128i blendedLow = div255x8(_mm_add_epi16(_mm_mullo_epi16(low, _mm_sub_epi16(full, alphaLow)),
                                                              _mm_mullo_epi16(paint16, alphaLow)));
            const __m128i blendedHigh = div255x8(_mm_add_epi16(_mm_mullo_epi16(high, _mm_sub_epi16(full, alphaHigh)),
                                                               _mm_mullo_epi16(paint16, alphaHigh)));
            result = _mm_packus_epi16(blendedLow, blendedHigh);
            // Where coverage times alpha rounds to 0 the blend gives the
            // pixel back unchanged, so no pixel changes without paint.
        }
        if (keptBits)
            result = _mm_or_si128(_mm_andnot_si128(keptMask, result), _mm_and_si128(keptMask, destination));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(four), result);
    }
    blendRow(pixels + 4 * x, coverage + x, count - x, source, format);
}
#endif

} // namespace

void paintSolid(const Target& target, const Mask& coverage, const Rgba& color, float alpha)
{
    const Source source = sourceFor(target.format, color, alpha);
    if (!source.alpha)
        return;
    const IntRect& region = coverage.region;
    for (int32_t y = region.top; y < region.bottom; ++y) {
        uint8_t* pixels = target.at(region.left, y);
        const uint8_t* covered = coverage.row(y);
#if defined(__SSE2__)
        if (target.format.bytesPerPixel == 4) {
            blendRow4(pixels, covered, region.width(), source, target.format);
            continue;
        }
#endif
        blendRow(pixels, covered, region.width(), source, target.format);
    }
}

void xorSolid(const Target& target, const Mask& coverage, const Rgba& color)
{
    const Source source = sourceFor(target.format, color, 1.0f);
    const IntRect& region = coverage.region;
    const uint32_t step = target.format.bytesPerPixel;
    for (int32_t y = region.top; y < region.bottom; ++y) {
        uint8_t* pixels = target.at(region.left, y);
        const uint8_t* covered = coverage.row(y);
        for (int32_t x = 0; x < region.width(); ++x) {
            if (covered[x] < 128)
                continue;
            for (int i = 0; i < source.channelCount; ++i)
                pixels[x * step + source.channels[i]] ^= source.bytes[source.channels[i]];
        }
    }
}

} // namespace zyg
