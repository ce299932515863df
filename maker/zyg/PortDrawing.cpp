// What ports draw and answer about coverage: fills, strokes, images,
// clips, coverage runs, their bounds and the hit tests. Display-list ports
// record their fills, strokes, images and clips.
#include "BackgroundPainting.h"
#include "Images.h"
#include "PortAccess.h"
#include "Runs.h"

#include <algorithm>

namespace zyg {

namespace {

// The fill of the current path: the one measured for its bounds while its
// path, rule and antialiasing are the same, else a new one (kept when
// measured).
Ref<Shape> currentFill(ImagePortData& port, bool evenOdd, bool measuredBounds = false)
{
    ImagePortData::MeasuredFill& last = port.measuredFill;
    const bool antialias = port.antialias();
    if (last.shape && last.path.get() == port.state.path.get() && last.evenOdd == evenOdd &&
        last.antialias == antialias)
        return last.shape;
    const Ref<Shape> shape = fillShape(port.state.path, evenOdd, antialias);
    if (measuredBounds)
        last = {port.state.path, evenOdd, antialias, shape};
    return shape;
}

bool sameStyle(const StrokeStyle& a, const StrokeStyle& b)
{
    return a.width == b.width && a.cap == b.cap && a.join == b.join && a.miterLimit == b.miterLimit &&
           a.dashOffset == b.dashOffset && a.dashes == b.dashes && a.adjust == b.adjust;
}

bool sameMatrix(const Matrix& m, const Matrix& n)
{
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.e == n.e && m.f == n.f;
}

// The stroke of the current path: the dashed one measured for its bounds
// while nothing it is made of has changed since, else a new one. Only
// dashes are worth keeping: a solid stroke costs little to make again, and
// the cells draw a thin one in the wider box it then has for less than in
// its measured one.
Ref<Shape> currentStroke(ImagePortData& port, bool measuredBounds = false)
{
    ImagePortData::MeasuredStroke& last = port.measuredStroke;
    const GState& state = port.state;
    if (last.shape && last.path.get() == state.path.get() && last.antialias == port.antialias() &&
        sameMatrix(last.matrix, state.matrix) && sameStyle(last.style, state.stroke))
        return last.shape;
    const Ref<Shape> shape = strokeShape(state.path, state.stroke, state.matrix, port.antialias(), measuredBounds);
    if (measuredBounds && !state.stroke.dashes.empty())
        last = {state.path, state.stroke, state.matrix, port.antialias(), shape};
    return shape;
}

BrixError* paint(ZygPort* port, bool evenOdd, bool stroke)
{
    if (DisplayListPortData* list = gDisplayListPorts.instance(port)) {
        using Kind = RecordedDrawing::Kind;
        return notedOn(*list, orOnFailure(outOfMemoryError(), [&]() -> BrixError* {
            recordPath(*list, stroke ? Kind::stroke : evenOdd ? Kind::evenOddFill : Kind::fill);
            return nullptr;
        }));
    }
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return badParameterError();
    return notedOn(*data, orOnFailure(outOfMemoryError(), [&] {
        const Ref<Shape> shape = stroke ? currentStroke(*data) : currentFill(*data, evenOdd);
        // Once painted, the measured shape is let go of with its path.
        if (stroke)
            data->measuredStroke = {};
        else
            data->measuredFill = {};
        if (paintInBackground(*data, shape))
            return static_cast<BrixError*>(nullptr);
        settlePixels();
        return paintShape(*data, *shape);
    }));
}

BrixError* clipWithPath(ZygPort* port, bool evenOdd)
{
    if (DisplayListPortData* list = gDisplayListPorts.instance(port)) {
        GState& state = list->state;
        return notedOn(*list, doneOr(orOnFailure(false, [&] {
            state.recordedClip = new ClipPath(state.path ? state.path : new PathData(), evenOdd, state.recordedClip);
            return true;
        })));
    }
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return badParameterError();
    return doneOr(narrowClip(*data, [&] { return currentFill(*data, evenOdd); }));
}

int32_t hitTest(ZygPort* port, const _t_VLMInt16Rect* rect, bool stroke, bool evenOdd)
{
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return 0;
    return orOnFailure(0, [&] {
        const Ref<Shape> shape = stroke ? currentStroke(*data) : currentFill(*data, evenOdd);
        return touches(*shape, rect) ? 1 : 0;
    });
}

// Null for a run that cannot be made; the port keeps that memory ran out.
ZygRun* currentRun(ZygPort* port, bool stroke, bool evenOdd, bool clipped)
{
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return nullptr;
    bool made = false;
    ZygRun* run = orOnFailure<ZygRun*>(nullptr, [&] {
        Ref<Shape> shape = stroke ? currentStroke(*data) : currentFill(*data, evenOdd);
        if (clipped)
            shape = intersectionOf(shape, data->state.clip);
        ZygRun* fresh = newRun(shape);
        made = fresh || !shape;
        return fresh;
    });
    if (!made)
        data->outOfMemory = true;
    return run;
}

// Null for an empty rectangle, else the rectangle kept in slot.
const _t_VLMInt16Rect* answer(_t_VLMInt16Rect& slot, const IntRect& rect)
{
    if (rect.isEmpty())
        return nullptr;
    slot = rect.toInt16();
    return &slot;
}

const _t_VLMInt16Rect* currentBounds(ZygPort* port, bool stroke, bool evenOdd, bool clipped)
{
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return nullptr;
    // Bounds that cannot be measured answer none, which would pass for an
    // empty shape: the port keeps that memory ran out.
    bool measured = false;
    const _t_VLMInt16Rect* bounds = orOnFailure<const _t_VLMInt16Rect*>(nullptr, [&] {
        const Ref<Shape> shape = stroke ? currentStroke(*data, true) : currentFill(*data, evenOdd, true);
        IntRect area = shape->bounds();
        if (clipped && data->state.clip)
            area = area.intersect(data->state.clip->bounds());
        measured = true;
        return answer(stroke ? data->strokeBounds : data->fillBounds, area);
    });
    if (!measured)
        data->outOfMemory = true;
    return bounds;
}

} // namespace

bool touches(const Shape& shape, const _t_VLMInt16Rect* rect)
{
    if (!rect)
        return false;
    bool hit = false;
    forEachBand(IntRect::from(*rect).intersect(shape.bounds()), [&](const IntRect& band) {
        ScratchMask coverage(band);
        if (!coverage || !shape.render(coverage.mask()))
            return false;
        hit = coverage.mask().anyCovered();
        return !hit;
    });
    return hit;
}

bool ClipCoverage::coverage(const Ref<Shape>& clip, const IntRect& portBounds, const IntRect& area,
                            std::optional<ScratchMask>& scratch, Mask& out)
{
    const IntRect whole = clip->bounds().intersect(portBounds);
    const uint32_t stride = (uint32_t(whole.width()) + 3) & ~3u;
    if (!whole.contains(area) || size_t(stride) * size_t(whole.height()) > kMaxMaskBytes) {
        scratch.emplace(area);
        if (!*scratch || !clip->render(scratch->mask()))
            return false;
        out = scratch->mask();
        return true;
    }
    // Kept for one clip over one area (the port's, or a group's).
    if (m_clip.get() != clip.get() || m_mask.region != whole) {
        m_clip = nullptr;
        m_bytes.resize(size_t(stride) * size_t(whole.height()));
        m_mask = {whole, stride, m_bytes.data()};
        if (!clip->render(m_mask))
            return false;
        m_clip = clip;
    }
    out = m_mask;
    return true;
}

BrixError* PortMethods::Fill(ZygPort* port)
{
    return paint(port, false, false);
}

BrixError* PortMethods::EOFill(ZygPort* port)
{
    return paint(port, true, false);
}

BrixError* PortMethods::Stroke(ZygPort* port)
{
    return paint(port, false, true);
}

// A path that cannot be drawn clips everything away.
BrixError* PortMethods::Clip(ZygPort* port)
{
    return clipWithPath(port, false);
}

BrixError* PortMethods::EOClip(ZygPort* port)
{
    return clipWithPath(port, true);
}

void RasterPortProcedures::InitClip(ZygPort* port)
{
    withPort(port, [](ImagePortData& data) {
        data.state.clip = nullptr;
        data.state.recordedClip = nullptr;
    });
}

// The flags are not used.
BrixError* PortMethods::Image(ZygPort* port, ZygImage* image, const _t_VLMMatrix* matrix, int32_t)
{
    if (!gImages.instance(image))
        return badParameterError();
    if (DisplayListPortData* list = gDisplayListPorts.instance(port)) {
        return notedOn(*list, orOnFailure(outOfMemoryError(), [&]() -> BrixError* {
            recordImage(*list, image, matrix);
            return nullptr;
        }));
    }
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return badParameterError();
    settlePixels();
    return notedOn(*data, orOnFailure(outOfMemoryError(), [&] { return drawImage(*data, image, matrix); }));
}

// A run that is not live changes nothing.
void RasterPortProcedures::RunClip(ZygPort* port, const ZygRun* run)
{
    const Ref<Shape> shape = shapeOfRun(run);
    if (!shape)
        return;
    if (ImagePortData* data = gImagePorts.instance(port))
        narrowClip(*data, [&] { return shape; });
}

BrixError* RasterPortProcedures::RunFill(ZygPort* port, const ZygRun* run)
{
    ImagePortData* data = gImagePorts.instance(port);
    const Ref<Shape> shape = shapeOfRun(run);
    if (!data || !shape)
        return badParameterError();
    return notedOn(*data, orOnFailure(outOfMemoryError(), [&] { return paintShape(*data, *shape); }));
}

ZygRun* RasterPortProcedures::CurrentFillRun(ZygPort* port, int32_t evenOdd, int32_t clipped)
{
    return currentRun(port, false, evenOdd != 0, clipped != 0);
}

ZygRun* RasterPortProcedures::CurrentStrokeRun(ZygPort* port, int32_t clipped)
{
    return currentRun(port, true, false, clipped != 0);
}

// Null while nothing is clipped.
ZygRun* RasterPortProcedures::CurrentClipRun(ZygPort* port)
{
    const ImagePortData* data = gImagePorts.instance(port);
    return data ? newRun(data->state.clip) : nullptr;
}

const _t_VLMInt16Rect* RasterPortProcedures::CurrentFillRunBounds(ZygPort* port, int32_t evenOdd, int32_t clipped)
{
    return currentBounds(port, false, evenOdd != 0, clipped != 0);
}

const _t_VLMInt16Rect* RasterPortProcedures::CurrentStrokeRunBounds(ZygPort* port, int32_t clipped)
{
    return currentBounds(port, true, false, clipped != 0);
}

// Null while nothing is clipped; a clip of nothing is (0, 0, 0, 0).
const _t_VLMInt16Rect* RasterPortProcedures::CurrentClipRunBounds(ZygPort* port)
{
    ImagePortData* data = gImagePorts.instance(port);
    if (!data || !data->state.clip)
        return nullptr;
    data->clipBounds = data->state.clip->bounds().normalized().toInt16();
    return &data->clipBounds;
}

// The hit tests ignore the clip.
int32_t RasterPortProcedures::InFill(ZygPort* port, const _t_VLMInt16Rect* rect)
{
    return hitTest(port, rect, false, false);
}

int32_t RasterPortProcedures::InEOFill(ZygPort* port, const _t_VLMInt16Rect* rect)
{
    return hitTest(port, rect, false, true);
}

int32_t RasterPortProcedures::InStroke(ZygPort* port, const _t_VLMInt16Rect* rect)
{
    return hitTest(port, rect, true, false);
}

int32_t RasterPortProcedures::InCache(ZygPort* port, const _t_VLMInt16Rect* rect, const ZygRun* run)
{
    const Ref<Shape> shape = shapeOfRun(run);
    if (!gImagePorts.instance(port) || !shape)
        return 0;
    return orOnFailure(0, [&] { return touches(*shape, rect) ? 1 : 0; });
}

// 0 when the clip lets the whole rectangle be drawn, 2 when it lets
// nothing of it be drawn, 1 otherwise. A rectangle wholly beyond the
// port's pixels is ruled out only by a clip that misses it: hit tests ask
// about points anywhere in device space, also of a port made only to lay
// out and measure.
int32_t RasterPortProcedures::ClipClassDev(ZygPort* port, const _t_VLMInt16Rect* rect)
{
    ImagePortData* data = gImagePorts.instance(port);
    if (!data || !rect)
        return 2;
    const IntRect asked = IntRect::from(*rect);
    if (asked.isEmpty())
        return 2;
    const IntRect area = asked.intersect(data->target.bounds);
    if (area.isEmpty()) {
        const Ref<Shape>& clip = data->state.clip;
        return clip && clip->bounds().intersect(asked).isEmpty() ? 2 : 1;
    }
    const int32_t whole = area.contains(asked) ? 0 : 1;
    const Ref<Shape>& clip = data->state.clip;
    if (!clip || clip->coversAll(area))
        return whole;
    if (clip->bounds().intersect(area).isEmpty())
        return 2;
    return orOnFailure(1, [&] {
        bool any = false;
        bool all = true;
        forEachBand(area, [&](const IntRect& band) {
            std::optional<ScratchMask> scratch;
            Mask coverage;
            if (!data->clipCoverage.coverage(clip, data->target.bounds, band, scratch, coverage))
                return false;
            const Mask part{band, coverage.stride, coverage.row(band.top) + (band.left - coverage.region.left)};
            any = any || part.anyCovered();
            all = all && part.allCovered();
            return true;
        });
        return !any ? 2 : all ? whole : 1;
    });
}

} // namespace zyg
