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

constexpr float kSqrt2 = 1.414213562f;
constexpr float kC2x2 = 1.847759065f;       // 2 cos(2 pi / 16)
constexpr float kC2MinusC6 = 1.082392200f;  // 2 (cos(2 pi / 16) - cos(6 pi / 16))
constexpr float kC2PlusC6 = 2.613125930f;   // 2 (cos(2 pi / 16) + cos(6 pi / 16))

inline __m128 times(__m128 value, float factor)
{
    return value * _mm_set1_ps(factor);
}

// The last stage of the one-dimensional transform: the even part's four
// values and the odd part's terms make the eight outputs.
inline void combine(__m128 even0, __m128 even1, __m128 even2, __m128 even3, __m128 odd7, __m128 z11Minus13,
                    __m128 t10, __m128 t12, __m128 out[8])
{
    const __m128 odd6 = t12 - odd7;
    const __m128 odd5 = times(z11Minus13, kSqrt2) - odd6;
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

// One-dimensional inverse transform of eight vectors (the coefficients of
// one frequency each) into eight vectors (the values of one position each).
inline void inverse8(const __m128 in[8], __m128 out[8])
{
    const __m128 sum04 = in[0] + in[4];
    const __m128 difference04 = in[0] - in[4];
    const __m128 sum26 = in[2] + in[6];
    const __m128 rotated26 = times(in[2] - in[6], kSqrt2) - sum26;

    const __m128 z13 = in[5] + in[3];
    const __m128 z10 = in[5] - in[3];
    const __m128 z11 = in[1] + in[7];
    const __m128 z12 = in[1] - in[7];
    const __m128 z5 = times(z10 + z12, kC2x2);
    combine(sum04 + sum26, difference04 + rotated26, difference04 - rotated26, sum04 - sum26, z11 + z13, z11 - z13,
            z5 - times(z12, kC2MinusC6), z5 - times(z10, kC2PlusC6), out);
}

// inverse8 when in[4] to in[7] are 0, as they are for most blocks of
// photographs: the same arithmetic with the zero terms left out.
inline void inverse8FirstFour(const __m128 in[8], __m128 out[8])
{
    const __m128 rotated26 = times(in[2], kSqrt2) - in[2];
    const __m128 z5 = times(in[1] - in[3], kC2x2);
    combine(in[0] + in[2], in[0] + rotated26, in[0] - rotated26, in[0] - in[2], in[1] + in[3], in[1] - in[3],
            z5 - times(in[1], kC2MinusC6), z5 + times(in[3], kC2PlusC6), out);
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

// Eight samples from two vectors of four that already carry the level
// shift and the rounding half: truncated, then clamped by the saturating
// packs.
inline void storeRow(__m128 left, __m128 right, uint8_t* out)
{
    const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(left), _mm_cvttps_epi32(right));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
}

inline __m128i orOfRows(const int16_t* values, int first, int count)
{
    __m128i any = _mm_setzero_si128();
    for (int row = first; row < first + count; ++row)
        any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + row * 8)));
    return any;
}

inline bool isZero(__m128i value)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(value, _mm_setzero_si128())) == 0xFFFF;
}

// The lanes of the columns 4 to 7 in a row of 16-bit coefficients.
inline bool rightHalfIsZero(__m128i value)
{
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(value, _mm_setzero_si128())) & 0xFF00) == 0xFF00;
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
    // Which quarters of the block hold non-zero coefficients decides which
    // parts of the passes can be left out.
    const __m128i lowerRows = orOfRows(coefficients, 4, 4);
    const bool lowerZero = isZero(lowerRows);
    const bool rightZero = rightHalfIsZero(_mm_or_si128(orOfRows(coefficients, 0, 4), lowerRows));
    const bool onlyFirstRow = lowerZero && isZero(orOfRows(coefficients, 1, 3));

    // Rows of coefficients (one vertical frequency each) as left and right
    // halves, dequantised; the level shift and the rounding half go into the
    // DC term, which reaches every sample unchanged.
    __m128 left[8], right[8];
    for (int row = 0; row < 8; ++row) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + row * 8));
        const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16);
        const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(words, words), 16);
        left[row] = _mm_cvtepi32_ps(low) * _mm_loadu_ps(dequant + row * 8);
        right[row] = _mm_cvtepi32_ps(high) * _mm_loadu_ps(dequant + row * 8 + 4);
    }
    left[0] = left[0] + _mm_set_ss(128.5f);

    // Columns: every column at once, four to a vector.
    __m128 columnsLeft[8], columnsRight[8];
    if (onlyFirstRow) {
        // No vertical frequencies: constant down each column.
        for (int y = 0; y < 8; ++y) {
            columnsLeft[y] = left[0];
            columnsRight[y] = right[0];
        }
    } else if (lowerZero) {
        inverse8FirstFour(left, columnsLeft);
        if (!rightZero)
            inverse8FirstFour(right, columnsRight);
    } else {
        inverse8(left, columnsLeft);
        if (!rightZero)
            inverse8(right, columnsRight);
    }

    // Transpose: vector u of the upper (lower) half holds horizontal
    // frequency u of rows 0-3 (4-7).
    __m128 upper[8], lower[8];
    transpose4(columnsLeft, upper);
    transpose4(columnsLeft + 4, lower);
    __m128 upperOut[8], lowerOut[8];
    if (rightZero) {
        inverse8FirstFour(upper, upperOut);
        inverse8FirstFour(lower, lowerOut);
    } else {
        transpose4(columnsRight, upper + 4);
        transpose4(columnsRight + 4, lower + 4);
        inverse8(upper, upperOut);
        inverse8(lower, lowerOut);
    }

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
    const __m128i firstRow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients));
    const __m128i acOfFirstRow = _mm_and_si128(firstRow, _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0));
    if (isZero(_mm_or_si128(acOfFirstRow, orOfRows(coefficients, 1, 7))))
        DCTInverseTransformDC(coefficients[0], dequant, out, stride);
    else
        DCTInverseTransform(coefficients, dequant, out, stride);
}
