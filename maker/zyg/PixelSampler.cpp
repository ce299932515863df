#include "PixelSampler.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zyg {

namespace {

// Pixels more than this many are not converted for sampling at random;
// they are read one by one instead.
constexpr int64_t kMaxConverted = int64_t(1) << 24;
// Rows wider than this are not kept for sampling along rows.
constexpr int32_t kMaxKeptRow = int32_t(1) << 16;

// lround's answer held within 0 to 255 (NaN gives 0, as lround's
// out-of-range answer clamped does), without its call: the sampler rounds
// four values a pixel.
uint8_t roundedByte(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    // Halves go up, as lround takes them away from zero; a sum that
    // rounded up to the next whole number is brought back (whole - 0.5 is
    // exact, so the test is too).
    int32_t whole = static_cast<int32_t>(value + 0.5);
    if (double(whole) - 0.5 > value)
        --whole;
    return static_cast<uint8_t>(whole);
}

} // namespace

PixelSampler::PixelSampler(const ImagePixels& pixels, const Matrix& deviceToPixels, SampleEdges edges, bool smooth,
                           const ChannelOrder& order)
    : m_pixels(pixels), m_order(order), m_toPixels(deviceToPixels), m_edges(edges), m_smooth(smooth)
{
    m_whole = movesWholePixels(deviceToPixels, m_dx, m_dy);
}

bool PixelSampler::movesWholePixels(const Matrix& m, int32_t& dx, int32_t& dy)
{
    constexpr double kScale = 1e-6;
    constexpr double kShift = 1.0 / 16;
    if (!m.isFinite() || std::fabs(m.a - 1) > kScale || std::fabs(m.d - 1) > kScale || std::fabs(m.b) > kScale ||
        std::fabs(m.c) > kScale || std::fabs(m.e) > 1e9 || std::fabs(m.f) > 1e9)
        return false;
    const double x = std::round(m.e), y = std::round(m.f);
    if (std::fabs(m.e - x) > kShift || std::fabs(m.f - y) > kShift)
        return false;
    dx = static_cast<int32_t>(x);
    dy = static_cast<int32_t>(y);
    return true;
}

bool PixelSampler::wrap(int32_t& index, int32_t size) const
{
    if (index >= 0 && index < size)
        return true;
    switch (m_edges) {
    case SampleEdges::repeat:
        index %= size;
        if (index < 0)
            index += size;
        return true;
    case SampleEdges::clamp:
        index = std::clamp(index, 0, size - 1);
        return true;
    default:
        return false;
    }
}

void PixelSampler::copyRow(int32_t i, int32_t j, int32_t count, uint32_t* out)
{
    const int32_t width = m_pixels.width();
    if (!wrap(j, m_pixels.height())) {
        std::fill(out, out + count, 0u);
        return;
    }
    for (int32_t k = 0; k < count;) {
        int32_t column = i + k;
        int32_t run = count - k;
        if (column >= 0 && column < width) {
            run = std::min(run, width - column);
            m_pixels.read(column, j, run, out + k);
        } else if (m_edges == SampleEdges::repeat) {
            wrap(column, width);
            run = std::min(run, width - column);
            m_pixels.read(column, j, run, out + k);
        } else {
            if (column < 0)
                run = int32_t(std::min<int64_t>(run, -int64_t(column)));
            uint32_t edge = 0;
            if (m_edges == SampleEdges::clamp)
                m_pixels.read(column < 0 ? 0 : width - 1, j, 1, &edge);
            std::fill(out + k, out + k + run, edge);
        }
        k += run;
    }
}

bool PixelSampler::convertAll()
{
    if (!m_converted.empty())
        return true;
    const int64_t area = int64_t(m_pixels.width()) * m_pixels.height();
    if (area > kMaxConverted)
        return false;
    m_converted.resize(size_t(area));
    for (int32_t row = 0; row < m_pixels.height(); ++row)
        m_pixels.read(0, row, m_pixels.width(), m_converted.data() + size_t(row) * m_pixels.width());
    return true;
}

const uint32_t* PixelSampler::rowPixels(int32_t j)
{
    if (m_pixels.holdsSpans())
        return m_pixels.spanRow(j);
    // Rows read as they are sampled, rather than every pixel converted
    // first: a picture drawn smaller than it is never reads most of them.
    if (!m_converted.empty() || m_pixels.width() > kMaxKeptRow)
        return convertAll() ? m_converted.data() + size_t(j) * m_pixels.width() : nullptr;
    for (int k = 0; k < 2; ++k) {
        if (m_rowIndex[k] == j) {
            // The other row goes first, so that the next row read never
            // replaces one in use.
            m_olderRow = k ^ 1;
            return m_rows[k].data();
        }
    }
    const int k = m_olderRow;
    m_olderRow ^= 1;
    m_rowIndex[k] = -1;
    m_rows[k].resize(size_t(m_pixels.width()));
    m_pixels.read(0, j, m_pixels.width(), m_rows[k].data());
    m_rowIndex[k] = j;
    return m_rows[k].data();
}

uint32_t PixelSampler::pixelAt(int32_t i, int32_t j)
{
    if (!wrap(i, m_pixels.width()) || !wrap(j, m_pixels.height()))
        return 0;
    if (const uint32_t* row = randomRow(j))
        return row[i];
    uint32_t pixel = 0;
    m_pixels.read(i, j, 1, &pixel);
    return pixel;
}

bool PixelSampler::nearestIndex(int64_t index, int32_t size, int32_t& wrapped) const
{
    wrapped = m_edges == SampleEdges::repeat ? int32_t(index % size)
                                             : int32_t(std::clamp<int64_t>(index, -1, size));
    return wrap(wrapped, size);
}

int32_t PixelSampler::cornerIndex(int64_t index, int32_t size) const
{
    if (m_edges != SampleEdges::repeat)
        return int32_t(std::clamp<int64_t>(index, 0, size - 1));
    int32_t wrapped = int32_t(index % size);
    wrap(wrapped, size);
    return wrapped;
}

uint32_t PixelSampler::nearest(double u, double v)
{
    int32_t i = 0, j = 0;
    if (!nearestIndex(pixelIndexOf(u), m_pixels.width(), i) || !nearestIndex(pixelIndexOf(v), m_pixels.height(), j))
        return 0;
    return pixelAt(i, j);
}

namespace {

// How much each corner weighs (top left, top right, bottom left, bottom
// right) for a point fx and fy past the top left one.
std::array<double, 4> cornerWeights(double fx, double fy)
{
    return {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
}

// The four corners, in that order, weighted by nearness, mixed with their
// colours premultiplied.

uint32_t mixCorners(const uint32_t (&corners)[4], double fx, double fy, const ChannelOrder& order)
{
    const std::array<double, 4> weights = cornerWeights(fx, fy);
    // The colour bytes' places, named once rather than tested per byte;
    // the sums run in the same order, so the results are the same.
    const int colourBytes[3] = {order.alpha == 0 ? 1 : 0, order.alpha <= 1 ? 2 : 1, order.alpha <= 2 ? 3 : 2};
    double alpha = 0;
    double channels[3] = {};
    for (int k = 0; k < 4; ++k) {
        const double weightedAlpha = weights[k] * order.alphaOf(corners[k]);
        alpha += weightedAlpha;
        for (int c = 0; c < 3; ++c)
            channels[c] += weightedAlpha * order.byte(corners[k], colourBytes[c]);
    }
    if (alpha <= 0)
        return 0;
    uint32_t result = uint32_t(roundedByte(alpha)) << (8 * order.alpha);
    for (int c = 0; c < 3; ++c)
        result |= uint32_t(roundedByte(channels[c] / alpha)) << (8 * colourBytes[c]);
    return result;
}

// How far past a whole index a coordinate lies, from 0 to 1.
double fractionOf(double coordinate, int64_t index)
{
    return std::clamp(coordinate - double(index), 0.0, 1.0);
}

} // namespace

bool PixelSampler::cornersAround(double u, double v, uint32_t (&corners)[4], double& fx, double& fy)
{
    if (m_edges == SampleEdges::clear &&
        (!(u >= 0 && u < m_pixels.width()) || !(v >= 0 && v < m_pixels.height())))
        return false;
    u -= 0.5;
    v -= 0.5;
    const int64_t i = pixelIndexOf(u), j = pixelIndexOf(v);
    const int32_t width = m_pixels.width(), height = m_pixels.height();
    int32_t left, right, top, bottom;
    m_columnCorners.find(*this, i, width, left, right);
    m_rowCorners.find(*this, j, height, top, bottom);
    const uint32_t* topRow = randomRow(top);
    const uint32_t* bottomRow = topRow ? randomRow(bottom) : nullptr;
    if (bottomRow) {
        corners[0] = topRow[left];
        corners[1] = topRow[right];
        corners[2] = bottomRow[left];
        corners[3] = bottomRow[right];
    } else {
        corners[0] = pixelAt(left, top);
        corners[1] = pixelAt(right, top);
        corners[2] = pixelAt(left, bottom);
        corners[3] = pixelAt(right, bottom);
    }
    fx = fractionOf(u, i);
    fy = fractionOf(v, j);
    return true;
}

void PixelSampler::CornerIndices::find(const PixelSampler& sampler, int64_t index, int32_t size, int32_t& first,
                                       int32_t& second)
{
    // Neighbouring samples mostly fall on the same or the next index: its
    // corners follow from the last ones without a division.
    if (index == m_index) {
        first = m_first;
    } else if (index == m_index + 1 && sampler.m_edges == SampleEdges::repeat) {
        first = m_first + 1 == size ? 0 : m_first + 1;
    } else {
        first = sampler.cornerIndex(index, size);
    }
    second = sampler.m_edges == SampleEdges::repeat ? (first + 1 == size ? 0 : first + 1)
                                                    : sampler.cornerIndex(index + 1, size);
    m_index = index;
    m_first = first;
}

const uint32_t* PixelSampler::randomRow(int32_t j)
{
    if (m_pixels.holdsSpans())
        return m_pixels.spanRow(j);
    return convertAll() ? m_converted.data() + size_t(j) * m_pixels.width() : nullptr;
}

bool PixelSampler::spanGrid(SpanGrid& grid)
{
    grid.width = m_pixels.width();
    grid.height = m_pixels.height();
    if (m_pixels.holdsSpans()) {
        grid.pixels = reinterpret_cast<const uint8_t*>(m_pixels.spanRow(0));
        grid.rowBytes = m_pixels.rowBytes();
        return true;
    }
    if (!convertAll())
        return false;
    grid.pixels = reinterpret_cast<const uint8_t*>(m_converted.data());
    grid.rowBytes = size_t(m_pixels.width()) * 4;
    return true;
}

// The four pixels around (u, v) weighted by nearness.
uint32_t PixelSampler::interpolated(double u, double v)
{
    uint32_t corners[4];
    double fx = 0, fy = 0;
    return cornersAround(u, v, corners, fx, fy) ? mixCorners(corners, fx, fy, m_order) : 0;
}

bool PixelSampler::nearestAlongRow(double u, double v, int32_t count, uint32_t* out)
{
    const int32_t width = m_pixels.width();
    int32_t j = 0;
    if (!nearestIndex(pixelIndexOf(v), m_pixels.height(), j)) {
        std::fill(out, out + count, 0u);
        return true;
    }
    const uint32_t* row = rowPixels(j);
    if (!row)
        return false;
    const double step = m_toPixels.a;
    for (int32_t k = 0; k < count; ++k, u += step) {
        int32_t i = 0;
        out[k] = nearestIndex(pixelIndexOf(u), width, i) ? row[i] : 0;
    }
    return true;
}

bool PixelSampler::interpolatedAlongRow(double u, double v, int32_t count, uint32_t* out)
{
    const int32_t width = m_pixels.width(), height = m_pixels.height();
    if (m_edges == SampleEdges::clear && !(v >= 0 && v < height)) {
        std::fill(out, out + count, 0u);
        return true;
    }
    const double shiftedV = v - 0.5;
    const int64_t j = pixelIndexOf(shiftedV);
    const int32_t topIndex = cornerIndex(j, height), bottomIndex = cornerIndex(j + 1, height);
    // Both rows first: reading the second may replace a kept row, never the
    // one just read.
    const uint32_t* top = rowPixels(topIndex);
    const uint32_t* bottom = top ? rowPixels(bottomIndex) : nullptr;
    if (!top || !bottom)
        return false;
    const double fy = fractionOf(shiftedV, j);
    const double step = m_toPixels.a;
    for (int32_t k = 0; k < count; ++k, u += step) {
        if (m_edges == SampleEdges::clear && !(u >= 0 && u < width)) {
            out[k] = 0;
            continue;
        }
        const double shiftedU = u - 0.5;
        const int64_t i = pixelIndexOf(shiftedU);
        const int32_t left = cornerIndex(i, width), right = cornerIndex(i + 1, width);
        const uint32_t corners[4] = {top[left], top[right], bottom[left], bottom[right]};
        out[k] = mixCorners(corners, fractionOf(shiftedU, i), fy, m_order);
    }
    return true;
}

void PixelSampler::addRow(int32_t x, int32_t y, int32_t count, float* sums)
{
    if (m_pixels.width() <= 0 || m_pixels.height() <= 0)
        return;
    const int colourBytes[3] = {m_order.red, m_order.green, m_order.blue};
    const auto add = [&](float* sum, uint32_t pixel, double weight) {
        const double alpha = weight * m_order.alphaOf(pixel);
        sum[0] += float(alpha);
        for (int c = 0; c < 3; ++c)
            sum[c + 1] += float(alpha * m_order.byte(pixel, colourBytes[c]));
    };
    const Matrix& m = m_toPixels;
    double u = m.a * (x + 0.5) + m.c * (y + 0.5) + m.e;
    double v = m.b * (x + 0.5) + m.d * (y + 0.5) + m.f;
    SpanGrid grid;
    if (m_smooth && m_edges == SampleEdges::repeat && m_stepAlongRepeats && spanGrid(grid) &&
        addRepeatedSmoothRow(grid, m_order, u, v, m.a, m.b, count, sums))
        return;
    for (int32_t k = 0; k < count; ++k, u += m.a, v += m.b) {
        float* sum = sums + size_t(k) * 4;
        if (!m_smooth) {
            add(sum, nearest(u, v), 1);
            continue;
        }
        // As interpolated, without mixing the corners into one pixel.
        uint32_t corners[4];
        double fx = 0, fy = 0;
        if (!cornersAround(u, v, corners, fx, fy))
            continue;
        const std::array<double, 4> weights = cornerWeights(fx, fy);
        for (int corner = 0; corner < 4; ++corner)
            add(sum, corners[corner], weights[corner]);
    }
}

void PixelSampler::row(int32_t x, int32_t y, int32_t count, uint32_t* out)
{
    if (m_pixels.width() <= 0 || m_pixels.height() <= 0) {
        std::fill(out, out + count, 0u);
        return;
    }
    if (m_whole) {
        copyRow(x + m_dx, y + m_dy, count, out);
        return;
    }
    const Matrix& m = m_toPixels;
    double u = m.a * (x + 0.5) + m.c * (y + 0.5) + m.e;
    double v = m.b * (x + 0.5) + m.d * (y + 0.5) + m.f;
    // A row that stays on one row of the pixels reads that row whole once.
    if (m.b == 0 && (m_smooth ? interpolatedAlongRow(u, v, count, out) : nearestAlongRow(u, v, count, out)))
        return;
    for (int32_t k = 0; k < count; ++k, u += m.a, v += m.b) {
        out[k] = m_smooth ? interpolated(u, v) : nearest(u, v);
    }
}

} // namespace zyg
