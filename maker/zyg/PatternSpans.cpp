// Spans of pattern servers. One cell of the pattern, the box of pattern
// space its display list is drawn in, is drawn once per fill into pixels
// of about device resolution; the cell is then repeated every step across
// pattern space, which the server's matrix and the fill's place on the
// device. Content of the list outside the box is not drawn.
#include "PaintSpans.h"

#include "PixelSampler.h"
#include "Recording.h"

#include <algorithm>
#include <cmath>

namespace zyg {

namespace {

// The largest cell drawn, a side and in all: finer patterns are drawn
// coarser and scaled.
constexpr double kMaxCellSide = 4096;
constexpr double kMaxCellArea = 4 << 20;

class PatternSource final : public SpanSource {
public:
    PatternSource(BinderVector<uint8_t>&& cell, int32_t width, int32_t height, const Matrix& toCell, bool smooth,
                  const ChannelOrder& order)
        : m_cell(std::move(cell)),
          m_sampler(ImagePixels::ofSpans(m_cell.data(), uint32_t(width) * 4, width, height), toCell,
                    SampleEdges::repeat, smooth, order)
    {
    }
    void row(int32_t x, int32_t y, int32_t count, uint32_t* out) override { m_sampler.row(x, y, count, out); }

private:
    BinderVector<uint8_t> m_cell;
    PixelSampler m_sampler;
};

// A side of the cell in pixels: its length in pattern space stretched as
// the device stretches it.
int32_t cellSide(double length, double stretch)
{
    return static_cast<int32_t>(std::clamp(std::ceil(length * stretch - 1e-6), 1.0, kMaxCellSide));
}

} // namespace

std::unique_ptr<SpanSource> patternSpans(const ImagePortData& port, const PaintData& paint, const Matrix& ctm,
                                         const ChannelOrder& order)
{
    const DisplayListPortData* list = gDisplayListPorts.instance(paint.displayList.get());
    const Matrix placement = Matrix::from(paint.matrix).then(ctm);
    const _t_VLMRect& box = paint.box;
    const double stepX = paint.step.x, stepY = paint.step.y;
    if (!list || !placement.isInvertible() || !(stepX > 0) || !(stepY > 0) || !std::isfinite(stepX) ||
        !std::isfinite(stepY) || !std::isfinite(box.left) || !std::isfinite(box.top) ||
        !std::isfinite(box.right) || !std::isfinite(box.bottom))
        return nullptr;
    int32_t width = cellSide(stepX, std::hypot(placement.a, placement.b));
    int32_t height = cellSide(stepY, std::hypot(placement.c, placement.d));
    if (double(width) * height > kMaxCellArea) {
        const double shrink = std::sqrt(kMaxCellArea / (double(width) * height));
        width = std::max(1, int32_t(width * shrink));
        height = std::max(1, int32_t(height * shrink));
    }
    // Pattern space to cell pixels: the box's corner at the origin, one
    // step across the cell.
    const Matrix toCell =
        Matrix::translation(-box.left, -box.top).then(Matrix{width / stepX, 0, 0, height / stepY, 0, 0});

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
    const Box cellBox = {0, 0, (box.right - box.left) * width / stepX, (box.bottom - box.top) * height / stepY};
    if (!(cellBox.right >= width && cellBox.bottom >= height)) {
        Ref<PathData> clip = new PathData();
        clip->moveTo({cellBox.left, cellBox.top});
        clip->lineTo({cellBox.right, cellBox.top});
        clip->lineTo({cellBox.right, cellBox.bottom});
        clip->lineTo({cellBox.left, cellBox.bottom});
        clip->closePath();
        cellPort.state.clip = fillShape(clip, false, port.antialias());
    }
    playBack(*list->recording, cellPort, toCell);
    return std::make_unique<PatternSource>(std::move(cell), width, height, placement.inverse().then(toCell),
                                           port.smoothsImages(), order);
}

} // namespace zyg
