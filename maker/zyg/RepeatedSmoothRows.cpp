#include "RepeatedSmoothRows.h"

#include "Geometry.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace zyg {

namespace {

// Columns (or rows) of the grid for whole indices met in order: the
// index less a multiple of the size, kept until an index lies a size or
// more past it, which neighbouring samples seldom do.
class RepeatedIndex {
public:
    explicit RepeatedIndex(int32_t size) : m_size(size) {}

    // Indices are held within 1e15 of zero, so the difference cannot
    // overflow.
    int32_t at(int64_t index)
    {
        const int64_t within = index - m_start;
        if (uint64_t(within) < uint64_t(m_size))
            return int32_t(within);
        int64_t wrapped = index % m_size;
        if (wrapped < 0)
            wrapped += m_size;
        m_start = index - wrapped;
        return int32_t(wrapped);
    }
    int32_t after(int32_t wrapped) const { return wrapped + 1 == m_size ? 0 : wrapped + 1; }

private:
    int32_t m_size;
    int64_t m_start = 0;
};

// Coordinates nearer zero than this are floored by truncating (stepping
// down below zero), and less their floor lie from 0 to 1 already; farther
// ones, and NaN, take pixelIndexOf's checks.
constexpr double kNear = 0x1p31;

inline int64_t nearIndexOf(double coordinate)
{
    const int64_t truncated = static_cast<int32_t>(coordinate);
    return double(truncated) > coordinate ? truncated - 1 : truncated;
}

// Adds one corner, weight (in both halves) times its alpha, and that times
// each colour byte, each product made in double and rounded to float as a
// pixel at a time would. kLanes moves the pixel's bytes into the order of
// the sums: alpha, red, green, blue.
template <int kLanes>
inline __m128 withCorner(__m128 sum, uint32_t pixel, __m128d weight)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i bytes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(pixel)), zero), zero);
    bytes = _mm_shuffle_epi32(bytes, kLanes);
    const __m128d alphaRed = _mm_cvtepi32_pd(bytes);
    const __m128d greenBlue = _mm_cvtepi32_pd(_mm_shuffle_epi32(bytes, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m128d alpha = _mm_mul_pd(weight, _mm_unpacklo_pd(alphaRed, alphaRed));
    // Alpha itself in the first place: alpha times one is alpha exactly.
    const __m128d first = _mm_mul_pd(alpha, _mm_move_sd(alphaRed, _mm_set_sd(1.0)));
    const __m128d second = _mm_mul_pd(alpha, greenBlue);
    return _mm_add_ps(sum, _mm_movelh_ps(_mm_cvtpd_ps(first), _mm_cvtpd_ps(second)));
}

// Adds the four corners around a sample to its sums, in order, weighted
// (1 - fx)(1 - fy), fx(1 - fy), (1 - fx)fy and fx fy, each product as the
// pixel at a time makes it. With kPassClear, clear corners are passed
// over: finite weights make all four of their products zero, and adding
// zero leaves a sum as it is (zero is added to the sums once first, which
// turns a negative zero positive as the first corner would).
template <int kLanes, bool kPassClear>
inline void addCorners(const uint32_t* topRow, const uint32_t* bottomRow, int32_t left, int32_t right, double fx,
                       double fy, float* sum)
{
    const __m128d across = _mm_set_pd(fx, 1 - fx);
    const __m128d upper = _mm_mul_pd(across, _mm_set1_pd(1 - fy));
    const __m128d lower = _mm_mul_pd(across, _mm_set1_pd(fy));
    const uint32_t corners[4] = {topRow[left], topRow[right], bottomRow[left], bottomRow[right]};
    const __m128d weights[4] = {_mm_unpacklo_pd(upper, upper), _mm_unpackhi_pd(upper, upper),
                                _mm_unpacklo_pd(lower, lower), _mm_unpackhi_pd(lower, lower)};
    __m128 total = _mm_loadu_ps(sum);
    if (kPassClear)
        total = _mm_add_ps(total, _mm_setzero_ps());
    constexpr uint32_t kAlpha = 0xffu << (8 * (kLanes & 3));
    for (int corner = 0; corner < 4; ++corner) {
        if (!kPassClear || (corners[corner] & kAlpha))
            total = withCorner<kLanes>(total, corners[corner], weights[corner]);
    }
    _mm_storeu_ps(sum, total);
}

template <int kLanes>
void addRow(const SpanGrid& grid, double u, double v, double du, double dv, int32_t count, float* sums)
{
    RepeatedIndex columns(grid.width), rows(grid.height);
    // Held apart from the grid, which the sums' stores might otherwise be
    // taken to change.
    const uint8_t* const pixels = grid.pixels;
    const size_t rowBytes = grid.rowBytes;
    for (int32_t k = 0; k < count; ++k, u += du, v += dv) {
        const double shiftedU = u - 0.5, shiftedV = v - 0.5;
        const bool near = std::fabs(shiftedU) < kNear && std::fabs(shiftedV) < kNear;
        const int64_t i = near ? nearIndexOf(shiftedU) : pixelIndexOf(shiftedU);
        const int64_t j = near ? nearIndexOf(shiftedV) : pixelIndexOf(shiftedV);
        const int32_t left = columns.at(i), right = columns.after(left);
        const int32_t top = rows.at(j), bottom = rows.after(top);
        const auto* topRow = reinterpret_cast<const uint32_t*>(pixels + size_t(top) * rowBytes);
        const auto* bottomRow = reinterpret_cast<const uint32_t*>(pixels + size_t(bottom) * rowBytes);
        float* sum = sums + size_t(k) * 4;
        if (near) {
            addCorners<kLanes, true>(topRow, bottomRow, left, right, shiftedU - double(i), shiftedV - double(j), sum);
        } else {
            // Far or not numbers: the fractions may be NaN, whose weights
            // make every sum NaN.
            addCorners<kLanes, false>(topRow, bottomRow, left, right, std::clamp(shiftedU - double(i), 0.0, 1.0),
                                      std::clamp(shiftedV - double(j), 0.0, 1.0), sum);
        }
    }
}

using RowAdder = void (*)(const SpanGrid&, double, double, double, double, int32_t, float*);

// Whether lanes (two bits a place: alpha, red, green, blue) names four
// different bytes.
constexpr bool namesFourBytes(int lanes)
{
    int seen = 0;
    for (int place = 0; place < 4; ++place)
        seen |= 1 << ((lanes >> (2 * place)) & 3);
    return seen == 0xf;
}

template <int kLanes>
constexpr RowAdder adderFor()
{
    if constexpr (namesFourBytes(kLanes))
        return &addRow<kLanes>;
    else
        return nullptr;
}

template <int... kLanes>
constexpr std::array<RowAdder, sizeof...(kLanes)> adders(std::integer_sequence<int, kLanes...>)
{
    return {adderFor<kLanes>()...};
}

// One loop for each of the 24 orders, the byte moves fixed in it.
constexpr std::array<RowAdder, 256> kAdders = adders(std::make_integer_sequence<int, 256>());

} // namespace

bool addRepeatedSmoothRow(const SpanGrid& grid, const ChannelOrder& order, double u, double v, double du, double dv,
                          int32_t count, float* sums)
{
    const int places[4] = {order.alpha, order.red, order.green, order.blue};
    int lanes = 0;
    for (int place = 0; place < 4; ++place) {
        if (places[place] < 0 || places[place] > 3)
            return false;
        lanes |= places[place] << (2 * place);
    }
    const RowAdder add = kAdders[size_t(lanes)];
    if (!add)
        return false;
    add(grid, u, v, du, dv, count, sums);
    return true;
}

} // namespace zyg
