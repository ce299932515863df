#include "SVGGlyphFills.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "SVGBasePathElementImpl.h"
#include "SVGCachedZygRun.h"
#include "SVGGenericGlyphElementImpl.h"
#include "SVGPathType.h"
#include "SVGPort.h"

namespace {

// A move by less than this of a pixel changes no coverage byte that shows.
constexpr double kWholePixelSlack = 1.0 / 256;
// A glyph keeps this many fills and as many strokes, the latest: enough
// for the pixel phases of a line whose advances fall on halves or quarters
// of a pixel, while a line whose every character falls elsewhere keeps no
// more than these.
constexpr int kFillsPerGlyph = 4;
// Moves farther than this are not whole-pixel moves of one drawing.
constexpr double kFarthestMove = double(1 << 24);
// A glyph of at least this many segments costs enough to draw that its
// places are rounded to a few phases of a pixel, each drawn once and
// then moved by whole pixels: a line whose every character falls at a new
// phase would otherwise draw every character afresh.
constexpr unsigned int kSegmentsOfCostlyGlyph = 1024;
// How far a rounded place may move a glyph's edge, in pixels: phases a
// sixteenth of a pixel apart move an edge by at most a 32nd, which
// changes a pixel it crosses by at most 8 of 255, less than flattening
// its curves to a tenth of a pixel may. A glyph smaller than a pixel
// changes a pixel by its size times the move, so its phases lie farther
// apart, and one far under a pixel takes one drawing for every place.
constexpr double kPhaseStep = 1.0 / 16;
// A costly glyph keeps as many drawings as its phases along a line.
constexpr int kPhasesPerGlyph = 16;

// The move from `from` to `to` in whole pixels, where it is one.
bool wholePixelMove(double from, double to, int32_t& pixels)
{
    const double move = to - from;
    if (!std::isfinite(move) || std::fabs(move) > kFarthestMove)
        return false;
    const double whole = std::nearbyint(move);
    if (std::fabs(move - whole) > kWholePixelSlack)
        return false;
    pixels = int32_t(whole);
    return true;
}

bool sameLinearPart(const SVGMatrix& one, const SVGMatrix& other)
{
    return one.a == other.a && one.b == other.b && one.c == other.c && one.d == other.d;
}

// The step between the phases a costly glyph's place is rounded to under
// the device matrix (a power of two, a sixteenth to a whole pixel); 0
// for a glyph drawn where it lies.
double phaseStep(const SVGGenericGlyphElementImpl& glyph, const SVGMatrix& device, bool stroke)
{
    const SVGPathType* path = glyph.getPath();
    if (!path || path->getOpCount() < kSegmentsOfCostlyGlyph)
        return 0;
    const SVGGlyphMetrics& metrics = glyph.fillInBBox();
    // A pen's width is not known here: a stroked glyph keeps the finest
    // phases.
    if (stroke || metrics.empty)
        return kPhaseStep;
    const double width = metrics.xMax - metrics.xMin, height = metrics.yMax - metrics.yMin;
    const double across = std::fabs(device.a) * width + std::fabs(device.c) * height;
    const double down = std::fabs(device.b) * width + std::fabs(device.d) * height;
    const double size = std::max(across, down);
    double step = kPhaseStep;
    while (step < 1 && 2 * step * size <= kPhaseStep)
        step *= 2;
    return step;
}

} // namespace

SVGGlyphFills::~SVGGlyphFills()
{
    for (const Kept& kept : m_kept)
        SVGBasePathElementImpl::releaseRun(kept.run);
}

SVGGlyphFills::Kept* SVGGlyphFills::find(const Kept& wanted, int32_t& dx, int32_t& dy)
{
    for (Kept& kept : m_kept) {
        if (kept.glyph != wanted.glyph || kept.stroke != wanted.stroke
            || kept.options != wanted.options || !sameLinearPart(kept.device, wanted.device)
            || !sameLinearPart(kept.pen, wanted.pen))
            continue;
        if (wholePixelMove(kept.device.e, wanted.device.e, dx)
            && wholePixelMove(kept.device.f, wanted.device.f, dy))
            return &kept;
    }
    return nullptr;
}

void SVGGlyphFills::keep(const Kept& fresh)
{
    Kept* oldest = nullptr;
    int alike = 0;
    for (Kept& kept : m_kept) {
        if (kept.glyph != fresh.glyph || kept.stroke != fresh.stroke)
            continue;
        ++alike;
        if (!oldest || kept.made < oldest->made)
            oldest = &kept;
    }
    if (oldest && alike >= (fresh.rounded ? kPhasesPerGlyph : kFillsPerGlyph)) {
        SVGBasePathElementImpl::releaseRun(oldest->run);
        *oldest = fresh;
        return;
    }
    try {
        m_kept.push_back(fresh);
    } catch (const std::bad_alloc&) {
        // Without room to keep it the next character builds it again.
        SVGBasePathElementImpl::releaseRun(fresh.run);
    }
}

void SVGGlyphFills::paint(SVGPort* port, const SVGGenericGlyphElementImpl& glyph,
                          const SVGMatrix& matrix, bool stroke)
{
    Kept wanted = {&glyph, stroke, SVGMatrix::identity, SVGMatrix::identity,
                   port->getPortOptions(), nullptr, 0, false};
    port->GetMatrix(&wanted.pen);
    wanted.device = wanted.pen;
    wanted.device.concat(matrix);
    const SVGInt16Point origin = port->getOrigin();
    wanted.device.e += origin.x;
    wanted.device.f += origin.y;
    // A costly glyph is drawn at its place rounded to the nearest phase:
    // the move in device space, taken back through the port's matrix.
    SVGMatrix placed = matrix;
    const double step = phaseStep(glyph, wanted.device, stroke);
    const SVGMatrix& pen = wanted.pen;
    const double determinant = double(pen.a) * pen.d - double(pen.b) * pen.c;
    if (step > 0 && determinant != 0 && std::isfinite(determinant)) {
        const double dx = std::nearbyint(wanted.device.e / step) * step - wanted.device.e;
        const double dy = std::nearbyint(wanted.device.f / step) * step - wanted.device.f;
        const double ux = (pen.d * dx - pen.c * dy) / determinant;
        const double uy = (pen.a * dy - pen.b * dx) / determinant;
        if (std::isfinite(ux) && std::isfinite(uy)) {
            placed.e += float(ux);
            placed.f += float(uy);
            wanted.device.e += float(dx);
            wanted.device.f += float(dy);
            wanted.rounded = true;
        }
    }
    int32_t dx = 0, dy = 0;
    if (Kept* kept = find(wanted, dx, dy)) {
        // The run keeps the origin of its port: the move is the one in
        // the shared device space.
        if (port->RunFillMoved(kept->run, dx, dy))
            return;
    }
    const auto drawAfresh = [&] { stroke ? port->Stroke() : port->Fill(); };
    port->NewPath();
    glyph.appendOutline(port, placed);
    wanted.run = port->GetCurrentUnclippedRun(stroke, false);
    if (!wanted.run) {
        drawAfresh();
        return;
    }
    if (!port->RunFill(wanted.run)) {
        SVGBasePathElementImpl::releaseRun(wanted.run);
        drawAfresh();
        return;
    }
    wanted.made = ++m_made;
    keep(wanted);
}
