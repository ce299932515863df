/*
 * Builds one device-space path from a chain of text records. Each record, floating or fixed point,
 * is reduced to a GlyphRun, and addRun asks the record's font server for the outline of each glyph
 * in turn. The server answers through callbacks into a GlyphSink, which maps the points and
 * appends them to the shared path. A mark taken before each glyph lets an outline outside the
 * wanted box be dropped again. Runs only borrow the pointers they hold, so each is used up before
 * the next is made.
 */
#include "GlyphPaths.h"

#include "ZygVerticalGlyphs.h"

#include <algorithm>

namespace zyg {

namespace {

// Receives one glyph's outline and adds it to the path, mapped by the
// glyph's matrix. Quadratic pieces become cubic ones.
struct GlyphSink {
    // The path is shared by all glyphs, but the matrix belongs to one, so addRun makes a new sink
    // for each glyph.
    PathData& path;
    Matrix matrix;

    static GlyphSink& of(void* client) { return *static_cast<GlyphSink*>(client); }
    Point at(float x, float y) const { return matrix.apply({x, y}); }

    static void moveTo(void* client, float x, float y)
    {
        GlyphSink& sink = of(client);
        sink.path.moveTo(sink.at(x, y));
    }
    static void lineTo(void* client, float x, float y)
    {
        GlyphSink& sink = of(client);
        sink.path.lineTo(sink.at(x, y));
    }
    static void quadTo(void* client, float x1, float y1, float x, float y)
    {
        GlyphSink& sink = of(client);
        const Point end = sink.at(x, y);
        // The cubic's controls are worked out from the current point; without one, only the end is
        // passed on.
        if (!sink.path.hasCurrentPoint()) {
            sink.path.lineTo(end);
            return;
        }
        const Point start = sink.path.currentPoint(), control = sink.at(x1, y1);
        // Each cubic control lies two thirds of the way from an end to the quadratic's control:
        // along one axis, start 0, control 3 and end 6 give 2 and 4. The path's current point is
        // already mapped, so control and end are mapped before they are combined with it.
        const Point c1{start.x + 2.0 / 3 * (control.x - start.x), start.y + 2.0 / 3 * (control.y - start.y)};
        const Point c2{end.x + 2.0 / 3 * (control.x - end.x), end.y + 2.0 / 3 * (control.y - end.y)};
        sink.path.curveTo(c1, c2, end);
    }
    static void curveTo(void* client, float x1, float y1, float x2, float y2, float x, float y)
    {
        GlyphSink& sink = of(client);
        sink.path.curveTo(sink.at(x1, y1), sink.at(x2, y2), sink.at(x, y));
    }
    static void closePath(void* client) { of(client).path.closePath(); }
};

// One record, whatever its number format.
struct GlyphRun {
    WynFontDict* font;
    ZygFontServer* server;
    // The record's matrix as it maps a glyph's ems (y up) to user space.
    double a, b, c, d;
    // For fixed-point records this points into a buffer that is refilled for the next record.
    const float* design;
    int32_t axes;
    int32_t glyphs;
    // The glyphs are set by their vertical origin.
    bool verticalGlyphs;
};

// Adds the outline of each glyph of the run, placed at its position.
template <class Position, class ToUser>
void addRun(PathData& path, const GlyphRun& run, const Position* positions, ToUser toUser, const Matrix& matrix,
            const Box* within)
{
    const int32_t version = run.server ? run.server->version : 0;
    // The order matters: glyphOutline is read only once the version is known to match. A run that
    // fails here adds nothing, and the caller goes on to the next record.
    if ((version != kZygFontServerVersion && version != kZygFontServerVersion2) || !run.server->glyphOutline ||
        !positions)
        return;
    // Only the second version's structure has glyphVerticalOrigin, so with the first the vertical
    // flag has no effect and glyphs keep their ordinary origin.
    const auto* second = version == kZygFontServerVersion2 ? reinterpret_cast<const ZygFontServer2*>(run.server) : nullptr;
    const bool byVerticalOrigin = run.verticalGlyphs && second && second->glyphVerticalOrigin;
    for (int32_t i = 0; i < run.glyphs; ++i) {
        const Point origin = {toUser(positions[i].x), toUser(positions[i].y)};
        // c and d are negated because ems run y up: with a = d = 10 and b = c = 0 at (0, 50), the
        // em point (0, 1) lands at (0, 40).
        Matrix glyph{run.a, run.b, -run.c, -run.d, origin.x, origin.y};
        if (byVerticalOrigin) {
            float x = 0, y = 0;
            second->glyphVerticalOrigin(run.font, run.design, run.axes, positions[i].glyphID, &x, &y);
            // The shift is in ems, so it comes before the glyph's matrix: the vertical origin
            // moves to (0, 0) and from there to the position. If the server leaves x and y unset,
            // the zeros shift nothing.
            glyph = Matrix::translation(-double(x), -double(y)).then(glyph);
        }
        GlyphSink sink{path, glyph.then(matrix)};
        const _t_ZygGlyphPathSink callbacks = {&sink,          &GlyphSink::moveTo,  &GlyphSink::lineTo,
                                               &GlyphSink::quadTo, &GlyphSink::curveTo, &GlyphSink::closePath};
        const PathData::Mark before = path.mark();
        run.server->glyphOutline(run.font, run.design, run.axes, positions[i].glyphID, &callbacks);
        // The extent is known only once the outline has been added, hence the test afterwards. It
        // compares bounds, so a glyph whose bounds merely touch the box is kept.
        if (within && !path.pointsSince(before).meets(*within))
            path.dropSince(before);
    }
}

int32_t glyphCount(int32_t positionBytes)
{
    // The division drops an incomplete position at the end, and a negative byte count gives no
    // glyphs.
    return positionBytes > 0 ? positionBytes / int32_t(sizeof(_t_ZygFloatTextPosition)) : 0;
}

// More design axes than any font has are not read.
constexpr int32_t kMaxAxes = 16;

double fromFixed(int32_t value)
{
    // 98304 gives 1.5; a double holds each such quotient exactly.
    return value / 65536.0;
}

} // namespace

Ref<PathData> glyphPath(const _t_ZygFloatTextRecord* records, const Matrix& matrix, const Box* within)
{
    Ref<PathData> path(new PathData());
    for (const _t_ZygFloatTextRecord* r = records; r; r = r->next) {
        const GlyphRun run = {r->font,         r->fontServer,        r->a,
                              r->b,            r->c,                 r->d,
                              r->designVector, r->designAxisCount,   glyphCount(r->positionBytes),
                              (r->flags & kZygTextVerticalGlyphs) != 0};
        // Floating records need no conversion buffer: their design vector is handed on as it
        // stands.
        addRun(*path, run, r->positions, [](float v) { return double(v); }, matrix, within);
    }
    return path;
}

Ref<PathData> glyphPath(const _t_ZygFixedTextRecord* records, const Matrix& matrix)
{
    Ref<PathData> path(new PathData());
    BinderVector<float> design;
    for (const _t_ZygFixedTextRecord* r = records; r; r = r->next) {
        // A null vector or a count of zero or less gives no axes, so the loop below never reads
        // through null; a count of 20 is cut to 16.
        const int32_t axes = r->designVector && r->designAxisCount > 0 ? std::min(r->designAxisCount, kMaxAxes) : 0;
        design.resize(size_t(axes));
        for (int32_t i = 0; i < axes; ++i)
            design[size_t(i)] = float(fromFixed(r->designVector[i]));
        const GlyphRun run = {r->font,         r->fontServer,        fromFixed(r->a),
                              fromFixed(r->b), fromFixed(r->c),      fromFixed(r->d),
                              design.data(),   axes,                 glyphCount(r->positionBytes),
                              (r->flags & kZygTextVerticalGlyphs) != 0};
        // Positions are in 16.16 like the matrix, so fromFixed serves for both. With no box given,
        // no glyph is dropped.
        addRun(*path, run, r->positions, fromFixed, matrix, nullptr);
    }
    return path;
}

} // namespace zyg
