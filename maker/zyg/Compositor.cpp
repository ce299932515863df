#include "Compositor.h"

#include "ByteMath.h"
#include "WideBlending.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zyg {

namespace {

// Spans are composited in chunks of this many pixels.
constexpr int32_t kChunk = 256;

// A colour in the target's byte order.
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

// The colour bytes of a span pixel in the target's byte order (for gray,
// the gray made from them at the gray offset).
void sourceBytesOf(uint32_t color, const PixelFormat& format, Source& source)
{
    if (format.isGray()) {
        const uint32_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
        source.bytes[format.gray] = red == green && green == blue
                                        ? static_cast<uint8_t>(red)
                                        : toByte(grayOf(red / 255.0f, green / 255.0f, blue / 255.0f));
        return;
    }
    std::memcpy(source.bytes, &color, 4);
}

Source spanSourceFor(const PixelFormat& format)
{
    Source source;
    if (format.isGray()) {
        source.channels[source.channelCount++] = format.gray;
    } else {
        for (int channel : {format.red, format.green, format.blue})
            source.channels[source.channelCount++] = channel;
    }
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

// A row of Step-byte pixels one by one. Opaque paint over all of a
// pixel leaves its colour with alpha 255 whatever was there (what blending
// at 255 works out too): one store of the whole pixel where the format has
// no padding byte to keep.
template <uint32_t Step>
void blendRowOf(uint8_t* pixels, const uint8_t* coverage, int32_t count, const Source& source,
                const PixelFormat& format)
{
    uint8_t opaque[4] = {source.bytes[0], source.bytes[1], source.bytes[2], source.bytes[3]};
    if (format.alpha >= 0)
        opaque[format.alpha] = 255;
    const bool opaqueStores = format.padding < 0 && source.alpha == 255;
    for (int32_t x = 0; x < count; ++x) {
        uint8_t* pixel = pixels + size_t(x) * Step;
        if (coverage[x] == 255 && opaqueStores) {
            std::memcpy(pixel, opaque, Step);
            continue;
        }
        if (!coverage[x])
            continue;
        const uint32_t a = div255(coverage[x] * source.alpha);
        if (a == 255) {
            // Only where a padding byte must be kept: the rest took the
            // store above.
            for (int i = 0; i < source.channelCount; ++i)
                pixel[source.channels[i]] = opaque[source.channels[i]];
            if (format.alpha >= 0)
                pixel[format.alpha] = 255;
        } else if (a) {
            blendPixel(pixel, a, source, format.alpha);
        }
    }
}

void blendRow(uint8_t* pixels, const uint8_t* coverage, int32_t count, const Source& source, const PixelFormat& format)
{
    switch (format.bytesPerPixel) {
    case 1:
        blendRowOf<1>(pixels, coverage, count, source, format);
        break;
    case 2:
        blendRowOf<2>(pixels, coverage, count, source, format);
        break;
    case 3:
        blendRowOf<3>(pixels, coverage, count, source, format);
        break;
    case 4:
        blendRowOf<4>(pixels, coverage, count, source, format);
        break;
    }
}

// Span pixels one by one, each with its effective alpha.
void blendSpanRow(uint8_t* pixels, const uint32_t* colors, const uint8_t* alphas, int32_t count,
                  const PixelFormat& format)
{
    Source source = spanSourceFor(format);
    const uint32_t step = format.bytesPerPixel;
    for (int32_t x = 0; x < count; ++x) {
        if (!alphas[x])
            continue;
        sourceBytesOf(colors[x], format, source);
        blendPixel(pixels + x * step, alphas[x], source, format.alpha);
    }
}

#if defined(__SSE2__)
// Four opaque (or alpha-less) pixels moved towards four source pixels,
// each by its alpha (four 16-bit words in the low half of alphas).
inline __m128i mix4(__m128i destination, __m128i source, __m128i alphas)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    alphas = _mm_unpacklo_epi16(alphas, alphas);
    const __m128i alphaLow = _mm_unpacklo_epi32(alphas, alphas);
    const __m128i alphaHigh = _mm_unpackhi_epi32(alphas, alphas);
    const __m128i low = div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(destination, zero),
                                                               _mm_sub_epi16(full, alphaLow)),
                                               _mm_mullo_epi16(_mm_unpacklo_epi8(source, zero), alphaLow)));
    const __m128i high = div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(destination, zero),
                                                                _mm_sub_epi16(full, alphaHigh)),
                                                _mm_mullo_epi16(_mm_unpackhi_epi8(source, zero), alphaHigh)));
    // Where an alpha is 0 the pixel comes back unchanged, so no pixel
    // changes without paint.
    return _mm_packus_epi16(low, high);
}

// Bits of a four-byte pixel: alpha for formats that have it, padding
// (which is never written) for those that do not.
struct FourByteBits {
    explicit FourByteBits(const PixelFormat& format)
        : alpha(format.hasAlpha() ? 0xFFu << (8 * format.alpha) : 0),
          kept(format.hasAlpha() ? 0 : 0xFFu << (8 * format.padding)),
          alphaShift(format.hasAlpha() ? 8 * format.alpha : 0)
    {
    }
    bool allOpaque(__m128i destination) const
    {
        const __m128i mask = _mm_set1_epi32(int(alpha));
        return !alpha || _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(destination, mask), mask)) == 0xFFFF;
    }
    // Whether the format has alpha and all four pixels are clear.
    bool allClear(__m128i destination) const
    {
        const __m128i mask = _mm_set1_epi32(int(alpha));
        return alpha &&
               _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(destination, mask), _mm_setzero_si128())) == 0xFFFF;
    }
    // Four source pixels over four clear ones, each taking the alpha of
    // its byte in alphas4 (whose colour, a byte times 255 over a byte times
    // 255, comes out exactly); a pixel of alpha 0 is left as it was.
    __m128i overClear(__m128i destination, __m128i source, uint32_t alphas4) const
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(alphas4)), zero);
        const __m128i lanes = _mm_unpacklo_epi16(words, zero);
        const __m128i placed = _mm_sll_epi32(lanes, _mm_cvtsi32_si128(alphaShift));
        const __m128i mask = _mm_set1_epi32(int(alpha));
        const __m128i painted = _mm_or_si128(_mm_andnot_si128(mask, source), placed);
        const __m128i untouched = _mm_cmpeq_epi32(lanes, zero);
        return _mm_or_si128(_mm_and_si128(untouched, destination), _mm_andnot_si128(untouched, painted));
    }
    __m128i keep(__m128i result, __m128i destination) const
    {
        if (!kept)
            return result;
        const __m128i mask = _mm_set1_epi32(int(kept));
        return _mm_or_si128(_mm_andnot_si128(mask, result), _mm_and_si128(mask, destination));
    }

    uint32_t alpha;
    uint32_t kept;
    int alphaShift;
};

// Four pixels with alpha, some translucent, blended exactly as blendPixel
// does one by one, in floats: every product and sum there stays an integer
// below 2^24, which floats hold exactly, and each quotient lies below 256
// and at least 1 / 65025 from the next whole number unless it is one, more
// than a division's rounding can cross. A pixel whose alpha is 0 comes
// back unchanged.
class TranslucentBlend4 {
public:
    explicit TranslucentBlend4(const PixelFormat& format) : m_format(format) {}
    // Whether the format is one this serves: colour and alpha in four bytes.
    static bool serves(const PixelFormat& format)
    {
        return format.bytesPerPixel == 4 && format.hasAlpha() && !format.isGray();
    }
    // Four paint pixels (their alpha bytes unused) over four destination
    // pixels, each at its alpha: four 16-bit words in the low half of
    // alphas.
    __m128i blend(__m128i destination, __m128i paint, __m128i alphas) const
    {
        const __m128i alphaWords = _mm_unpacklo_epi16(alphas, _mm_setzero_si128());
        const __m128 a = _mm_cvtepi32_ps(alphaWords);
        const __m128 full = _mm_set1_ps(255.0f);
        const __m128 behind = _mm_mul_ps(byteAt(destination, m_format.alpha), _mm_sub_ps(full, a));
        const __m128 total = _mm_add_ps(_mm_mul_ps(a, full), behind);
        // Where nothing is painted the total may be 0; those lanes are not kept.
        const __m128 divisor = _mm_max_ps(total, _mm_set1_ps(1.0f));
        const __m128 half = _mm_cvtepi32_ps(_mm_srli_epi32(_mm_cvttps_epi32(total), 1));
        const __m128 paintWeight = _mm_mul_ps(a, full);
        __m128i result = placed(_mm_cvttps_epi32(_mm_div_ps(_mm_add_ps(total, _mm_set1_ps(127.0f)), full)),
                                m_format.alpha);
        for (int channel : {m_format.red, m_format.green, m_format.blue}) {
            const __m128 numerator =
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(byteAt(paint, channel), paintWeight),
                                      _mm_mul_ps(byteAt(destination, channel), behind)),
                           half);
            result = _mm_or_si128(result, placed(_mm_cvttps_epi32(_mm_div_ps(numerator, divisor)), channel));
        }
        const __m128i unpainted = _mm_cmpeq_epi32(alphaWords, _mm_setzero_si128());
        return _mm_or_si128(_mm_and_si128(unpainted, destination), _mm_andnot_si128(unpainted, result));
    }

private:
    static __m128 byteAt(__m128i pixels, int offset)
    {
        return _mm_cvtepi32_ps(
            _mm_and_si128(_mm_srl_epi32(pixels, _mm_cvtsi32_si128(8 * offset)), _mm_set1_epi32(0xFF)));
    }
    static __m128i placed(__m128i bytes, int offset) { return _mm_sll_epi32(bytes, _mm_cvtsi32_si128(8 * offset)); }

    const PixelFormat& m_format;
};

// Four-byte pixels four at a time: all opaque (or without alpha) they
// blend in 16-bit lanes, all clear they take the paint at its alpha, fully
// covered by an opaque paint they take the paint; otherwise, with alpha,
// in floats. Padding bytes keep their value.
void blendRow4(uint8_t* pixels, const uint8_t* coverage, int32_t count, const Source& source,
               const PixelFormat& format)
{
    const FourByteBits bits(format);
    uint32_t paint = 0;
    std::memcpy(&paint, source.bytes, 4);
    paint |= bits.alpha;
    const __m128i zero = _mm_setzero_si128();
    const __m128i paint32 = _mm_set1_epi32(int(paint));
    const __m128i sourceAlpha = _mm_set1_epi16(int16_t(source.alpha));
    const TranslucentBlend4 translucent4(format);
    const bool translucentPixels = TranslucentBlend4::serves(format);
    int32_t x = 0;
    for (; x + 4 <= count; x += 4) {
        uint32_t covered4 = 0;
        std::memcpy(&covered4, coverage + x, 4);
        if (!covered4)
            continue;
        uint8_t* four = pixels + 4 * x;
        const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(four));
        __m128i result = paint32;
        if (covered4 != 0xFFFFFFFFu || source.alpha != 255) {
            const __m128i covered = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(covered4)), zero);
            const __m128i alphas = div255x8(_mm_mullo_epi16(covered, sourceAlpha));
            if (bits.allClear(destination)) {
                const uint32_t alphas4 = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(alphas, zero)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(four), bits.overClear(destination, paint32, alphas4));
                continue;
            }
            if (!bits.allOpaque(destination)) {
                if (translucentPixels)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(four), translucent4.blend(destination, paint32, alphas));
                else
                    blendRow(four, coverage + x, 4, source, format);
                continue;
            }
            result = mix4(destination, paint32, alphas);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(four), bits.keep(result, destination));
    }
    blendRow(pixels + 4 * x, coverage + x, count - x, source, format);
}

// The same for span pixels with their effective alphas.
void blendSpanRow4(uint8_t* pixels, const uint32_t* colors, const uint8_t* alphas, int32_t count,
                   const PixelFormat& format)
{
    const FourByteBits bits(format);
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(int(bits.alpha));
    const TranslucentBlend4 translucent4(format);
    const bool translucentPixels = TranslucentBlend4::serves(format);
    int32_t x = 0;
    for (; x + 4 <= count; x += 4) {
        uint32_t alphas4 = 0;
        std::memcpy(&alphas4, alphas + x, 4);
        if (!alphas4)
            continue;
        uint8_t* four = pixels + 4 * x;
        const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(four));
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + x));
        __m128i result = source;
        if (alphas4 != 0xFFFFFFFFu) {
            if (bits.allClear(destination)) {
                // Over clear pixels a span pixel lands as it is, with its
                // effective alpha: what blending one by one gives there.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(four),
                                 bits.overClear(destination, source, alphas4));
                continue;
            }
            if (!bits.allOpaque(destination)) {
                if (translucentPixels)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(four),
                                     translucent4.blend(destination, source,
                                                        _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(alphas4)), zero)));
                else
                    blendSpanRow(four, colors + x, alphas + x, 4, format);
                continue;
            }
            result = mix4(destination, _mm_or_si128(source, opaque),
                          _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(alphas4)), zero));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(four), bits.keep(result, destination));
    }
    blendSpanRow(pixels + 4 * x, colors + x, alphas + x, count - x, format);
}
#endif

// A pixel's colour and alpha as the generic compositing sees them: colour
// values decoded (through the linear tables when there are any), gray as
// three equal values.
struct Color {
    float c[3];
    float alpha;
};

float decoded(uint8_t value, const Linearization* linear)
{
    return linear ? linear->decode(value) : value / 255.0f;
}

uint8_t encoded(float value, const Linearization* linear)
{
    return linear ? linear->encode(value) : toByte(value);
}

Color readPixel(const uint8_t* pixel, const PixelFormat& format, const Linearization* linear)
{
    Color color;
    if (format.isGray()) {
        color.c[0] = color.c[1] = color.c[2] = decoded(pixel[format.gray], linear);
    } else {
        color.c[0] = decoded(pixel[format.red], linear);
        color.c[1] = decoded(pixel[format.green], linear);
        color.c[2] = decoded(pixel[format.blue], linear);
    }
    color.alpha = format.hasAlpha() ? pixel[format.alpha] / 255.0f : 1.0f;
    return color;
}

void writePixel(uint8_t* pixel, const PixelFormat& format, const Color& color, const Linearization* linear)
{
    if (format.isGray()) {
        pixel[format.gray] = encoded(grayOf(color.c[0], color.c[1], color.c[2]), linear);
    } else {
        pixel[format.red] = encoded(color.c[0], linear);
        pixel[format.green] = encoded(color.c[1], linear);
        pixel[format.blue] = encoded(color.c[2], linear);
    }
    if (format.hasAlpha())
        pixel[format.alpha] = toByte(color.alpha);
}

// The source over the backdrop, the source blended with it where both are.
Color compose(const Color& backdrop, const Color& source, int32_t mode)
{
    Color result;
    result.alpha = source.alpha + backdrop.alpha - source.alpha * backdrop.alpha;
    if (result.alpha <= 0) {
        result = backdrop;
        result.alpha = 0;
        return result;
    }
    float mixed[3];
    if (mode == kBlendNormal)
        std::copy(source.c, source.c + 3, mixed);
    else
        blendColors(mode, backdrop.c, source.c, mixed);
    const float share = source.alpha / result.alpha;
    for (int i = 0; i < 3; ++i) {
        const float painted = (1 - backdrop.alpha) * source.c[i] + backdrop.alpha * mixed[i];
        result.c[i] = (1 - share) * backdrop.c[i] + share * painted;
    }
    return result;
}

// Every case: blend modes, linear light, knockout and non-isolated groups.
void compositeGeneric(const Destination& destination, const Blending& blending, int32_t x, int32_t y,
                      int32_t count, const uint32_t* colors, const uint8_t* coverage, const uint8_t* opacity,
                      float alpha)
{
    const Target& target = destination.target;
    const PixelFormat& format = target.format;
    const ChannelOrder& order = destination.order;
    const Linearization* linear = blending.linear;
    uint8_t* pixels = target.at(x, y);
    // The starting pixels lie as the target's do.
    const uint8_t* initialRow = destination.initial ? destination.initial + (pixels - target.pixels) : nullptr;
    uint8_t* own = destination.ownAlphaAt(x, y);
    for (int32_t i = 0; i < count; ++i) {
        const float shape = coverage[i] / 255.0f;
        const float opacityHere =
            (opacity ? opacity[i] / 255.0f : 1.0f) * (order.alphaOf(colors[i]) / 255.0f) * alpha;
        if (shape <= 0 || (!destination.knockout && opacityHere <= 0))
            continue;
        uint8_t* pixel = pixels + size_t(i) * format.bytesPerPixel;
        Color source;
        source.c[0] = decoded(order.byte(colors[i], order.red), linear);
        source.c[1] = decoded(order.byte(colors[i], order.green), linear);
        source.c[2] = decoded(order.byte(colors[i], order.blue), linear);
        const Color current = readPixel(pixel, format, linear);
        Color result;
        float ownAlpha = own ? own[i] / 255.0f : 0.0f;
        if (destination.knockout) {
            // Composited with the starting pixels, then put in place of
            // what is there in proportion to the coverage.
            Color start = {{0, 0, 0}, 0};
            if (initialRow)
                start = readPixel(initialRow + (pixel - pixels), format, linear);
            source.alpha = opacityHere;
            const Color replacing = compose(start, source, blending.mode);
            result.alpha = current.alpha + (replacing.alpha - current.alpha) * shape;
            for (int c = 0; c < 3; ++c) {
                const float weighted = current.c[c] * current.alpha +
                                       (replacing.c[c] * replacing.alpha - current.c[c] * current.alpha) * shape;
                result.c[c] = result.alpha > 0 ? weighted / result.alpha : current.c[c];
            }
            ownAlpha += (opacityHere - ownAlpha) * shape;
        } else {
            source.alpha = shape * opacityHere;
            result = compose(current, source, blending.mode);
            ownAlpha += source.alpha - ownAlpha * source.alpha;
        }
        writePixel(pixel, format, result, linear);
        if (own)
            own[i] = toByte(ownAlpha);
    }
}

// The alpha a colour keeps under an alpha of alpha16 / 65536, rounded
// once.
inline uint32_t colorAlphaUnder(uint32_t color, uint32_t alphaShift, uint32_t alpha16)
{
    return (((color >> alphaShift) & 0xFFu) * alpha16 + 32768) >> 16;
}

// Each span pixel's effective alpha: its coverage, times the opacity's
// where there is one, times its colour's alpha under alpha16 (at most
// 65536). Eight pixels at a time in 16-bit lanes, with the same
// roundings as one at a time: a colour's alpha times alpha16 is its high
// half plus one where the low half reaches a half.
void spanAlphas(const uint32_t* colors, const uint8_t* coverage, const uint8_t* opacity, int32_t count,
                uint32_t alphaShift, uint32_t alpha16, uint8_t* alphas)
{
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i shift = _mm_cvtsi32_si128(int(alphaShift));
    const bool whole = alpha16 >= 65536;
    const __m128i factor = _mm_set1_epi16(static_cast<short>(whole ? 0 : alpha16));
    for (; i + 8 <= count; i += 8) {
        const __m128i low = _mm_and_si128(
            _mm_srl_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + i)), shift), byteMask);
        const __m128i high = _mm_and_si128(
            _mm_srl_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + i + 4)), shift), byteMask);
        __m128i colorAlpha = _mm_packs_epi32(low, high);
        if (!whole)
            colorAlpha = _mm_add_epi16(_mm_mulhi_epu16(colorAlpha, factor),
                                       _mm_srli_epi16(_mm_mullo_epi16(colorAlpha, factor), 15));
        __m128i covered = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + i)), zero);
        if (opacity) {
            const __m128i opacities =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(opacity + i)), zero);
            covered = div255x8(_mm_mullo_epi16(covered, opacities));
        }
        const __m128i result = div255x8(_mm_mullo_epi16(covered, colorAlpha));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(alphas + i), _mm_packus_epi16(result, zero));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t covered = opacity ? div255(coverage[i] * uint32_t(opacity[i])) : coverage[i];
        alphas[i] = static_cast<uint8_t>(div255(covered * colorAlphaUnder(colors[i], alphaShift, alpha16)));
    }
}

// A group's own alpha after span pixels of alphas landed on it.
void addOwnAlpha(uint8_t* own, const uint8_t* alphas, int32_t count)
{
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= count; i += 8) {
        const __m128i mine = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(own + i)), zero);
        const __m128i added = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alphas + i)), zero);
        const __m128i result =
            _mm_sub_epi16(_mm_add_epi16(mine, added), div255x8(_mm_mullo_epi16(mine, added)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(own + i), _mm_packus_epi16(result, zero));
    }
#endif
    for (; i < count; ++i)
        own[i] = static_cast<uint8_t>(own[i] + alphas[i] - div255(own[i] * uint32_t(alphas[i])));
}

} // namespace

void paintSolid(const Target& target, const Mask& coverage, const Rgba& color, float alpha)
{
    const Source source = sourceFor(target.format, color, alpha);
    const IntRect& region = coverage.region;
    if (!source.alpha || region.isEmpty())
        return;
#if defined(__SSE2__)
    if (target.format.bytesPerPixel == 4 && TranslucentBlend4::serves(target.format) && wideBlendingAvailable()) {
        uint32_t paint = 0;
        std::memcpy(&paint, source.bytes, 4);
        blendSolidRows8(target.at(region.left, region.top), target.rowBytes, coverage.row(region.top), coverage.stride,
                        region.width(), region.height(), paint, source.alpha, target.format);
        return;
    }
    const size_t rowBytes = size_t(region.width()) * target.format.bytesPerPixel;
#endif
    for (int32_t y = region.top; y < region.bottom; ++y) {
        uint8_t* pixels = target.at(region.left, y);
        const uint8_t* covered = coverage.row(y);
#if defined(__SSE2__)
        // Rows lie a target's width apart, too far for the processor to
        // guess: the next one is fetched while this one blends.
        if (y + 1 < region.bottom) {
            const char* next = reinterpret_cast<const char*>(target.at(region.left, y + 1));
            for (size_t offset = 0; offset < rowBytes; offset += 64)
                _mm_prefetch(next + offset, _MM_HINT_T0);
        }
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

void compositeSpan(const Destination& destination, const Blending& blending, int32_t x, int32_t y, int32_t count,
                   const uint32_t* colors, const uint8_t* coverage, const uint8_t* opacity, float alpha)
{
    alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    if (!blending.isPlain() || destination.knockout) {
        compositeGeneric(destination, blending, x, y, count, colors, coverage, opacity, alpha);
        return;
    }
    const Target& target = destination.target;
    const ChannelOrder& order = destination.order;
    uint8_t* own = destination.ownAlphaAt(x, y);
    // The alpha in 16 fractional bits: a colour's alpha times it rounds
    // once, to the byte it makes.
    const uint32_t alpha16 = uint32_t(std::lround(double(alpha) * 65536.0));
    const uint32_t alphaShift = 8 * uint32_t(order.alpha);
#if defined(__SSE2__)
    const bool eightWide = TranslucentBlend4::serves(target.format) && wideBlendingAvailable();
#endif
    uint8_t alphas[kChunk];
    for (int32_t start = 0; start < count; start += kChunk) {
        const int32_t n = std::min(kChunk, count - start);
        spanAlphas(colors + start, coverage + start, opacity ? opacity + start : nullptr, n, alphaShift, alpha16,
                   alphas);
        uint8_t* pixels = target.at(x + start, y);
#if defined(__SSE2__)
        if (eightWide)
            blendSpanRow8(pixels, colors + start, alphas, n, target.format);
        else if (target.format.bytesPerPixel == 4)
            blendSpanRow4(pixels, colors + start, alphas, n, target.format);
        else
#endif
            blendSpanRow(pixels, colors + start, alphas, n, target.format);
        if (own)
            addOwnAlpha(own + start, alphas, n);
    }
}

} // namespace zyg
