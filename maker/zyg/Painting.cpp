// Painting the coverage of shapes and images into a port's pixels (or its
// open transparency group's): with a constant colour straight away, with
// any other paint through its spans, row by row. Coverage is the shape's,
// times the clip's, shaped when the port asks; an alpha server's value at
// each pixel (its gray times its alpha) multiplies the paint's opacity.
#include "ByteMath.h"
#include "Compositor.h"
#include "PaintSpans.h"
#include "PixelSampler.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace zyg {

namespace {

void shapeCoverage(const Mask& coverage, const Linearization& shaping)
{
    for (int32_t y = coverage.region.top; y < coverage.region.bottom; ++y) {
        uint8_t* row = coverage.row(y);
        for (int32_t x = 0; x < coverage.region.width(); ++x)
            row[x] = shaping.shape(row[x]);
    }
}

// Paints a constant colour through each band's rows of coverage as the
// band threads finish them, side by side with the drawing of the rest:
// blending every row after the whole mask was drawn left the drawing
// thread a tenth of a dashed picture's time of its own.
class SolidRows final : public FinishedRows {
public:
    SolidRows(const Target& target, const Rgba& color, float alpha) : m_target(target), m_color(color), m_alpha(alpha)
    {
    }
    void take(const Mask& rows) override
    {
        paintSolid(m_target, rows, m_color, m_alpha);
        m_painted.store(true, std::memory_order_relaxed);
    }
    // Whether any rows were painted (a render that succeeds hands over
    // every row or none).
    bool painted() const { return m_painted.load(std::memory_order_relaxed); }

private:
    const Target& m_target;
    const Rgba& m_color;
    float m_alpha;
    std::atomic<bool> m_painted{false};
};

// Paints the part of shape the clip lets through: a constant colour when
// solid is given, else source's spans.
BrixError* paintCoverage(ImagePortData& port, const Shape& shape, const Rgba* solid, SpanSource* source)
{
    const GState& state = port.state;
    if (state.xorMode ? !solid : !(state.alpha > 0) || (solid && !(solid->alpha > 0)))
        return nullptr;
    const Blending blending = port.blending();
    // Anything but normal blending mixes with what lies under a group.
    if (state.xorMode || !blending.isPlain())
        bringInBackdrops(port);
    const Destination destination = port.destination();
    IntRect region = shape.bounds().intersect(destination.target.bounds);
    if (state.clip)
        region = region.intersect(state.clip->bounds());
    if (region.isEmpty())
        return nullptr;
    const Linearization* shaping = port.coverageShaping();
    AlphaServerRows alphaServer;
    const bool masked = state.alphaServer.get() && !state.xorMode;
    if (!alphaServer.start(port, masked ? state.alphaServer.get() : nullptr, state.matrix, region.width()))
        return nullptr;
    const bool plainSolid = solid && (state.xorMode || (blending.isPlain() && destination.isPlain() && !masked));
    const uint32_t constant = solid ? destination.order.pack(toByte(solid->red), toByte(solid->green),
                                                             toByte(solid->blue), toByte(solid->alpha))
                                    : 0;
    BinderVector<uint32_t> colors(plainSolid ? 0 : size_t(region.width()));
    // Rows that the shape and the clip cover whole (an image placed on
    // whole pixels, the result of a filter) share one row of full coverage:
    // rendering a mask full of it, a byte for every pixel, cost as much as
    // painting them.
    BinderVector<uint8_t> fullRow;
    const bool done = forEachBand(region, [&](const IntRect& band) {
        if (!plainSolid && !state.xorMode && !shaping && shape.coversAll(band)
            && (!state.clip || state.clip->coversAll(band))) {
            if (fullRow.empty())
                fullRow.assign(size_t(region.width()), 255);
            for (int32_t y = band.top; y < band.bottom; ++y) {
                if (source)
                    source->row(band.left, y, band.width(), colors.data());
                else
                    std::fill(colors.begin(), colors.begin() + band.width(), constant);
                compositeSpan(destination, blending, band.left, y, band.width(), colors.data(), fullRow.data(),
                              alphaServer.row(band.left, y, band.width()), state.alpha);
            }
            return true;
        }
        ScratchMask coverage(band);
        // Where the coverage is painted as the shape leaves it, its bands
        // are painted as they are drawn.
        const bool paintedAsDrawn =
            plainSolid && !state.xorMode && !shaping && (!state.clip || state.clip->coversAll(band));
        std::optional<SolidRows> rows;
        if (paintedAsDrawn)
            rows.emplace(destination.target, *solid, state.alpha);
        if (!coverage || !shape.render(coverage.mask(), rows ? &*rows : nullptr))
            return false;
        if (state.clip && !state.clip->coversAll(band)) {
            std::optional<ScratchMask> scratch;
            Mask clipped;
            if (!port.clipCoverage.coverage(state.clip, destination.target.bounds, band, scratch, clipped))
                return false;
            coverage.mask().intersectWith(clipped);
        }
        if (state.xorMode) {
            xorSolid(destination.target, coverage.mask(), *solid);
            return true;
        }
        if (shaping)
            shapeCoverage(coverage.mask(), *shaping);
        if (plainSolid) {
            if (!rows || !rows->painted())
                paintSolid(destination.target, coverage.mask(), *solid, state.alpha);
            return true;
        }
        for (int32_t y = band.top; y < band.bottom; ++y) {
            // Only the covered stretch of the row is painted.
            const uint8_t* covered = coverage.mask().row(y);
            int32_t first = 0, last = 0;
            if (!coverage.mask().coveredStretch(y, first, last))
                continue;
            const int32_t x = band.left + first;
            const int32_t count = last - first;
            if (source)
                source->row(x, y, count, colors.data());
            else
                std::fill(colors.begin(), colors.begin() + count, constant);
            compositeSpan(destination, blending, x, y, count, colors.data(), covered + first,
                          alphaServer.row(x, y, count), state.alpha);
        }
        return true;
    });
    // A group's pixels reach the port, and so its drawable, when it ends.
    if (!port.innermostGroup())
        showOnDrawable(port, region);
    return doneOr(done);
}

} // namespace

Destination ImagePortData::destination() const
{
    TransparencyGroup* group = innermostGroup();
    return group ? group->destination() : Destination::over(target);
}

TransparencyGroup* ImagePortData::innermostGroup() const
{
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        if (!(*group)->passedThrough)
            return group->get();
    return nullptr;
}

Blending ImagePortData::blending() const
{
    Blending blending;
    blending.mode = state.blendMode;
    if (!(options & kStoredValues) && linearization && !linearization->isIdentity())
        blending.linear = linearization;
    return blending;
}

const Linearization* ImagePortData::coverageShaping() const
{
    return (options & kStoredValues) && linearization && !linearization->isIdentity() ? linearization : nullptr;
}

BrixError* paintShape(ImagePortData& port, const Shape& shape)
{
    const GState& state = port.state;
    if (state.solid || state.xorMode) {
        // Exclusive-or drawing inverts with constant colours only.
        return state.solid ? paintCoverage(port, shape, &state.color, nullptr) : nullptr;
    }
    // Spans are asked only where the shape can paint.
    const Destination destination = port.destination();
    IntRect visible = shape.bounds().intersect(destination.target.bounds);
    if (state.clip)
        visible = visible.intersect(state.clip->bounds());
    if (visible.isEmpty())
        return nullptr;
    std::unique_ptr<SpanSource> source =
        paintSpans(port, state.paint.get(), state.matrix, destination.order, &visible);
    return source ? paintCoverage(port, shape, nullptr, source.get()) : nullptr;
}

BrixError* drawImage(ImagePortData& port, ZygImage* image, const _t_VLMMatrix* matrix)
{
    return drawImageAt(port, image, matrix ? Matrix::from(*matrix).then(port.state.matrix) : Matrix());
}

BrixError* drawImageAt(ImagePortData& port, ZygImage* image, const Matrix& placement)
{
    const ImageData* data = gImages.instance(image);
    if (!data)
        return badParameterError();
    if (!placement.isInvertible() || data->width() == 0 || data->height() == 0)
        return nullptr;
    const ChannelOrder order = port.destination().order;
    ImagePixels pixels;
    if (!pixels.open(*data, order, port.destinationProfile()))
        return unsupportedError();
    Matrix toPixels = placement.inverse().then(Matrix::translation(-data->bounds.left, -data->bounds.top));
    int32_t dx = 0, dy = 0;
    if (PixelSampler::movesWholePixels(toPixels, dx, dy)) {
        // Whole pixels land exactly on whole pixels, edges included.
        toPixels = Matrix::translation(dx, dy);
    }
    // The image's outline, from its pixels' corners.
    const Matrix toDevice = toPixels.inverse();
    const double width = data->width(), height = data->height();
    Ref<PathData> outline = new PathData();
    outline->moveTo(toDevice.apply({0, 0}));
    outline->lineTo(toDevice.apply({width, 0}));
    outline->lineTo(toDevice.apply({width, height}));
    outline->lineTo(toDevice.apply({0, height}));
    outline->closePath();
    PixelSampler sampler(pixels, toPixels, SampleEdges::clamp, port.smoothsImages(), order);
    return paintCoverage(port, *fillShape(outline, false, port.antialias()), nullptr, &sampler);
}

} // namespace zyg
