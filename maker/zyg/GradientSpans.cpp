// Spans of gradient servers. The colour along the gradient is tabled
// once per fill (colour and opacity interpolated apart between the stops,
// as other viewers draw, the colour in linear light when the server asks
// for it); each pixel then finds its place t on the gradient at its
// centre, extends t past 0 and 1 as the server's extend mode says, and
// takes the colour there.
//
// Axial: t runs from the start (g1, g2) to the end, g3 away at g4 degrees
// (y up). Radial: the circle of radius g3 around (g1, g2) is t = 1 and
// the focus, g5 of the radius away from the centre at g6 degrees, t = 0;
// a point's t is how far it lies along the ray from the focus to the
// circle.
#include "PaintSpans.h"

#include "ByteMath.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zyg {

namespace {

constexpr double kDegrees = M_PI / 180.0;
// A focus on the circle has no inside; it is kept just within.
constexpr double kMaxFocusRatio = 0.998;

struct StopColor {
    float offset;
    float midpoint;
    // Not premultiplied: a stop's opacity does not pull the colours
    // between it and its neighbours toward black.
    float red, green, blue, alpha;
};

float srgbToLinear(float value)
{
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float linearToSrgb(float value)
{
    return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1 / 2.4f) - 0.055f;
}

// The stops in order of offset (colours in linear light when asked);
// stops whose colour cannot be had are left out.
BinderVector<StopColor> stopColors(const PaintData& paint, const ProfileData* destination)
{
    BinderVector<StopColor> stops;
    for (const GradientStop& stop : paint.stops) {
        const ColorSpaceData* space = gColorSpaces.instance(stop.colorSpace.get());
        Rgba color;
        if (!space || !colorOf(*space, stop.components, destination, color))
            continue;
        if (paint.linearRGB) {
            color.red = srgbToLinear(color.red);
            color.green = srgbToLinear(color.green);
            color.blue = srgbToLinear(color.blue);
        }
        const float offset = std::isnan(stop.offset) ? 0.0f : std::clamp(stop.offset, 0.0f, 1.0f);
        stops.push_back({offset, stop.midpoint, color.red, color.green, color.blue, color.alpha});
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const StopColor& a, const StopColor& b) { return a.offset < b.offset; });
    return stops;
}

// How far t (between the two stops' offsets) lies from previous to next,
// 0 to 1, bent so that previous's midpoint is where the colour is halfway.
float mixFactor(const StopColor& previous, const StopColor& next, float t)
{
    float u = next.offset > previous.offset ? (t - previous.offset) / (next.offset - previous.offset) : 1.0f;
    const float midpoint = previous.midpoint;
    if (midpoint > 0 && midpoint < 1 && midpoint != 0.5f)
        u = std::pow(u, std::log(0.5f) / std::log(midpoint));
    return u;
}

// The colour at t (0 to 1) between the stops.
StopColor stopColorAt(const BinderVector<StopColor>& stops, float t)
{
    if (t <= stops.front().offset)
        return stops.front();
    for (size_t i = 1; i < stops.size(); ++i) {
        const StopColor& next = stops[i];
        if (t > next.offset)
            continue;
        const StopColor& previous = stops[i - 1];
        const float u = mixFactor(previous, next, t);
        const auto mix = [u](float a, float b) { return a + (b - a) * u; };
        return {t, 0.5f, mix(previous.red, next.red), mix(previous.green, next.green), mix(previous.blue, next.blue),
                mix(previous.alpha, next.alpha)};
    }
    return stops.back();
}

// Where t lands on the table (0 to size - 1) after extending.
inline int32_t tableIndex(double t, ZygExtendType extend, int32_t last)
{
    if (extend == kZygExtendRepeat) {
        t -= floorOf(t);
    } else if (extend == kZygExtendReflect) {
        t = std::fabs(t - 2 * floorOf(t / 2));
        if (t > 1)
            t = 2 - t;
    }
    if (!(t > 0))
        return 0;
    return t >= 1 ? last : static_cast<int32_t>(t * last + 0.5);
}

class GradientSource : public SpanSource {
public:
    GradientSource(const PaintData& paint, const Matrix& toGradient, double deviceLength, const ChannelOrder& order,
                   const ProfileData* destination)
        : m_extend(paint.extend), m_toGradient(toGradient)
    {
        const BinderVector<StopColor> stops = stopColors(paint, destination);
        // About a table entry for each device pixel along the gradient.
        const int32_t size = deviceLength <= 256 ? 256 : deviceLength <= 1024 ? 1024 : 4096;
        m_table.resize(size_t(size));
#if defined(__SSE2__)
        if (!paint.linearRGB && fillTable(stops, order))
            return;
#endif
        for (int32_t i = 0; i < size; ++i) {
            const StopColor color = stops.empty() ? StopColor{} : stopColorAt(stops, float(i) / float(size - 1));
            float rgb[3] = {color.red, color.green, color.blue};
            if (paint.linearRGB)
                for (float& channel : rgb)
                    channel = linearToSrgb(std::clamp(channel, 0.0f, 1.0f));
            m_table[size_t(i)] = order.pack(toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2]), toByte(color.alpha));
        }
    }

    bool rowsOnAnyThread() const override { return true; }

protected:
#if defined(__SSE2__)
    // The table of stored colours, as stopColorAt and toByte work each
    // entry out, four channels at a time and walking the stops once. Each
    // stop's channels lie in the order of the pixel's bytes, so that the
    // four bytes made are the pixel as they stand. False for an order
    // whose offsets are not the four bytes of a pixel.
    bool fillTable(const BinderVector<StopColor>& stops, const ChannelOrder& order)
    {
        const int offsets[4] = {order.red, order.green, order.blue, order.alpha};
        int seen = 0;
        for (int offset : offsets)
            seen |= offset >= 0 && offset < 4 ? 1 << offset : 0;
        if (seen != 15)
            return false;
        struct Channels {
            float byOffset[4];
        };
        BinderVector<Channels> channels(stops.size());
        for (size_t k = 0; k < stops.size(); ++k) {
            const float values[4] = {stops[k].red, stops[k].green, stops[k].blue, stops[k].alpha};
            for (int c = 0; c < 4; ++c)
                channels[k].byOffset[offsets[c]] = values[c];
        }
        const auto channelsOf = [&](size_t k) { return _mm_loadu_ps(channels[k].byOffset); };
        const int32_t last = int32_t(m_table.size()) - 1;
        size_t next = 1;
        for (int32_t i = 0; i <= last; ++i) {
            const float t = float(i) / float(last);
            __m128 color = _mm_setzero_ps();
            if (!stops.empty() && t <= stops.front().offset) {
                color = channelsOf(0);
            } else if (!stops.empty()) {
                while (next < stops.size() && t > stops[next].offset)
                    ++next;
                if (next == stops.size()) {
                    color = channelsOf(stops.size() - 1);
                } else {
                    const float u = mixFactor(stops[next - 1], stops[next], t);
                    const __m128 from = channelsOf(next - 1);
                    color = _mm_add_ps(from, _mm_mul_ps(_mm_sub_ps(channelsOf(next), from), _mm_set1_ps(u)));
                }
            }
            const __m128i words = toBytes4(color);
            const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(words, words), words);
            m_table[size_t(i)] = uint32_t(_mm_cvtsi128_si32(bytes));
        }
        return true;
    }

    // toByte of four values: maxps gives its second operand for NaN, so
    // NaN becomes 0 as there; the half is added in double as there too.
    static __m128i toBytes4(__m128 values)
    {
        const __m128 clamped = _mm_min_ps(_mm_max_ps(values, _mm_setzero_ps()), _mm_set1_ps(1.0f));
        const __m128 scaled = _mm_mul_ps(clamped, _mm_set1_ps(255.0f));
        const __m128d half = _mm_set1_pd(0.5);
        const __m128i low = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(scaled), half));
        const __m128i high = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(scaled, scaled)), half));
        return _mm_unpacklo_epi64(low, high);
    }
#endif

    uint32_t colorAt(double t) const { return m_table[size_t(tableIndex(t, m_extend, int32_t(m_table.size()) - 1))]; }

    ZygExtendType m_extend;
    Matrix m_toGradient;
    BinderVector<uint32_t> m_table;
};

class AxialSource final : public GradientSource {
public:
    AxialSource(const PaintData& paint, const Matrix& toGradient, double deviceLength, const ChannelOrder& order,
                const ProfileData* destination)
        : GradientSource(paint, toGradient, deviceLength, order, destination)
    {
        const double angle = paint.geometry[3] * kDegrees;
        const double length = paint.geometry[2];
        const double dx = std::cos(angle) * length, dy = -std::sin(angle) * length;
        const double squared = dx * dx + dy * dy;
        // t of a point p of gradient space is (p - start) . (dx, dy) / squared;
        // through the matrix it is linear in device coordinates.
        const Matrix& m = m_toGradient;
        m_tx = (m.a * dx + m.b * dy) / squared;
        m_ty = (m.c * dx + m.d * dy) / squared;
        m_t0 = ((m.e - paint.geometry[0]) * dx + (m.f - paint.geometry[1]) * dy) / squared;
    }

    void row(int32_t x, int32_t y, int32_t count, uint32_t* out) override
    {
        double t = m_tx * (x + 0.5) + m_ty * (y + 0.5) + m_t0;
        for (int32_t k = 0; k < count; ++k, t += m_tx)
            out[k] = colorAt(t);
    }

private:
    double m_tx = 0, m_ty = 0, m_t0 = 0;
};

class RadialSource final : public GradientSource {
public:
    RadialSource(const PaintData& paint, const Matrix& toGradient, double deviceLength, const ChannelOrder& order,
                 const ProfileData* destination)
        : GradientSource(paint, toGradient, deviceLength, order, destination)
    {
        const double radius = paint.geometry[2];
        const double ratio = std::clamp(double(paint.geometry[4]), 0.0, kMaxFocusRatio);
        const double angle = paint.geometry[5] * kDegrees;
        m_focusX = paint.geometry[0] + ratio * radius * std::cos(angle);
        m_focusY = paint.geometry[1] - ratio * radius * std::sin(angle);
        // From the focus to the centre.
        m_cx = paint.geometry[0] - m_focusX;
        m_cy = paint.geometry[1] - m_focusY;
        m_r = radius * radius - (m_cx * m_cx + m_cy * m_cy);
    }

    // With d the point less the focus: t = (sqrt(B^2 + D R) - B) / R, where
    // B = d . c, D = d . d and R = r^2 - c . c (c the centre less the
    // focus), which R > 0 keeps real.
    void row(int32_t x, int32_t y, int32_t count, uint32_t* out) override
    {
        const Matrix& m = m_toGradient;
        double px = m.a * (x + 0.5) + m.c * (y + 0.5) + m.e - m_focusX;
        double py = m.b * (x + 0.5) + m.d * (y + 0.5) + m.f - m_focusY;
        for (int32_t k = 0; k < count; ++k, px += m.a, py += m.b) {
            const double b = px * m_cx + py * m_cy;
            const double d = px * px + py * py;
            out[k] = colorAt((std::sqrt(b * b + d * m_r) - b) / m_r);
        }
    }

private:
    double m_focusX = 0, m_focusY = 0, m_cx = 0, m_cy = 0, m_r = 1;
};

} // namespace

std::unique_ptr<SpanSource> gradientSpans(const PaintData& paint, const Matrix& ctm, const ChannelOrder& order,
                                          const ProfileData* destination)
{
    const Matrix toUser = paint.hasMatrix ? Matrix::from(paint.matrix) : Matrix();
    const Matrix placement = toUser.then(ctm);
    if (!placement.isInvertible())
        return nullptr;
    for (float value : paint.geometry)
        if (!std::isfinite(value))
            return nullptr;
    // How long the gradient is on the device, for the table's size.
    const double length = std::fabs(paint.geometry[2]) * std::max(placement.reachX(), placement.reachY());
    const Matrix toGradient = placement.inverse();
    if (paint.gradientType == kZygGradientRadial) {
        if (!(paint.geometry[2] > 0))
            return nullptr;
        return std::make_unique<RadialSource>(paint, toGradient, length, order, destination);
    }
    if (paint.geometry[2] == 0)
        return nullptr;
    return std::make_unique<AxialSource>(paint, toGradient, length, order, destination);
}

} // namespace zyg
