#include "WideBlending.h"

#include "ByteMath.h"
#include "Coverage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZYG_WIDE_BLENDING 1
#include <immintrin.h>
#endif

namespace zyg {

namespace {

std::atomic<bool> s_allowed{true};

#if defined(ZYG_WIDE_BLENDING)

// Only these functions use the wider instructions; the rest of the library
// keeps to what every x86-64 processor has.
#define ZYG_AVX2 __attribute__((target("avx2")))

bool processorHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

ZYG_AVX2 inline __m256i div255x16(__m256i value)
{
    value = _mm256_add_epi16(value, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(value, _mm256_srli_epi16(value, 8)), 8);
}

ZYG_AVX2 inline __m256 byteAt(__m256i pixels, int offset)
{
    return _mm256_cvtepi32_ps(
        _mm256_and_si256(_mm256_srl_epi32(pixels, _mm_cvtsi32_si128(8 * offset)), _mm256_set1_epi32(0xFF)));
}

ZYG_AVX2 inline __m256i placed(__m256i bytes, int offset)
{
    return _mm256_sll_epi32(bytes, _mm_cvtsi32_si128(8 * offset));
}

// Eight opaque pixels moved towards the paint, each by its alpha (one
// 32-bit lane a pixel), in 16-bit lanes.
ZYG_AVX2 inline __m256i mixOpaque(__m256i destination, __m256i paint, __m256i alphas)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    // The unpacks work within each half: the low one takes pixels 0, 1 and
    // 4, 5, the high one 2, 3 and 6, 7, and their alphas are spread to
    // match, each over its pixel's four bytes.
    const __m256i pairs = _mm256_or_si256(alphas, _mm256_slli_epi32(alphas, 16));
    const __m256i alphaLow = _mm256_unpacklo_epi32(pairs, pairs);
    const __m256i alphaHigh = _mm256_unpackhi_epi32(pairs, pairs);
    const __m256i low = div255x16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(destination, zero), _mm256_sub_epi16(full, alphaLow)),
                         _mm256_mullo_epi16(_mm256_unpacklo_epi8(paint, zero), alphaLow)));
    const __m256i high = div255x16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(destination, zero), _mm256_sub_epi16(full, alphaHigh)),
                         _mm256_mullo_epi16(_mm256_unpackhi_epi8(paint, zero), alphaHigh)));
    return _mm256_packus_epi16(low, high);
}

// Where a pixel's bytes lie.
struct Layout {
    int channels[3];
    int alphaOffset;
};

// Straight alpha over translucent pixels: the colours weighted by what
// each contributes, divided by the alpha they make together. Lanes whose
// alpha is 0 come out undefined; the callers keep their pixels.
ZYG_AVX2 inline __m256i overTranslucent(__m256i destination, __m256i paint, __m256i alphas, const Layout& layout)
{
    const __m256 full = _mm256_set1_ps(255.0f);
    const __m256 a = _mm256_cvtepi32_ps(alphas);
    const __m256 behind = _mm256_mul_ps(byteAt(destination, layout.alphaOffset), _mm256_sub_ps(full, a));
    const __m256 total = _mm256_add_ps(_mm256_mul_ps(a, full), behind);
    // Where nothing is painted the total may be 0; those lanes are not kept.
    const __m256 divisor = _mm256_max_ps(total, _mm256_set1_ps(1.0f));
    const __m256 half = _mm256_cvtepi32_ps(_mm256_srli_epi32(_mm256_cvttps_epi32(total), 1));
    const __m256 paintWeight = _mm256_mul_ps(a, full);
    __m256i result = placed(_mm256_cvttps_epi32(_mm256_div_ps(_mm256_add_ps(total, _mm256_set1_ps(127.0f)), full)),
                            layout.alphaOffset);
    for (int channel : layout.channels) {
        const __m256 numerator = _mm256_add_ps(
            _mm256_add_ps(_mm256_mul_ps(byteAt(paint, channel), paintWeight),
                          _mm256_mul_ps(byteAt(destination, channel), behind)),
            half);
        result = _mm256_or_si256(result, placed(_mm256_cvttps_epi32(_mm256_div_ps(numerator, divisor)), channel));
    }
    return result;
}

Layout layoutOf(const PixelFormat& format)
{
    return {{format.red, format.green, format.blue}, format.alpha};
}

// What stays the same along a row.
struct EightWide {
    __m256i alphaMask;
    __m256i opaquePaint;
    __m128i paintAlpha;
    Layout layout;
    bool paintOpaque;
};

// Eight pixels under their eight coverage bytes.
ZYG_AVX2 inline void blendGroup(__m256i* eight, uint64_t covered8, const EightWide& row)
{
    if (covered8 == ~uint64_t(0) && row.paintOpaque) {
        _mm256_storeu_si256(eight, row.opaquePaint);
        return;
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i destination = _mm256_loadu_si256(eight);
    const __m128i covered = _mm_cvtepu8_epi16(_mm_cvtsi64_si128(static_cast<long long>(covered8)));
    const __m256i alphas = _mm256_cvtepu16_epi32(div255x8(_mm_mullo_epi16(covered, row.paintAlpha)));
    // A pixel whose alpha rounds to 0 is left as it was.
    const __m256i unpainted = _mm256_cmpeq_epi32(alphas, zero);
    if (_mm256_testz_si256(destination, row.alphaMask)) {
        // Over clear pixels the paint lands as it is, with its alpha.
        const __m256i painted =
            _mm256_or_si256(_mm256_andnot_si256(row.alphaMask, row.opaquePaint), placed(alphas, row.layout.alphaOffset));
        _mm256_storeu_si256(eight, _mm256_blendv_epi8(painted, destination, unpainted));
        return;
    }
    const __m256i destinationAlpha = _mm256_and_si256(destination, row.alphaMask);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(destinationAlpha, row.alphaMask)) == -1) {
        _mm256_storeu_si256(eight, mixOpaque(destination, row.opaquePaint, alphas));
        return;
    }
    _mm256_storeu_si256(eight, _mm256_blendv_epi8(overTranslucent(destination, row.opaquePaint, alphas, row.layout),
                                                   destination, unpainted));
}

// Rows or stretches of at least this many bytes are passed over 32 bytes
// at a time where they are uncovered; a shorter one is mostly covered, and
// looking further ahead costs it more than it saves.
constexpr int32_t kLongStretch = 256;

// Whether 32 bytes from bytes are all 0.
ZYG_AVX2 inline bool noneOf32(const uint8_t* bytes)
{
    const __m256i bytes32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    return _mm256_testz_si256(bytes32, bytes32);
}

// Calls group(eight, x, bytes8, last) for each group of eight pixels of
// the row whose eight bytes (coverage or alphas, 0 for none) are not all
// 0. The last few pixels go as a group of eight loaded and stored under a
// lane mask, so that only theirs are read and written back (last,
// std::true_type, says so); the lanes past the row hold 0 pixels under
// bytes of 255, so that a tail all covered takes the same short cut as a
// whole group. x is the group's first pixel.
template <class Group>
ZYG_AVX2 inline void forEachEight(uint8_t* pixels, const uint8_t* bytes, int32_t count, Group&& group)
{
    const bool longStretch = count >= kLongStretch;
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        uint64_t bytes8 = 0;
        std::memcpy(&bytes8, bytes + x, 8);
        if (bytes8) {
            group(reinterpret_cast<__m256i*>(pixels + 4 * size_t(x)), x, bytes8, std::false_type());
            continue;
        }
        // In a long stretch a group without a byte often starts many (a
        // thin shape crossing a row at both ends of a large box): what
        // follows is passed over four groups at a time while it has none.
        while (longStretch && x + 40 <= count && noneOf32(bytes + x + 8))
            x += 32;
    }
    const int32_t rest = count - x;
    if (rest <= 0)
        return;
    uint64_t bytes8 = 0;
    if (x >= 8) {
        // The eight bytes that end the row, shifted down to the tail's.
        std::memcpy(&bytes8, bytes + count - 8, 8);
        bytes8 >>= 8 * (8 - rest);
    } else {
        // A row shorter than a group.
        for (int32_t i = 0; i < rest; ++i)
            bytes8 |= uint64_t(bytes[i]) << (8 * i);
    }
    if (!bytes8)
        return;
    bytes8 |= ~uint64_t(0) << (8 * rest);
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int* at = reinterpret_cast<int*>(pixels + 4 * size_t(x));
    __m256i eight = _mm256_maskload_epi32(at, lanes);
    group(&eight, x, bytes8, std::true_type());
    _mm256_maskstore_epi32(at, lanes, eight);
}

// coveredStretchOf, passing over 32 uncovered bytes at a time from either
// end: a thin shape crossing a large box leaves most of each row
// uncovered, and finding its stretch cost more than blending it.
ZYG_AVX2 inline bool coveredStretchWide(const uint8_t* bytes, int32_t width, int32_t& first, int32_t& last)
{
    if (width < kLongStretch)
        return coveredStretchOf(bytes, width, first, last);
    int32_t start = 0;
    while (start + 32 <= width && noneOf32(bytes + start))
        start += 32;
    int32_t end = width;
    while (end - 32 >= start && noneOf32(bytes + end - 32))
        end -= 32;
    if (!coveredStretchOf(bytes + start, end - start, first, last))
        return false;
    first += start;
    last += start;
    return true;
}

// The rows lie rowBytes apart in the pixels and coverageStride apart in
// the coverage; what stays the same along them is worked out once.
ZYG_AVX2 void blendEight(uint8_t* pixels, size_t rowBytes, const uint8_t* coverage, size_t coverageStride,
                         int32_t width, int32_t rows, uint32_t paint, uint32_t paintAlpha, const PixelFormat& format)
{
    EightWide row;
    row.alphaMask = _mm256_set1_epi32(int(0xFFu << (8 * format.alpha)));
    row.opaquePaint = _mm256_or_si256(_mm256_set1_epi32(int(paint)), row.alphaMask);
    row.paintAlpha = _mm_set1_epi16(int16_t(paintAlpha));
    row.layout = layoutOf(format);
    row.paintOpaque = paintAlpha == 255;
    // Only each row's covered stretch is blended: a thin shape across a
    // large box leaves most of every row uncovered, and fetching those
    // pixels cost more than the blending.
    for (int32_t y = 0; y < rows; ++y, pixels += rowBytes, coverage += coverageStride) {
        int32_t first = 0, last = 0;
        if (!coveredStretchWide(coverage, width, first, last))
            continue;
        // From the group of eight the stretch starts in to the one it ends
        // in, so that the groups lie as they would along the whole row,
        // and only the row's end takes a group under a lane mask.
        first &= ~int32_t(7);
        last = std::min(width, (last + 7) & ~int32_t(7));
        // Rows lie a target's width apart, too far for the processor to
        // guess: the next one is fetched while this one blends, where a
        // shape's next row most likely lies, under this one's stretch.
        if (y + 1 < rows) {
            const char* next = reinterpret_cast<const char*>(pixels + rowBytes);
            for (size_t offset = 4 * size_t(first); offset < 4 * size_t(last); offset += 64)
                _mm_prefetch(next + offset, _MM_HINT_T0);
        }
        forEachEight(pixels + 4 * size_t(first), coverage + first, last - first,
                     [&](__m256i* eight, int32_t, uint64_t covered8, auto) ZYG_AVX2 {
                         blendGroup(eight, covered8, row);
                     });
    }
}

// Eight span pixels, each at its effective alpha (their bytes in alphas8);
// the colours' own alpha bytes are not used.
ZYG_AVX2 inline void blendSpanGroup(__m256i* eight, const uint32_t* colors, uint64_t alphas8, __m256i alphaMask,
                                    const Layout& layout)
{
    const __m256i paint = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colors));
    if (alphas8 == ~uint64_t(0)) {
        _mm256_storeu_si256(eight, paint);
        return;
    }
    const __m256i destination = _mm256_loadu_si256(eight);
    const __m256i alphas = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(alphas8)));
    const __m256i unpainted = _mm256_cmpeq_epi32(alphas, _mm256_setzero_si256());
    __m256i result;
    if (_mm256_testz_si256(destination, alphaMask)) {
        // Over clear pixels a span pixel lands as it is, with its alpha.
        result = _mm256_or_si256(_mm256_andnot_si256(alphaMask, paint), placed(alphas, layout.alphaOffset));
    } else if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(destination, alphaMask), alphaMask)) == -1) {
        result = mixOpaque(destination, _mm256_or_si256(paint, alphaMask), alphas);
    } else {
        result = overTranslucent(destination, paint, alphas, layout);
    }
    _mm256_storeu_si256(eight, _mm256_blendv_epi8(result, destination, unpainted));
}

ZYG_AVX2 void blendSpanEight(uint8_t* pixels, const uint32_t* colors, const uint8_t* alphas, int32_t count,
                             const PixelFormat& format)
{
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFFu << (8 * format.alpha)));
    const Layout layout = layoutOf(format);
    forEachEight(pixels, alphas, count, [&](__m256i* eight, int32_t x, uint64_t alphas8, auto last) ZYG_AVX2 {
        if constexpr (decltype(last)::value) {
            // The last group's colours from a copy as well, the rest of it
            // clear, not from past the row's end.
            alignas(32) uint32_t lastColors[8] = {};
            std::copy(colors + x, colors + count, lastColors);
            blendSpanGroup(eight, lastColors, alphas8, alphaMask, layout);
        } else {
            blendSpanGroup(eight, colors + x, alphas8, alphaMask, layout);
        }
    });
}
#endif

} // namespace

bool wideBlendingAvailable()
{
#if defined(ZYG_WIDE_BLENDING)
    static const bool s_processorHasIt = processorHasAvx2();
    return s_processorHasIt && s_allowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

void allowWideBlending(bool allowed)
{
    s_allowed.store(allowed, std::memory_order_relaxed);
}

void blendSolidRows8(uint8_t* pixels, size_t rowBytes, const uint8_t* coverage, size_t coverageStride, int32_t width,
                     int32_t rows, uint32_t paint, uint32_t paintAlpha, const PixelFormat& format)
{
#if defined(ZYG_WIDE_BLENDING)
    blendEight(pixels, rowBytes, coverage, coverageStride, width, rows, paint, paintAlpha, format);
#endif
}

void blendSpanRow8(uint8_t* pixels, const uint32_t* colors, const uint8_t* alphas, int32_t count,
                   const PixelFormat& format)
{
#if defined(ZYG_WIDE_BLENDING)
    blendSpanEight(pixels, colors, alphas, count, format);
#endif
}

} // namespace zyg
