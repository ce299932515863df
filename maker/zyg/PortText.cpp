// Text on image ports: glyph outlines filled, stroked or clipped to, and
// the hit test that leaves them as the current path.
#include "GlyphPaths.h"
#include "PortAccess.h"

#include <cmath>
#include <optional>

namespace zyg {

namespace {

Ref<Shape> textShape(const ImagePortData& port, const Ref<PathData>& glyphs, int32_t mode)
{
    const bool antialias = port.textAntialias();
    if (mode == kZygTextStroke)
        return strokeShape(glyphs, port.state.stroke, port.state.matrix, antialias);
    return fillShape(glyphs, false, antialias);
}

// The device box outside which a glyph's outline cannot touch the pixels
// that painting reaches: the port's, narrowed by the clip, grown by the
// pen's reach for a stroke. A dashed stroke keeps every glyph: where its
// dashes fall depends on the outlines before them.
std::optional<Box> paintedBox(const ImagePortData& port, int32_t mode)
{
    IntRect area = port.target.bounds;
    if (port.state.clip)
        area = area.intersect(port.state.clip->bounds());
    // A pixel of margin: antialiasing never reaches farther.
    Box box = Box{double(area.left), double(area.top), double(area.right), double(area.bottom)}.grownBy(1, 1);
    if (mode != kZygTextStroke)
        return box;
    if (!port.state.stroke.dashes.empty())
        return std::nullopt;
    const Point reach = port.state.stroke.reachUnder(port.state.matrix);
    if (!std::isfinite(reach.x) || !std::isfinite(reach.y))
        return std::nullopt;
    return box.grownBy(reach.x, reach.y);
}

} // namespace

// Fills (mode 1) or strokes (mode 2) the glyphs with the current paint, or
// narrows the clip to them (mode 4); the current path stays as it is.
BrixError* PortMethods::ShowFloat(ZygPort* port, const _t_ZygFloatTextRecord* records, int32_t mode,
                                  int32_t reserved)
{
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return gDisplayListPorts.instance(port) ? unsupportedError() : badParameterError();
    const auto glyphs = [&] {
        const Ref<PathData> outlines = glyphPath(records, data->state.matrix);
        noteIfNotFinite(*data, outlines.get());
        return textShape(*data, outlines, mode);
    };
    if (mode == kZygTextClip)
        return doneOr(narrowClip(*data, glyphs));
    if (mode != kZygTextFill && mode != kZygTextStroke)
        return badParameterError();
    return orOnFailure(outOfMemoryError(), [&] {
        const std::optional<Box> painted = paintedBox(*data, mode);
        const Ref<PathData> outlines = glyphPath(records, data->state.matrix, painted ? &*painted : nullptr);
        noteIfNotFinite(*data, outlines.get());
        return paintShape(*data, *textShape(*data, outlines, mode));
    });
}

// Makes the glyphs' outlines the current path, so that the current fill
// and stroke runs and their bounds are the text's, and answers whether the
// stroke (mode 2) or the fill (any other mode) of the glyphs touches the
// rectangle. The clip plays no part.
int32_t RasterPortProcedures::InShow(ZygPort* port, const _t_VLMInt16Rect* rect, const _t_ZygFixedTextRecord* text,
                                     int32_t mode)
{
    ImagePortData* data = gImagePorts.instance(port);
    if (!data)
        return 0;
    return orOnFailure(0, [&] {
        data->state.path = glyphPath(text, data->state.matrix);
        noteIfNotFinite(*data, data->state.path.get());
        return touches(*textShape(*data, data->state.path, mode), rect) ? 1 : 0;
    });
}

} // namespace zyg
