#include "DCTColorConvert.h"

#include <emmintrin.h>

#include <cstring>

namespace {

constexpr int kFractionBits = 16;
constexpr int32_t kOneHalf = 1 << (kFractionBits - 1);

constexpr int32_t fixedPoint(double value)
{
    return static_cast<int32_t>(value * (1 << kFractionBits) + 0.5);
}

inline uint8_t clampSample(int32_t value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Which of a component's `factor` rows (or columns) covers position b of a
// group of maxFactor output lines (or columns).
inline int sampleWithinGroup(int b, int factor, int maxFactor)
{
    if (factor == maxFactor)
        return b;
    if (factor == 1)
        return 0;
    if (factor == 2)
        return b / 2;  // of 3 or 4
    return (b + 1) / 2;  // 3 of 4
}

void expandRow(const uint8_t* samples, int h, int hMax, uint32_t width, uint8_t* out)
{
    if (hMax == 2 * h) {
        uint32_t x = 0;
        for (; x + 32 <= width; x += 32) {
            const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + x / 2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi8(values, values));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 16), _mm_unpackhi_epi8(values, values));
        }
        for (; x + 1 < width; x += 2)
            out[x] = out[x + 1] = samples[x / 2];
        if (width % 2)
            out[width - 1] = samples[width / 2];
        return;
    }
    for (uint32_t x = 0; x < width; ++x) {
        const uint32_t group = x / hMax;
        out[x] = samples[group * h + sampleWithinGroup(static_cast<int>(x % hMax), h, hMax)];
    }
}

const uint8_t* componentLine(const DCTDecoder& decoder, DCTComponent& component, uint32_t line)
{
    const uint32_t band = line / decoder.vMax;
    const int withinBand = static_cast<int>(line % decoder.vMax);
    const uint32_t row = band * component.v + sampleWithinGroup(withinBand, component.v, decoder.vMax);
    const uint8_t* samples = component.strip + row * component.stripStride;
    if (component.h == decoder.hMax)
        return samples;
    // Chroma rows usually serve two lines in a row: expand each once.
    if (component.expandedFrom != static_cast<int32_t>(row)) {
        expandRow(samples, component.h, decoder.hMax, decoder.width, component.expandedRow);
        component.expandedFrom = static_cast<int32_t>(row);
    }
    return component.expandedRow;
}

// The conversion of 16 pixels at once, with the same arithmetic as the
// tables: each product of a chroma term whose factor does not fit 16 bits is
// split into a whole multiple of the chroma value and a 16-bit remainder,
// so that pairs of 16-bit products sum exactly in 32 bits.
constexpr int16_t kRedRemainder = fixedPoint(1.402) - (1 << kFractionBits);           // red: cr + this
constexpr int16_t kBlueRemainder = fixedPoint(1.772) - (2 << kFractionBits);          // blue: 2 cb + this
constexpr int16_t kGreenFromCr = (1 << kFractionBits) - fixedPoint(0.714136);        // green: -cr + this
constexpr int16_t kGreenFromCb = -fixedPoint(0.344136);

// Y and the chroma values less 128 (eight 16-bit lanes) to eight 16-bit
// red, green and blue values, not yet clamped.
inline void convert8(__m128i y, __m128i cb, __m128i cr, __m128i& red, __m128i& green, __m128i& blue)
{
    const __m128i twos = _mm_set1_epi16(2);
    // (value, 2) pairs times (remainder, 2^14): remainder x value + 2^15.
    const __m128i redFactors = _mm_set_epi16(1 << 14, kRedRemainder, 1 << 14, kRedRemainder, 1 << 14, kRedRemainder,
                                             1 << 14, kRedRemainder);
    const __m128i blueFactors = _mm_set_epi16(1 << 14, kBlueRemainder, 1 << 14, kBlueRemainder, 1 << 14,
                                              kBlueRemainder, 1 << 14, kBlueRemainder);
    const __m128i greenFactors = _mm_set_epi16(kGreenFromCr, kGreenFromCb, kGreenFromCr, kGreenFromCb, kGreenFromCr,
                                               kGreenFromCb, kGreenFromCr, kGreenFromCb);
    const __m128i half = _mm_set1_epi32(kOneHalf);
    auto scaled = [](__m128i low, __m128i high, __m128i factors, __m128i add) {
        const __m128i a = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(low, factors), add), kFractionBits);
        const __m128i b = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(high, factors), add), kFractionBits);
        return _mm_packs_epi32(a, b);
    };
    const __m128i zero32 = _mm_setzero_si128();
    const __m128i redTerm = scaled(_mm_unpacklo_epi16(cr, twos), _mm_unpackhi_epi16(cr, twos), redFactors, zero32);
    const __m128i blueTerm = scaled(_mm_unpacklo_epi16(cb, twos), _mm_unpackhi_epi16(cb, twos), blueFactors, zero32);
    const __m128i greenTerm = scaled(_mm_unpacklo_epi16(cb, cr), _mm_unpackhi_epi16(cb, cr), greenFactors, half);
    red = _mm_add_epi16(_mm_add_epi16(y, cr), redTerm);
    green = _mm_add_epi16(_mm_sub_epi16(y, cr), greenTerm);
    blue = _mm_add_epi16(_mm_add_epi16(y, _mm_add_epi16(cb, cb)), blueTerm);
}

// Four pixels of red, green, blue and a zero byte to 12 bytes of red,
// green and blue; writes 16 bytes at out.
inline void storeThreeOfFour(__m128i pixels, uint8_t* out)
{
    const __m128i evenPixels = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
    const __m128i oddPixels = _mm_set_epi32(0x00FFFFFF, 0, 0x00FFFFFF, 0);
    // Each 64-bit half: its two pixels in its first six bytes.
    const __m128i halves = _mm_or_si128(_mm_and_si128(pixels, evenPixels),
                                        _mm_srli_epi64(_mm_and_si128(pixels, oddPixels), 8));
    const __m128i lowSix = _mm_set_epi32(0, 0, 0x0000FFFF, -1);
    const __m128i highSix = _mm_set_epi32(0x0000FFFF, -1, 0, 0);
    const __m128i packed = _mm_or_si128(_mm_and_si128(halves, lowSix), _mm_srli_si128(_mm_and_si128(halves, highSix), 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
}

// 16 pixels; writes 52 bytes at out, of which the first 48 are the pixels.
inline void convert16(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i bias = _mm_set1_epi16(128);
    const __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    const __m128i cb8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cb));
    const __m128i cr8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cr));
    __m128i redLow, greenLow, blueLow, redHigh, greenHigh, blueHigh;
    convert8(_mm_unpacklo_epi8(y8, zero), _mm_sub_epi16(_mm_unpacklo_epi8(cb8, zero), bias),
             _mm_sub_epi16(_mm_unpacklo_epi8(cr8, zero), bias), redLow, greenLow, blueLow);
    convert8(_mm_unpackhi_epi8(y8, zero), _mm_sub_epi16(_mm_unpackhi_epi8(cb8, zero), bias),
             _mm_sub_epi16(_mm_unpackhi_epi8(cr8, zero), bias), redHigh, greenHigh, blueHigh);
    const __m128i red = _mm_packus_epi16(redLow, redHigh);
    const __m128i green = _mm_packus_epi16(greenLow, greenHigh);
    const __m128i blue = _mm_packus_epi16(blueLow, blueHigh);
    const __m128i redGreenLow = _mm_unpacklo_epi8(red, green);
    const __m128i redGreenHigh = _mm_unpackhi_epi8(red, green);
    const __m128i blueZeroLow = _mm_unpacklo_epi8(blue, zero);
    const __m128i blueZeroHigh = _mm_unpackhi_epi8(blue, zero);
    storeThreeOfFour(_mm_unpacklo_epi16(redGreenLow, blueZeroLow), out);
    storeThreeOfFour(_mm_unpackhi_epi16(redGreenLow, blueZeroLow), out + 12);
    storeThreeOfFour(_mm_unpacklo_epi16(redGreenHigh, blueZeroHigh), out + 24);
    storeThreeOfFour(_mm_unpackhi_epi16(redGreenHigh, blueZeroHigh), out + 36);
}

void convertYCbCr(const DCTColorTables& tables, const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                  uint32_t width, uint8_t* out, int stride)
{
    uint32_t x = 0;
    if (stride == 3) {
        // Stop where the last 16 pixels' extra 4 bytes would pass the line.
        for (; x + 18 <= width; x += 16, out += 48)
            convert16(y + x, cb + x, cr + x, out);
    }
    for (; x < width; ++x, out += stride) {
        const int32_t luma = y[x];
        out[0] = clampSample(luma + tables.crToRed[cr[x]]);
        out[1] = clampSample(luma + ((tables.cbToGreen[cb[x]] + tables.crToGreen[cr[x]]) >> kFractionBits));
        out[2] = clampSample(luma + tables.cbToBlue[cb[x]]);
    }
}

} // namespace

void DCTBuildColorTables(DCTColorTables& tables)
{
    for (int i = 0; i < 256; ++i) {
        const int32_t chroma = i - 128;
        tables.crToRed[i] = (fixedPoint(1.402) * chroma + kOneHalf) >> kFractionBits;
        tables.cbToBlue[i] = (fixedPoint(1.772) * chroma + kOneHalf) >> kFractionBits;
        tables.crToGreen[i] = -fixedPoint(0.714136) * chroma;
        tables.cbToGreen[i] = -fixedPoint(0.344136) * chroma + kOneHalf;
    }
}

void DCTWriteStripLine(DCTDecoder& decoder, uint32_t line, uint8_t* destination)
{
    const int count = decoder.componentCount;
    const uint8_t* lines[kDCTMaxComponents];
    for (int i = 0; i < count; ++i)
        lines[i] = componentLine(decoder, decoder.components[i], line);
    const uint32_t width = decoder.width;

    switch (decoder.colorTransform) {
    case DCTColorTransform::YCbCr:
        convertYCbCr(*decoder.colorTables, lines[0], lines[1], lines[2], width, destination, 3);
        return;
    case DCTColorTransform::YCCK:
        convertYCbCr(*decoder.colorTables, lines[0], lines[1], lines[2], width, destination, 4);
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* pixel = destination + 4 * x;
            pixel[0] = static_cast<uint8_t>(255 - pixel[0]);
            pixel[1] = static_cast<uint8_t>(255 - pixel[1]);
            pixel[2] = static_cast<uint8_t>(255 - pixel[2]);
            pixel[3] = lines[3][x];
        }
        return;
    default:
        break;
    }
    if (count == 1) {
        std::memcpy(destination, lines[0], width);
        return;
    }
    for (uint32_t x = 0; x < width; ++x) {
        for (int i = 0; i < count; ++i)
            destination[x * count + i] = lines[i][x];
    }
}
