// Spans of pattern servers. One cell of the pattern, the box of pattern
// space its display list is drawn in, is drawn once per fill into pixels
// of about device resolution (finer for a pattern the device turns or
// skews, whose pixels then average several samples); the cell is then
// repeated every step across pattern space, which the server's matrix and
// the fill's place on the device. Content of the list outside the box is
// not drawn.
//
// Where what the fill can show lies within one cell and is smaller than
// the cell, only that part of the cell is drawn, at device resolution
// whatever the size of the whole: a pattern many times the size of the
// shapes it paints costs each fill its visible pixels, not the cell's.
#include "PaintSpans.h"

#include "PixelSampler.h"
#include "Recording.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace zyg {

namespace {

// The largest cell drawn, a side and in all: finer patterns are drawn
// coarser and scaled.
constexpr double kMaxCellSide = 4096;
constexpr double kMaxCellArea = 4 << 20;

// A turned or skewed pattern's cell is drawn this many times finer along
// each side, and each device pixel averages as many samples across it,
// square: a cell at device resolution, resampled across a turn, blurs the
// edges that shapes drawn in place keep sharp. A cell that would pass the
// area below is drawn at device resolution.
constexpr int kTurnedSamples = 2;
constexpr double kMaxSampledCellArea = 1 << 20;

class PatternSource final : public SpanSource {
public:
    PatternSource(BinderVector<uint8_t>&& cell, int32_t width, int32_t height, const Matrix& toCell, bool smooth,
                  const ChannelOrder& order, SampleEdges edges, int samples)
        : m_cell(std::move(cell)), m_order(order)
    {
        const ImagePixels pixels = ImagePixels::ofSpans(m_cell.data(), uint32_t(width) * 4, width, height);
        for (int j = 0; j < samples; ++j) {
            for (int i = 0; i < samples; ++i) {
                // Sample points spread evenly over the device pixel.
                const Matrix shifted =
                    Matrix::translation((i + 0.5) / samples - 0.5, (j + 0.5) / samples - 0.5).then(toCell);
                m_samplers.push_back(std::make_unique<PixelSampler>(pixels, shifted, edges, smooth, order));
            }
        }
    }

    void row(int32_t x, int32_t y, int32_t count, uint32_t* out) override
    {
        if (m_samplers.size() == 1) {
            m_samplers.front()->row(x, y, count, out);
            return;
        }
        // Not the binder's memory: a helper may ask for the rows.
        m_sums.assign(size_t(count) * 4, 0.0f);
        for (const auto& sampler : m_samplers)
            sampler->addRow(x, y, count, m_sums.data());
        // Colours weighed by their alpha, as the samples are not
        // premultiplied.
        const float samples = float(m_samplers.size());
        for (int32_t k = 0; k < count; ++k) {
            const float* sum = &m_sums[size_t(k) * 4];
            if (!(sum[0] > 0)) {
                out[k] = 0;
                continue;
            }
            const auto byteOf = [](float value) { return uint8_t(std::clamp(value + 0.5f, 0.0f, 255.0f)); };
            out[k] = m_order.pack(byteOf(sum[1] / sum[0]), byteOf(sum[2] / sum[0]), byteOf(sum[3] / sum[0]),
                                  byteOf(sum[0] / samples));
        }
    }

    // The cell is drawn in span order, which the samplers read in place.
    bool rowsOnAnyThread() const override
    {
        return std::all_of(m_samplers.begin(), m_samplers.end(),
                           [](const std::unique_ptr<PixelSampler>& sampler) { return sampler->rowsOnAnyThread(); });
    }

private:
    BinderVector<uint8_t> m_cell;
    ChannelOrder m_order;
    std::vector<std::unique_ptr<PixelSampler>> m_samplers;
    // Four sums a pixel of the row being sampled.
    std::vector<float> m_sums;
};

// Whether the placement turns or skews the pattern: anything but scaling,
// flipping and swapping the axes.
bool turns(const Matrix& m)
{
    const double slack = 1e-6 * std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
    const bool upright = std::fabs(m.b) <= slack && std::fabs(m.c) <= slack;
    const bool swapped = std::fabs(m.a) <= slack && std::fabs(m.d) <= slack;
    return !upright && !swapped;
}

// A side of the cell in pixels: its length in pattern space stretched as
// the device stretches it. A side a hair past whole pixels, as the float
// matrices of a turned pattern make one, takes no pixel more: the cell
// would be resampled to a size other than its content's.
double fullCellSide(double length, double stretch)
{
    constexpr double kPixelSlack = 1e-3;
    return std::max(std::ceil(length * stretch - kPixelSlack), 1.0);
}

int32_t cellSide(double length, double stretch)
{
    return static_cast<int32_t>(std::min(fullCellSide(length, stretch), kMaxCellSide));
}

// Sampling reaches this many pixels beyond the ones it is asked for.
constexpr double kSamplingMargin = 2;
// The largest side of a whole cell a part is taken from.
constexpr double kMaxFullSide = 1 << 30;

// The part of the cell, at full resolution, the device pixels of visible
// sample: origin is the pixel at its corner in the cell of its period,
// from the cell that holds the first of them (period). False when they
// reach across cells or the part is no smaller than the cell.
struct CellPart {
    IntRect pixels;
    Point period;
};

bool visiblePart(const IntRect& visible, const Matrix& deviceToCell, double width, double height, CellPart& part)
{
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const Point corner : {Point{double(visible.left), double(visible.top)},
                               Point{double(visible.right), double(visible.top)},
                               Point{double(visible.left), double(visible.bottom)},
                               Point{double(visible.right), double(visible.bottom)}}) {
        const Point at = deviceToCell.apply(corner);
        left = std::min(left, at.x);
        top = std::min(top, at.y);
        right = std::max(right, at.x);
        bottom = std::max(bottom, at.y);
    }
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return false;
    const double columns = std::floor(left / width);
    const double rows = std::floor(top / height);
    left -= columns * width;
    right -= columns * width;
    top -= rows * height;
    bottom -= rows * height;
    if (right > width || bottom > height)
        return false;
    // Samples that reach past the cell's edge read its edge pixels, where
    // the whole cell would give the next cell's.
    part.pixels = IntRect{int32_t(std::max(0.0, std::floor(left - kSamplingMargin))),
                          int32_t(std::max(0.0, std::floor(top - kSamplingMargin))),
                          int32_t(std::min(width, std::ceil(right + kSamplingMargin))),
                          int32_t(std::min(height, std::ceil(bottom + kSamplingMargin)))};
    part.period = Point{columns * width, rows * height};
    return !part.pixels.isEmpty() && double(part.pixels.area()) < width * height;
}

} // namespace

std::unique_ptr<SpanSource> patternSpans(const ImagePortData& port, const PaintData& paint, const Matrix& ctm,
                                         const ChannelOrder& order, const IntRect* visible)
{
    const DisplayListPortData* list = gDisplayListPorts.instance(paint.displayList.get());
    const Matrix placement = Matrix::from(paint.matrix).then(ctm);
    const _t_VLMRect& box = paint.box;
    const double stepX = paint.step.x, stepY = paint.step.y;
    if (!list || !placement.isInvertible() || !(stepX > 0) || !(stepY > 0) || !std::isfinite(stepX) ||
        !std::isfinite(stepY) || !std::isfinite(box.left) || !std::isfinite(box.top) ||
        !std::isfinite(box.right) || !std::isfinite(box.bottom))
        return nullptr;
    int samples = 1;
    if (turns(placement)) {
        const double columns = fullCellSide(stepX, std::hypot(placement.a, placement.b));
        const double rows = fullCellSide(stepY, std::hypot(placement.c, placement.d));
        for (samples = kTurnedSamples; samples > 1; samples /= 2) {
            if (columns * rows * samples * samples <= kMaxSampledCellArea)
                break;
        }
    }
    const double stretchX = std::hypot(placement.a, placement.b) * samples;
    const double stretchY = std::hypot(placement.c, placement.d) * samples;
    int32_t width = cellSide(stepX, stretchX);
    int32_t height = cellSide(stepY, stretchY);
    if (double(width) * height > kMaxCellArea) {
        const double shrink = std::sqrt(kMaxCellArea / (double(width) * height));
        width = std::max(1, int32_t(width * shrink));
        height = std::max(1, int32_t(height * shrink));
    }
    // Pattern space to cell pixels: the box's corner at the origin, one
    // step across the cell.
    Matrix toCell =
        Matrix::translation(-box.left, -box.top).then(Matrix{width / stepX, 0, 0, height / stepY, 0, 0});
    Matrix deviceToCell = placement.inverse().then(toCell);
    double cellWidth = width, cellHeight = height;
    SampleEdges edges = SampleEdges::repeat;

    if (visible && !visible->isEmpty()) {
        const double fullWidth = fullCellSide(stepX, stretchX);
        const double fullHeight = fullCellSide(stepY, stretchY);
        const Matrix toFull = Matrix::translation(-box.left, -box.top)
                                  .then(Matrix{fullWidth / stepX, 0, 0, fullHeight / stepY, 0, 0});
        CellPart part;
        if (fullWidth <= kMaxFullSide && fullHeight <= kMaxFullSide &&
            visiblePart(*visible, placement.inverse().then(toFull), fullWidth, fullHeight, part) &&
            part.pixels.area() <= int64_t(width) * height) {
            // Only the part is drawn, its corner at the origin; the device
            // is sampled from the cell of the first visible pixel.
            const Matrix toPart = Matrix::translation(-part.pixels.left, -part.pixels.top);
            toCell = toFull.then(toPart);
            deviceToCell = placement.inverse().then(toFull).then(Matrix::translation(-part.period.x, -part.period.y)).then(toPart);
            cellWidth = fullWidth;
            cellHeight = fullHeight;
            width = part.pixels.width();
            height = part.pixels.height();
            edges = SampleEdges::clamp;
        }
    }

    BinderVector<uint8_t> cell(size_t(width) * size_t(height) * 4, 0);
    PixelFormat format;
    format.bytesPerPixel = 4;
    format.red = order.red;
    format.green = order.green;
    format.blue = order.blue;
    format.alpha = order.alpha;
    ImagePortData cellPort(nullptr, Target{cell.data(), uint32_t(width) * 4, IntRect{0, 0, width, height}, format});
    cellPort.options = port.options;
    cellPort.dstProfile = port.dstProfile;
    // The box in the cell's pixels: content outside it is not drawn.
    const Point boxCorner = toCell.apply({box.left, box.top});
    const Box cellBox = {boxCorner.x, boxCorner.y, boxCorner.x + (box.right - box.left) * cellWidth / stepX,
                         boxCorner.y + (box.bottom - box.top) * cellHeight / stepY};
    if (!(cellBox.left <= 0 && cellBox.top <= 0 && cellBox.right >= width && cellBox.bottom >= height)) {
        Ref<PathData> clip = new PathData();
        clip->moveTo({cellBox.left, cellBox.top});
        clip->lineTo({cellBox.right, cellBox.top});
        clip->lineTo({cellBox.right, cellBox.bottom});
        clip->lineTo({cellBox.left, cellBox.bottom});
        clip->closePath();
        cellPort.state.clip = fillShape(clip, false, port.antialias());
    }
    playBack(*list->recording, cellPort, toCell);
    return std::make_unique<PatternSource>(std::move(cell), width, height, deviceToCell, port.smoothsImages(), order,
                                           edges, samples);
}

} // namespace zyg
