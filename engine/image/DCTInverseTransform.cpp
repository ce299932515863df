// Both passes work on four columns (or rows) at once in SSE registers; the
// block is transposed between them in 4 x 4 quarters.
#include "DCTInverseTransform.h"

#include <emmintrin.h>

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

// sqrt(2) cos(k pi / 16) for k > 0, and 1 for k = 0.
double scaleFactor(int k)
{
    return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * kPi / 16.0);
}

// One-dimensional inverse transform of eight vectors (the coefficients of
// one frequency each) into eight vectors (the values of one position each).
inline void inverse8(const __m128 in[8], __m128 out[8])
{
    const __m128 sqrt2 = _mm_set1_ps(1.414213562f);
    const __m128 c2x2 = _mm_set1_ps(1.847759065f);       // 2 cos(2 pi / 16)
    const __m128 c2MinusC6 = _mm_set1_ps(1.082392200f);  // 2 (cos(2 pi / 16) - cos(6 pi / 16))
    const __m128 c2PlusC6 = _mm_set1_ps(2.613125930f);   // 2 (cos(2 pi / 16) + cos(6 pi / 16))

    // Even part.
    const __m128 sum04 = in[0] + in[4];
    const __m128 difference04 = in[0] - in[4];
    const __m128 sum26 = in[2] + in[6];
    const __m128 rotated26 = (in[2] - in[6]) * sqrt2 - sum26;
    const __m128 even0 = sum04 + sum26;
    const __m128 even3 = sum04 - sum26;
    const __m128 even1 = difference04 + rotated26;
    const __m128 even2 = difference04 - rotated26;

    // Odd part.
    const __m128 z13 = in[5] + in[3];
    const __m128 z10 = in[5] - in[3];
    const __m128 z11 = in[1] + in[7];
    const __m128 z12 = in[1] - in[7];
    const __m128 odd7 = z11 + z13;
    const __m128 z11Minus13 = (z11 - z13) * sqrt2;
    const __m128 z5 = (z10 + z12) * c2x2;
    const __m128 t10 = z5 - z12 * c2MinusC6;
    const __m128 t12 = z5 - z10 * c2PlusC6;
    const __m128 odd6 = t12 - odd7;
    const __m128 odd5 = z11Minus13 - odd6;
    const __m128 odd4 = t10 - odd5;

    out[0] = even0 + odd7;
    out[7] = even0 - odd7;
    out[1] = even1 + odd6;
    out[6] = even1 - odd6;
    out[2] = even2 + odd5;
    out[5] = even2 - odd5;
    out[3] = even3 + odd4;
    out[4] = even3 - odd4;
}

inline void transpose4(const __m128* in, __m128* out)
{
    __m128 r0 = in[0], r1 = in[1], r2 = in[2], r3 = in[3];
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    out[0] = r0;
    out[1] = r1;
    out[2] = r2;
    out[3] = r3;
}

// Eight samples from two vectors of four: +128, rounded, clamped.
inline void storeRow(__m128 left, __m128 right, uint8_t* out)
{
    const __m128 offset = _mm_set1_ps(128.5f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 top = _mm_set1_ps(255.0f);
    left = _mm_min_ps(_mm_max_ps(left + offset, zero), top);
    right = _mm_min_ps(_mm_max_ps(right + offset, zero), top);
    const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(left), _mm_cvttps_epi32(right));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
}

inline bool allZero(const int16_t* values, int count)
{
    __m128i any = _mm_setzero_si128();
    for (int i = 0; i < count; i += 8)
        any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
}

} // namespace

void DCTPrepareDequantTable(const uint16_t quant[64], float dequant[64])
{
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int i = row * 8 + column;
            dequant[i] = static_cast<float>(quant[i] * scaleFactor(row) * scaleFactor(column) / 8.0);
        }
    }
}

void DCTInverseTransform(const int16_t coefficients[64], const float dequant[64], uint8_t* out, size_t stride)
{
    // Rows of coefficients (one vertical frequency each) as left and right
    // halves, dequantised.
    __m128 left[8], right[8];
    for (int row = 0; row < 8; ++row) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + row * 8));
        const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16);
        const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(words, words), 16);
        left[row] = _mm_cvtepi32_ps(low) * _mm_loadu_ps(dequant + row * 8);
        right[row] = _mm_cvtepi32_ps(high) * _mm_loadu_ps(dequant + row * 8 + 4);
    }

    // Columns: every column at once, four to a vector. A block without
    // vertical frequencies is constant down each column.
    __m128 columnsLeft[8], columnsRight[8];
    if (allZero(coefficients + 8, 56)) {
        for (int y = 0; y < 8; ++y) {
            columnsLeft[y] = left[0];
            columnsRight[y] = right[0];
        }
    } else {
        inverse8(left, columnsLeft);
        inverse8(right, columnsRight);
    }

    // Transpose: vector u of the upper (lower) half holds horizontal
    // frequency u of rows 0-3 (4-7).
    __m128 upper[8], lower[8];
    transpose4(columnsLeft, upper);
    transpose4(columnsLeft + 4, lower);
    transpose4(columnsRight, upper + 4);
    transpose4(columnsRight + 4, lower + 4);

    __m128 upperOut[8], lowerOut[8];
    inverse8(upper, upperOut);
    inverse8(lower, lowerOut);

    // Back to rows: quarter (rows 0-3, columns 0-3) is the transpose of
    // upperOut[0..3], and so on.
    __m128 rows[4][4];
    transpose4(upperOut, rows[0]);
    transpose4(upperOut + 4, rows[1]);
    transpose4(lowerOut, rows[2]);
    transpose4(lowerOut + 4, rows[3]);
    for (int y = 0; y < 4; ++y) {
        storeRow(rows[0][y], rows[1][y], out + y * stride);
        storeRow(rows[2][y], rows[3][y], out + (y + 4) * stride);
    }
}

void DCTInverseTransformDC(int16_t dc, const float dequant[64], uint8_t* out, size_t stride)
{
    float value = dc * dequant[0] + 128.5f;
    value = value < 0 ? 0 : value > 255 ? 255 : value;
    const uint8_t sample = static_cast<uint8_t>(value);
    for (int y = 0; y < 8; ++y)
        std::memset(out + y * stride, sample, 8);
}

void DCTInverseTransformAny(const int16_t coefficients[64], const float dequant[64], uint8_t* out, size_t stride)
{
    // Only the first coefficient may be non-zero: compare the other 63 with
    // the first cleared.
    int16_t first[8];
    std::memcpy(first, coefficients, sizeof first);
    first[0] = 0;
    if (allZero(first, 8) && allZero(coefficients + 8, 56))
        DCTInverseTransformDC(coefficients[0], dequant, out, stride);
    else
        DCTInverseTransform(coefficients, dequant, out, stride);
}
