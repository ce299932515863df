// The graphics state of ports: the current path, the matrix, saving and
// restoring, stroke parameters, paint, alpha, blend mode, alpha server,
// options and the linearisation function.
#include "DrawnAtLimit.h"
#include "Functions.h"
#include "PortAccess.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zyg {

namespace {

void concat(ZygPort* port, const Matrix& matrix)
{
    withPort(port, [&](ImagePortData& data) { data.state.matrix = matrix.then(data.state.matrix); });
}

// The sine and cosine of an angle in degrees, exact at quarter turns so
// that rotated rectangles stay rectangles.
void turn(double degrees, double& cosine, double& sine)
{
    const double quarter = std::fmod(degrees, 360.0) / 90.0;
    if (quarter == std::floor(quarter)) {
        static const double kCos[] = {1, 0, -1, 0};
        static const double kSin[] = {0, 1, 0, -1};
        const int index = (static_cast<int>(quarter) % 4 + 4) % 4;
        cosine = kCos[index];
        sine = kSin[index];
        return;
    }
    const double radians = degrees * (M_PI / 180.0);
    cosine = std::cos(radians);
    sine = std::sin(radians);
}

} // namespace

// Out of memory when anything on the port ran out of it since the last
// ask, so that a port drawn again answers for the new drawing alone; else
// a bad parameter when a path or text outline got a value that is not
// finite since then; else drawn at a limit when something was since any
// port was last asked.
BrixError* PortMethods::GetBrixError(ZygPort* port)
{
    ImagePortData* data = stateOf(port);
    if (!data)
        return nullptr;
    if (data->outOfMemory) {
        data->outOfMemory = false;
        return outOfMemoryError();
    }
    if (data->notFinite) {
        data->notFinite = false;
        return badParameterError();
    }
    return takeDrawnAtLimit() ? drawnAtLimitError() : nullptr;
}

// Answers the options in force before the call.
uint32_t PortMethods::PortOptions(ZygPort* port, int32_t set, uint32_t options)
{
    ImagePortData* data = stateOf(port);
    if (!data)
        return 0;
    const uint32_t previous = data->options;
    if (set)
        data->options = options;
    return previous;
}

void PortMethods::NewPath(ZygPort* port)
{
    withPort(port, [](ImagePortData& data) { data.state.path = nullptr; });
}

void PortMethods::MoveTo(ZygPort* port, float x, float y)
{
    withPort(port, [&](ImagePortData& data) {
        writablePath(data.state.path).moveTo(data.state.matrix.apply({x, y}));
    });
}

// Relative to the current point (nothing without one), the distance
// mapped by the matrix.
void PortMethods::RMoveTo(ZygPort* port, float dx, float dy)
{
    withPort(port, [&](ImagePortData& data) {
        if (!data.state.path || !data.state.path->hasCurrentPoint())
            return;
        const Point from = data.state.path->currentPoint();
        const Point by = data.state.matrix.applyToVector({dx, dy});
        writablePath(data.state.path).moveTo({from.x + by.x, from.y + by.y});
    });
}

void PortMethods::LineTo(ZygPort* port, float x, float y)
{
    withPort(port, [&](ImagePortData& data) {
        writablePath(data.state.path).lineTo(data.state.matrix.apply({x, y}));
    });
}

void PortMethods::CurveTo(ZygPort* port, float x1, float y1, float x2, float y2, float x3, float y3)
{
    withPort(port, [&](ImagePortData& data) {
        const Matrix& m = data.state.matrix;
        writablePath(data.state.path).curveTo(m.apply({x1, y1}), m.apply({x2, y2}), m.apply({x3, y3}));
    });
}

void PortMethods::ClosePath(ZygPort* port)
{
    withPort(port, [](ImagePortData& data) {
        if (data.state.path)
            writablePath(data.state.path).closePath();
    });
}

// A closed subpath along the edges left, top, right and bottom.
void PortMethods::Rect(ZygPort* port, float left, float top, float right, float bottom)
{
    withPort(port, [&](ImagePortData& data) {
        const Matrix& m = data.state.matrix;
        PathData& path = writablePath(data.state.path);
        path.moveTo(m.apply({left, top}));
        path.lineTo(m.apply({right, top}));
        path.lineTo(m.apply({right, bottom}));
        path.lineTo(m.apply({left, bottom}));
        path.closePath();
    });
}

// Not a number counts as opaque; the flag is not used.
void PortMethods::SetAlpha(ZygPort* port, float alpha, int32_t)
{
    withPort(port, [&](ImagePortData& data) {
        data.state.alpha = std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f);
    });
}

void PortMethods::GSave(ZygPort* port)
{
    withPort(port, [](ImagePortData& data) { data.saved.push_back(data.state); });
}

// Nothing to restore leaves the state as it is.
void PortMethods::GRestore(ZygPort* port)
{
    withPort(port, [](ImagePortData& data) {
        if (data.saved.empty())
            return;
        data.state = std::move(data.saved.back());
        data.saved.pop_back();
    });
}

void PortMethods::Translate(ZygPort* port, float tx, float ty)
{
    concat(port, Matrix::translation(tx, ty));
}

void PortMethods::Scale(ZygPort* port, float sx, float sy)
{
    concat(port, {sx, 0, 0, sy, 0, 0});
}

void PortMethods::Concat(ZygPort* port, const _t_VLMMatrix* matrix)
{
    if (matrix)
        concat(port, Matrix::from(*matrix));
}

void PortMethods::Rotate(ZygPort* port, float degrees)
{
    double cosine = 1, sine = 0;
    turn(degrees, cosine, sine);
    concat(port, {cosine, sine, -sine, cosine, 0, 0});
}

void PortMethods::SetLineWidth(ZygPort* port, float width)
{
    withPort(port, [&](ImagePortData& data) { data.state.stroke.width = width; });
}

// No lengths, or a count that is not positive, draws solid lines.
void PortMethods::SetLineDash(ZygPort* port, float offset, int32_t count, const float* lengths)
{
    withPort(port, [&](ImagePortData& data) {
        StrokeStyle& stroke = data.state.stroke;
        stroke.dashOffset = offset;
        if (count > 0 && lengths)
            stroke.dashes.assign(lengths, lengths + count);
        else
            stroke.dashes.clear();
    });
}

// Butt, round or square; any other value is butt.
void PortMethods::SetLineCap(ZygPort* port, int32_t cap)
{
    withPort(port, [&](ImagePortData& data) {
        data.state.stroke.cap = cap == kCapRound || cap == kCapSquare ? cap : kCapButt;
    });
}

// Miter, round or bevel; any other value is miter.
void PortMethods::SetLineJoin(ZygPort* port, int32_t join)
{
    withPort(port, [&](ImagePortData& data) {
        data.state.stroke.join = join == kJoinRound || join == kJoinBevel ? join : kJoinMiter;
    });
}

void PortMethods::SetMiterLimit(ZygPort* port, float limit)
{
    withPort(port, [&](ImagePortData& data) { data.state.stroke.miterLimit = limit; });
}

// Kept and reported; strokes are not moved onto pixel edges.
void PortMethods::SetStrokeAdjust(ZygPort* port, int32_t on)
{
    withPort(port, [&](ImagePortData& data) { data.state.stroke.adjust = on != 0; });
}

// Values the port composites pass through the function (a null function
// leaves them as they are): in linear light, or, with option 0x2000, as
// they are stored with coverage shaped by it. Only functions of one input
// and one output linearise; others are refused.
void PortMethods::SetLinearizationFunction(ZygPort* port, ZygFunction* function)
{
    const Linearization* tables = function ? linearizationOf(function) : nullptr;
    if (function && !tables)
        return;
    withPort(port, [&](ImagePortData& data) {
        data.linearizationFunction = Counted<ZygFunction>(function);
        data.linearization = tables;
    });
}

// The flag is not used.
void PortMethods::SetAlphaServer(ZygPort* port, ZygPaint* server, void*, int32_t)
{
    if (server && !gPaints.instance(server))
        return;
    withPort(port, [&](ImagePortData& data) { data.state.alphaServer = Counted<ZygPaint>(server); });
}

void PortMethods::SetBlendingMode(ZygPort* port, int32_t mode)
{
    withPort(port, [&](ImagePortData& data) { data.state.blendMode = blendModeFor(mode); });
}

// The port holds the server.
void PortMethods::SetColorServer(ZygPort* port, ZygPaint* server, void*, int32_t)
{
    if (!gPaints.instance(server))
        return;
    withPort(port, [&](ImagePortData& data) {
        data.state.paint = Counted<ZygPaint>(server);
        data.state.solid = solidColorOf(server, data.destinationProfile(), data.state.color);
    });
}

int32_t RasterPortProcedures::CurrentGStateLevel(ZygPort* port)
{
    const ImagePortData* data = stateOf(port);
    return data ? static_cast<int32_t>(std::min<size_t>(data->saved.size(), INT32_MAX)) : 0;
}

void RasterPortProcedures::GRestoreAll(ZygPort* port)
{
    withPort(port, [](ImagePortData& data) {
        if (data.saved.empty())
            return;
        data.state = std::move(data.saved.front());
        data.saved.clear();
    });
}

void RasterPortProcedures::SetXORMode(ZygPort* port, int32_t on)
{
    withPort(port, [&](ImagePortData& data) { data.state.xorMode = on != 0; });
}

void GStatePortProcedures::GetMatrix(ZygPort* port, _t_VLMMatrix* matrix)
{
    const ImagePortData* data = stateOf(port);
    if (data && matrix)
        *matrix = data->state.matrix.toVLM();
}

void GStatePortProcedures::SetMatrix(ZygPort* port, const _t_VLMMatrix* matrix)
{
    if (!matrix)
        return;
    withPort(port, [&](ImagePortData& data) { data.state.matrix = Matrix::from(*matrix); });
}

// Any of the pointers may be null. The dashes stay valid until they change.
void GStatePortProcedures::GetStrokeParams(ZygPort* port, float* width, int32_t* cap, int32_t* join,
                                           float* miterLimit, float* dashOffset, int32_t* dashCount,
                                           const float** dashes, int32_t* strokeAdjust)
{
    const ImagePortData* data = stateOf(port);
    if (!data)
        return;
    const StrokeStyle& stroke = data->state.stroke;
    if (width)
        *width = stroke.width;
    if (cap)
        *cap = stroke.cap;
    if (join)
        *join = stroke.join;
    if (miterLimit)
        *miterLimit = stroke.miterLimit;
    if (dashOffset)
        *dashOffset = stroke.dashOffset;
    if (dashCount)
        *dashCount = static_cast<int32_t>(std::min<size_t>(stroke.dashes.size(), INT32_MAX));
    if (dashes)
        *dashes = stroke.dashes.empty() ? nullptr : stroke.dashes.data();
    if (strokeAdjust)
        *strokeAdjust = stroke.adjust ? 1 : 0;
}

} // namespace zyg
