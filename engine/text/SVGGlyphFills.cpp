#include "SVGGlyphFills.h"

#include <cmath>
#include <new>

#include "SVGBasePathElementImpl.h"
#include "SVGCachedZygRun.h"
#include "SVGGenericGlyphElementImpl.h"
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
    if (oldest && alike >= kFillsPerGlyph) {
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
                   port->getPortOptions(), nullptr, 0};
    port->GetMatrix(&wanted.pen);
    wanted.device = wanted.pen;
    wanted.device.concat(matrix);
    const SVGInt16Point origin = port->getOrigin();
    wanted.device.e += origin.x;
    wanted.device.f += origin.y;
    int32_t dx = 0, dy = 0;
    if (Kept* kept = find(wanted, dx, dy)) {
        // The run keeps the origin of its port: the move is the one in
        // the shared device space.
        if (port->RunFillMoved(kept->run, dx, dy))
            return;
    }
    const auto drawAfresh = [&] { stroke ? port->Stroke() : port->Fill(); };
    port->NewPath();
    glyph.appendOutline(port, matrix);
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
