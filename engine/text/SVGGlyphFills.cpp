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
// A glyph keeps this many fills, the latest: enough for the pixel phases
// of a line whose advances fall on halves or quarters of a pixel, while a
// line whose every character falls elsewhere keeps no more than these.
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

} // namespace

SVGGlyphFills::~SVGGlyphFills()
{
    for (const Kept& kept : m_kept)
        SVGBasePathElementImpl::releaseRun(kept.run);
}

SVGGlyphFills::Kept* SVGGlyphFills::find(const SVGGenericGlyphElementImpl* glyph,
                                         const SVGMatrix& device, unsigned long options,
                                         int32_t& dx, int32_t& dy)
{
    for (Kept& kept : m_kept) {
        const SVGMatrix& was = kept.device;
        if (kept.glyph != glyph || kept.options != options || was.a != device.a
            || was.b != device.b || was.c != device.c || was.d != device.d)
            continue;
        if (wholePixelMove(was.e, device.e, dx) && wholePixelMove(was.f, device.f, dy))
            return &kept;
    }
    return nullptr;
}

void SVGGlyphFills::keep(const SVGGenericGlyphElementImpl* glyph, const SVGMatrix& device,
                         unsigned long options, SVGCachedZygRun* run)
{
    Kept* oldest = nullptr;
    int sameGlyph = 0;
    for (Kept& kept : m_kept) {
        if (kept.glyph != glyph)
            continue;
        ++sameGlyph;
        if (!oldest || kept.made < oldest->made)
            oldest = &kept;
    }
    const Kept fresh = {glyph, device, options, run, ++m_made};
    if (oldest && sameGlyph >= kFillsPerGlyph) {
        SVGBasePathElementImpl::releaseRun(oldest->run);
        *oldest = fresh;
        return;
    }
    try {
        m_kept.push_back(fresh);
    } catch (const std::bad_alloc&) {
        // Without room to keep it the next character builds it again.
        SVGBasePathElementImpl::releaseRun(run);
    }
}

void SVGGlyphFills::fill(SVGPort* port, const SVGGenericGlyphElementImpl& glyph,
                         const SVGMatrix& matrix)
{
    SVGMatrix device = SVGMatrix::identity;
    port->GetMatrix(&device);
    device.concat(matrix);
    const SVGInt16Point origin = port->getOrigin();
    device.e += origin.x;
    device.f += origin.y;
    const unsigned long options = port->getPortOptions();
    int32_t dx = 0, dy = 0;
    if (Kept* kept = find(&glyph, device, options, dx, dy)) {
        // The run keeps the origin of its port: the move is the one in
        // the shared device space.
        if (port->RunFillMoved(kept->run, dx, dy))
            return;
    }
    port->NewPath();
    glyph.appendOutline(port, matrix);
    SVGCachedZygRun* run = port->GetCurrentUnclippedFillRun(false);
    if (!run) {
        port->Fill();
        return;
    }
    if (!port->RunFill(run)) {
        SVGBasePathElementImpl::releaseRun(run);
        port->Fill();
        return;
    }
    keep(&glyph, device, options, run);
}
