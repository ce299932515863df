// Paths, clipping, the graphics state, stroke parameters, hit tests,
// bounds and coverage runs: each forwards to the current graphics-manager
// port, and does nothing (or gives the answer of a port without a surface)
// while there is none.
#include <algorithm>
#include <vector>

#include "CZygUtils.h"
#include "SVGCachedZygRun.h"
#include "SVGZygPort.h"
#include "ZygLocker.h"

namespace {

// Narrows to 16 bits by stopping at the nearer end of the range, where a plain cast would wrap:
// 40000 becomes 32767, not -25536.
int16_t saturated(int32_t value)
{
    return int16_t(std::clamp(value, -32768, 32767));
}

// A rectangle of this port's pixels in the pixels of the port a run was
// made in, whose origin lies (dx, dy) from this port's.
_t_VLMInt16Rect inRunPixels(const SVGInt16Rect& rect, int32_t dx, int32_t dy)
{
    // The differences are taken in 32 bits and only then narrowed. A rectangle pushed wholly past
    // the 16-bit range has both edges stop at the same value and so becomes empty.
    return {saturated(rect.left - dx), saturated(rect.top - dy), saturated(rect.right - dx),
            saturated(rect.bottom - dy)};
}

// The graphics manager's bounds, or else the empty or the full rectangle.
void copyBounds(SVGInt16Rect& out, const _t_VLMInt16Rect* bounds, bool fullWithout)
{
    // Null stands both for a port without a surface and for a null answer of the graphics manager.
    // The caller chooses its meaning: nothing to paint for shapes and runs, no limit for the clip.
    if (bounds)
        SVGZygPort::ConvertVLMInt16RectToSVGInt16Rect(&out, bounds);
    else if (fullWithout)
        out.makeFull();
    else
        out.makeEmpty();
}

} // namespace

// Shared body of the questions about a rectangle. Procedure names an entry of the raster
// interface, extra follows the rectangle in the call, and none is the answer when there is no
// surface or no rectangle, so each caller picks a value that means "no" in its own terms.
template <auto Procedure, class... Extra>
int32_t SVGZygPort::askAboutRect(SVGInt16Rect* rect, int32_t none, Extra... extra) const
{
    ZygLocker lock;
    if (!surface() || !rect)
        return none;
    _t_VLMInt16Rect area;
    ConvertSVGInt16RectToVLMInt16Rect(&area, rect);
    return (raster().*Procedure)(surface(), &area, extra...);
}

void SVGZygPort::NewPath()
{
    onSurface<&_t_ZygPortInterface::NewPath>();
}

void SVGZygPort::MoveTo(float x, float y)
{
    onSurface<&_t_ZygPortInterface::MoveTo>(x, y);
}

void SVGZygPort::LineTo(float x, float y)
{
    onSurface<&_t_ZygPortInterface::LineTo>(x, y);
}

void SVGZygPort::CurveTo(float x1, float y1, float x2, float y2, float x3, float y3)
{
    onSurface<&_t_ZygPortInterface::CurveTo>(x1, y1, x2, y2, x3, y3);
}

void SVGZygPort::ClosePath()
{
    onSurface<&_t_ZygPortInterface::ClosePath>();
}

void SVGZygPort::RectPath(float left, float top, float right, float bottom)
{
    onSurface<&_t_ZygPortInterface::Rect>(left, top, right, bottom);
}

void SVGZygPort::Clip()
{
    onSurfaceNotingFailure<&_t_ZygPortInterface::Clip>();
}

void SVGZygPort::EOClip()
{
    onSurfaceNotingFailure<&_t_ZygPortInterface::EOClip>();
}

void SVGZygPort::RunClip(const void* run)
{
    // The run is used as it stands, without the shift between origins that RunFillMoved makes, so
    // it must already be in the pixels of this port.
    ZygLocker lock;
    if (surface())
        raster().RunClip(surface(), static_cast<const ZygRun*>(run));
}

void SVGZygPort::RectClip(short left, short top, short right, short bottom)
{
    // Drops the path under construction, which would otherwise become part of the clip. A caller
    // cannot carry a path across this call.
    NewPath();
    RectPath(left, top, right, bottom);
    Clip();
}

void SVGZygPort::GSave()
{
    onSurface<&_t_ZygPortInterface::GSave>();
}

void SVGZygPort::GRestore()
{
    // Cleared on each restore, even when there is no surface to restore.
    m_maskAwaitsGroup = false;
    onSurface<&_t_ZygPortInterface::GRestore>();
}

long SVGZygPort::CurrentGStateLevel() const
{
    ZygLocker lock;
    return surface() ? raster().CurrentGStateLevel(surface()) : 0;
}

void SVGZygPort::Translate(float tx, float ty)
{
    onSurface<&_t_ZygPortInterface::Translate>(tx, ty);
}

void SVGZygPort::Scale(float sx, float sy)
{
    onSurface<&_t_ZygPortInterface::Scale>(sx, sy);
}

void SVGZygPort::Concat(const SVGMatrix* matrix)
{
    if (!matrix)
        return;
    _t_VLMMatrix converted;
    SVGMatrixToVLMMatrix(&converted, matrix);
    onSurface<&_t_ZygPortInterface::Concat>(static_cast<const _t_VLMMatrix*>(&converted));
}

void SVGZygPort::Rotate(float degrees)
{
    onSurface<&_t_ZygPortInterface::Rotate>(degrees);
}

void SVGZygPort::GetMatrix(SVGMatrix* out)
{
    ZygLocker lock;
    // Without a surface the caller's matrix keeps its old contents, so it should hold a usable
    // value beforehand.
    if (!surface() || !out)
        return;
    _t_VLMMatrix matrix = {};
    gstate().GetMatrix(surface(), &matrix);
    VLMMatrixToSVGMatrix(out, &matrix);
}

void SVGZygPort::SetMatrix(const SVGMatrix* matrix)
{
    ZygLocker lock;
    // The conversion turns a null matrix into the identity. Without this test, null would reset
    // the transform instead of leaving it alone.
    if (!surface() || !matrix)
        return;
    _t_VLMMatrix converted;
    SVGMatrixToVLMMatrix(&converted, matrix);
    gstate().SetMatrix(surface(), &converted);
}

void SVGZygPort::SetLineWidth(float width)
{
    onSurface<&_t_ZygPortInterface::SetLineWidth>(width * m_penScale);
}

void SVGZygPort::SetLineDash(float offset, unsigned long count, const float* lengths)
{
    // Capped before the cast, so that a huge count cannot turn negative.
    const int32_t dashes = int32_t(std::min<unsigned long>(count, INT32_MAX));
    // With nothing to scale, or no array to copy from, the caller's arguments go through
    // unchanged.
    if (m_penScale == 1.0f || !lengths) {
        onSurface<&_t_ZygPortInterface::SetLineDash>(offset, dashes, lengths);
        return;
    }
    // The caller's array is const, so a copy is scaled; it lasts only until this method returns.
    std::vector<float> scaled(lengths, lengths + dashes);
    for (float& length : scaled)
        length *= m_penScale;
    onSurface<&_t_ZygPortInterface::SetLineDash>(offset * m_penScale, dashes,
                                                 static_cast<const float*>(scaled.data()));
}

// Answers the setting that was in force before the call, so a caller can put it back later.
// Without a surface the answer is true.
bool SVGZygPort::SetStrokeAdjust(bool on)
{
    ZygLocker lock;
    if (!surface())
        return true;
    float width = 0;
    int32_t cap = 0;
    int32_t join = 0;
    float miterLimit = 0;
    float dashOffset = 0;
    int32_t dashCount = 0;
    const float* dashes = nullptr;
    int32_t adjust = 0;
    // Must come before the change below, or the old setting would be lost. The parameters are
    // handed out together; only adjust is used here.
    gstate().GetStrokeParams(surface(), &width, &cap, &join, &miterLimit, &dashOffset, &dashCount,
                             &dashes, &adjust);
    methods().SetStrokeAdjust(surface(), on ? 1 : 0);
    return adjust != 0;
}

void SVGZygPort::SetLineCap(long cap)
{
    onSurface<&_t_ZygPortInterface::SetLineCap>(int32_t(cap));
}

void SVGZygPort::SetLineJoin(long join)
{
    // Remembered ahead of the surface test, so the port knows the join even when no graphics state
    // has received it.
    m_lineJoin = join;
    ZygLocker lock;
    if (surface())
        methods().SetLineJoin(surface(), int32_t(join));
}

void SVGZygPort::SetMiterLimit(float limit)
{
    onSurface<&_t_ZygPortInterface::SetMiterLimit>(limit);
}

void SVGZygPort::InitClip()
{
    ZygLocker lock;
    if (surface())
        raster().InitClip(surface());
}

bool SVGZygPort::InFill(SVGInt16Rect* rect)
{
    return askAboutRect<&_t_ZygRasterPortInterface::InFill>(rect, 0) != 0;
}

bool SVGZygPort::InEOFill(SVGInt16Rect* rect)
{
    return askAboutRect<&_t_ZygRasterPortInterface::InEOFill>(rect, 0) != 0;
}

bool SVGZygPort::InStroke(SVGInt16Rect* rect)
{
    return askAboutRect<&_t_ZygRasterPortInterface::InStroke>(rect, 0) != 0;
}

bool SVGZygPort::InShow(SVGInt16Rect* rect, const _t_ZygFixedTextRecord* text, long mode)
{
    return askAboutRect<&_t_ZygRasterPortInterface::InShow>(rect, 0, text, int32_t(mode)) != 0;
}

bool SVGZygPort::InRun(SVGCachedZygRun* run, SVGInt16Rect* rect)
{
    ZygLocker lock;
    if (!surface() || !run || !rect)
        return false;
    // Moves the rectangle rather than the run, which spares a translated copy. For a run made at
    // origin x 0 and a port at x 10, the difference is -10, so x 40 here is looked up at x 50 in
    // the run.
    const _t_VLMInt16Rect area =
        inRunPixels(*rect, run->getOrigin().x - m_origin.x, run->getOrigin().y - m_origin.y);
    return raster().InCache(surface(), &area, run->getRun()) != 0;
}

int SVGZygPort::ClipClassDev(SVGInt16Rect* rect)
{
    // Class 2 means wholly outside the clip, so without a surface everything counts as clipped
    // away.
    return askAboutRect<&_t_ZygRasterPortInterface::ClipClassDev>(rect, 2);
}

void SVGZygPort::CurrentFillBounds(SVGInt16Rect& out, bool evenOdd)
{
    // The bounds come back as a pointer from the graphics manager, so the lock is held until they
    // have been copied out.
    ZygLocker lock;
    copyBounds(out,
               surface() ? raster().CurrentFillRunBounds(surface(), evenOdd ? 1 : 0, 1) : nullptr,
               false);
    // A shape culled by its bounds is never painted: a path that is not
    // finite is told of here.
    noteHeldError();
}

void SVGZygPort::CurrentStrokeBounds(SVGInt16Rect& out)
{
    ZygLocker lock;
    copyBounds(out, surface() ? raster().CurrentStrokeRunBounds(surface(), 1) : nullptr, false);
    noteHeldError();
}

void SVGZygPort::CurrentClipBounds(SVGInt16Rect& out)
{
    ZygLocker lock;
    // Null here means that no clip is set, hence the full rectangle rather than the empty one.
    copyBounds(out, surface() ? raster().CurrentClipRunBounds(surface()) : nullptr, true);
}

// Needs no surface. The bounds are in the pixels of the port the run was made in and are not
// shifted to this port's origin; a null run gives the empty rectangle.
void SVGZygPort::GetRunBounds(SVGCachedZygRun* run, SVGInt16Rect* out)
{
    if (!out)
        return;
    ZygLocker lock;
    copyBounds(*out, run ? CZygUtils::GetRunBounds(run->getRun()) : nullptr, false);
}

SVGCachedZygRun* SVGZygPort::currentRun(bool stroke, bool evenOdd, bool clipped)
{
    ZygLocker lock;
    if (!surface())
        return nullptr;
    const int32_t clip = clipped ? 1 : 0;
    const ZygRun* run = stroke ? raster().CurrentStrokeRun(surface(), clip)
                               : raster().CurrentFillRun(surface(), evenOdd ? 1 : 0, clip);
    // The caller owns the new object, which starts out locked once. The origin is stored with it
    // so that InRun and RunFillMoved can place the run in a port with another origin.
    return run ? new SVGCachedZygRun(run, m_origin) : nullptr;
}

SVGCachedZygRun* SVGZygPort::GetCurrentZygRun(bool stroke, bool evenOdd)
{
    return currentRun(stroke, evenOdd, true);
}

SVGCachedZygRun* SVGZygPort::GetCurrentUnclippedRun(bool stroke, bool evenOdd)
{
    return currentRun(stroke, evenOdd, false);
}

bool SVGZygPort::RunFill(SVGCachedZygRun* run)
{
    return RunFillMoved(run, 0, 0);
}

// False means there was no run or it could not be moved. A failure of the fill itself is not
// returned but handed to noteAnswer, and a port without a surface answers true even for a null
// run.
bool SVGZygPort::RunFillMoved(SVGCachedZygRun* run, int32_t byX, int32_t byY)
{
    ZygLocker lock;
    if (!surface())
        return true;
    if (!run)
        return false;
    // A run made at origin (0, 0) and filled in a port at (10, 5) moves by (-10, -5), so its pixel
    // (10, 10) lands on (0, 5).
    const int32_t dx = run->getOrigin().x - m_origin.x + byX;
    const int32_t dy = run->getOrigin().y - m_origin.y + byY;
    if (dx == 0 && dy == 0) {
        noteAnswer(raster().RunFill(surface(), run->getRun()));
        return true;
    }
    // The cached run stays as it was for later draws; the translated one belongs to this method
    // and is released once the fill is done.
    const ZygRun* moved = CZygUtils::TranslateRun(run->getRun(), dx, dy, true);
    if (!moved)
        return false;
    noteAnswer(raster().RunFill(surface(), moved));
    CZygUtils::ReleaseRun(moved);
    return true;
}

// Null when no clip is set or there is no surface. Otherwise the caller gives the run back through
// ReleaseClipRun; it carries no origin.
const void* SVGZygPort::GetCopyOfCurrentClipRun()
{
    ZygLocker lock;
    return surface() ? raster().CurrentClipRun(surface()) : nullptr;
}

void SVGZygPort::ReleaseClipRun(const void* run)
{
    ZygLocker lock;
    if (run)
        CZygUtils::ReleaseRun(static_cast<const ZygRun*>(run));
}

bool SVGZygPort::GetUnionClipRuns(const void* a, const void* b, const void*& result)
{
    // Cleared first, so that a false answer never leaves an old pointer with the caller.
    result = nullptr;
    if (!a || !b)
        return false;
    ZygLocker lock;
    // The union is a third run, to be released apart from a and b, which remain the caller's. The
    // true below says only that both were given; the pointer is passed on untested.
    result = CZygUtils::UnionRuns(static_cast<const ZygRun*>(a), static_cast<const ZygRun*>(b));
    return true;
}

void SVGZygPort::SetXORMode(bool on)
{
    ZygLocker lock;
    if (surface())
        raster().SetXORMode(surface(), on ? 1 : 0);
}
