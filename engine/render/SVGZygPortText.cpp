// Text: runs of glyphs in font-engine fonts are shown through the
// graphics manager in its own text records; fonts made of glyph elements
// draw their runs themselves. Runs placed too far out for the graphics
// manager's coordinates are drawn from positions moved near the origin.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>

#include "SVGAbstractFont.h"
#include "SVGTextFillAndStroke.h"
#include "SVGTextRecord.h"
#include "SVGZygPort.h"
#include "ZygVerticalGlyphs.h"

namespace {

// Where the graphics manager places glyphs exactly: positions on the
// device, and positions in user space, within these.
constexpr double kMaxDevicePosition = 16383;
constexpr double kMaxUserPosition = 20000;
// A larger glyph matrix (by its determinant) scales too far.
constexpr double kMaxDeterminant = 100000000;

constexpr int32_t kFloatTextFlags = 97;
constexpr int32_t kFixedTextFlags = 33;
// The glyphs are set by their vertical origin (upright in vertical text).
constexpr int32_t kRotatedTextFlag = kZygTextVerticalGlyphs;

// Null means either that the record has no font or that its font is not one of the font engine, so
// callers that must tell the two apart test record.font first.
WynFontDict* fontEngineFontOf(const _SVGFloatTextRecord& record)
{
    return record.font ? record.font->getWynFont(nullptr, nullptr, nullptr) : nullptr;
}

// A run the graphics manager can be given: numbers everywhere.
bool drawable(const _SVGFloatTextRecord& record)
{
    // Only finite values pass, so the fixed-point and extent arithmetic further on never meets NaN
    // or infinity from a record. A run of no glyphs passes even with null strikes. The limit on
    // the count keeps glyphCount * sizeof(_SVGStrike), stored as positionBytes, within int32_t.
    const float values[] = {record.a, record.b, record.c, record.d, record.e, record.f};
    if (record.glyphCount < 0 || (record.glyphCount > 0 && !record.strikes) ||
        record.glyphCount > INT32_MAX / int32_t(sizeof(_SVGStrike)))
        return false;
    for (float value : values) {
        if (!std::isfinite(value))
            return false;
    }
    for (int32_t i = 0; i < record.glyphCount; ++i) {
        if (!std::isfinite(record.strikes[i].x) || !std::isfinite(record.strikes[i].y))
            return false;
    }
    return true;
}

// 16.16 fixed point, saturating at the ends of its range.
int32_t fixedOf(float value)
{
    // The clamp has to come before the cast, since converting a double outside the range of
    // int32_t is undefined. 1.5 gives 98304; 40000 would give 2621440000 and is held at
    // 2147483647. NaN is not caught here, so callers check drawable() first.
    return int32_t(std::clamp(std::round(double(value) * 65536.0), double(INT32_MIN),
                              double(INT32_MAX)));
}

// The point that the inverse of the matrix maps the origin to; the origin
// itself for a matrix that has no inverse.
_SVGFloatPoint originUnder(const SVGMatrix& matrix)
{
    _SVGFloatPoint origin = {0, 0};
    SVGMatrix inverse;
    if (matrix.calculateInverse(&inverse))
        inverse.applyToPoint(origin);
    return origin;
}

// The graphics manager's float record of one run, chained to nothing.
_t_ZygFloatTextRecord floatRecordOf(const _SVGFloatTextRecord& record, WynEncodingObj* encoding,
                                    ZygFontServer* server, const _SVGFloatPoint& origin)
{
    _t_ZygFloatTextRecord text = {};
    // The float record asks the font for its design vector in floats, through the third argument;
    // the fixed-point record further down asks for the fixed one through the second.
    text.font = record.font->getWynFont(&text.designAxisCount, nullptr, &text.designVector);
    text.encoding = encoding;
    text.fontServer = server;
    // The positions are borrowed, not copied: the caller's strikes must outlive the call that
    // shows the record.
    text.positions = record.strikes;
    text.positionBytes = record.glyphCount * int32_t(sizeof(_SVGStrike));
    text.a = record.a;
    text.b = record.b;
    text.c = record.c;
    text.d = record.d;
    text.field11 = record.f;
    text.field12 = record.e;
    text.flags = kFloatTextFlags | (record.rotated ? kRotatedTextFlag : 0);
    text.originX = origin.x;
    text.originY = origin.y;
    return text;
}

// Where the glyphs of the records lie in user space and whether the
// fraction of the matrix keeps all of them within the device's range.
struct GlyphExtent {
    // The box starts inside out, so that the first glyph sets all four sides. With no glyphs it
    // stays that way, and both deviceSafe and userSafe() then answer true.
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    bool deviceSafe = true;

    void add(const _t_ZygFloatTextRecord& text, const SVGMatrix& fraction)
    {
        const int32_t count = text.positionBytes / int32_t(sizeof(_SVGStrike));
        for (int32_t i = 0; i < count; ++i) {
            const _SVGStrike& strike = text.positions[i];
            minX = std::min(minX, double(strike.x));
            maxX = std::max(maxX, double(strike.x));
            minY = std::min(minY, double(strike.y));
            maxY = std::max(maxY, double(strike.y));
            _SVGFloatPoint device = {strike.x, strike.y};
            fraction.applyToPoint(device);
            // Written as a negated <= so that a NaN out of the matrix counts as unsafe; a plain >
            // would let it through.
            if (!(std::fabs(device.x) <= kMaxDevicePosition) ||
                !(std::fabs(device.y) <= kMaxDevicePosition))
                deviceSafe = false;
        }
    }

    bool userSafe() const
    {
        return minX >= -kMaxUserPosition && maxX <= kMaxUserPosition &&
               minY >= -kMaxUserPosition && maxY <= kMaxUserPosition;
    }
};

} // namespace

// A null policy means that the text becomes the clip; otherwise the policy decides on fill and
// stroke. Font-engine runs are gathered into one chain of float records and shown in a single
// call, unless the matrix or the positions are out of range, in which case ShowFallback draws from
// positions moved near the origin.
void SVGZygPort::Show(const _SVGFloatTextRecord* record, const CTextParentTree& tree,
                      const SVGTextFillAndStroke* policy)
{
    if (!record || !surface())
        return;
    // Showing clips one after another would intersect them, while a text clip is the union of its
    // runs. So one font outside the font engine anywhere in the chain sends all of it to
    // clipToEachRecord. That calls back with single records, whose next is null, so the recursion
    // ends there.
    if (!policy && record->next) {
        for (const _SVGFloatTextRecord* r = record; r; r = r->next) {
            if (r->font && !fontEngineFontOf(*r)) {
                clipToEachRecord(record, tree);
                return;
            }
        }
    }
    if (record->font && !fontEngineFontOf(*record)) {
        record->font->render(this, record, tree, policy);
        return;
    }

    SVGMatrix fraction = SVGMatrix::identity;
    GetMatrix(&fraction);
    // Only the part of the translation within a pixel is kept: 100.3 leaves 0.3 and 100.7 leaves
    // -0.3. The origin found from it is the user-space point that this reduced matrix puts at
    // device (0, 0).
    fraction.e -= std::nearbyint(fraction.e);
    fraction.f -= std::nearbyint(fraction.f);
    const _SVGFloatPoint origin = originUnder(fraction);

    int32_t count = 0;
    for (const _SVGFloatTextRecord* r = record; r; r = r->next)
        ++count;
    // The array has its full size from the start and never moves, so the records can point at one
    // another through next. It must live until the last ShowFloat.
    std::unique_ptr<_t_ZygFloatTextRecord[]> texts(new (std::nothrow)
                                                       _t_ZygFloatTextRecord[size_t(count)]);
    if (!texts) {
        noteDrawingFailure();
        return;
    }
    WynEncodingObj* encoding = getNativeUnicodeEncoding();
    ZygFontServer* server = WynGetZygFontServer();
    // Runs in no font-engine font, or not placed by numbers, are left out.
    int32_t made = 0;
    GlyphExtent extent;
    for (const _SVGFloatTextRecord* r = record; r; r = r->next) {
        if (!drawable(*r) || !fontEngineFontOf(*r))
            continue;
        texts[made] = floatRecordOf(*r, encoding, server, origin);
        extent.add(texts[made], fraction);
        // Linking by made rather than by the position in the source chain closes the gaps left by
        // skipped runs.
        if (made > 0)
            texts[made - 1].next = &texts[made];
        ++made;
    }
    if (made == 0)
        return;

    ZygLocker lock;
    if (!policy) {
        noteAnswer(methods().ShowFloat(surface(), &texts[0], kZygTextClip, 0));
        return;
    }
    // The determinant is taken from the first record's matrix, but the extent covers the glyphs of
    // every record made.
    const double determinant = double(texts[0].d) * texts[0].a - double(texts[0].c) * texts[0].b;
    if (std::fabs(determinant) <= kMaxDeterminant && extent.deviceSafe && extent.userSafe()) {
        fillAndStroke(&texts[0], record, tree, policy);
        return;
    }
    // The square root of the determinant is the mean glyph scale, 40 for a matrix of 40 by 40.
    // Dividing the extent by 20 makes the scale large enough that the moved positions span at most
    // 20 units each way. A lone glyph has no extent, so the matrix alone decides; if that is
    // singular, the scale is 0 and nothing is drawn.
    double scale = std::sqrt(std::fabs(determinant));
    scale = std::max({scale, (extent.maxX - extent.minX) / 20, (extent.maxY - extent.minY) / 20});
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    GSave();
    // Translate comes before Scale, so a moved position p lands at min + scale * p, which is where
    // the glyph was. The minima began as floats, so the casts back lose nothing.
    Translate(float(extent.minX), float(extent.minY));
    Scale(float(scale), float(scale));
    ShowFallback(texts[0], record, tree, policy, float(scale), float(extent.minX),
                 float(extent.minY));
    GRestore();
}

void SVGZygPort::ShowFallback(const _t_ZygFloatTextRecord& text, const _SVGFloatTextRecord* record,
                              const CTextParentTree& tree, const SVGTextFillAndStroke* policy,
                              float scale, float x0, float y0)
{
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    const int32_t count = text.positionBytes / int32_t(sizeof(_SVGStrike));
    std::unique_ptr<_SVGStrike[]> near(new (std::nothrow) _SVGStrike[size_t(std::max(count, 1))]);
    if (!near) {
        noteDrawingFailure();
        return;
    }
    // The subtraction is done in double and before the division, so the small offsets between far
    // glyphs survive. With x0 = 1000030 and scale 40, a glyph at 1000030 moves to 0 and one at
    // 1000050 to 0.5.
    const auto moved = [&](float value, float from) { return float((double(value) - from) / scale); };
    for (int32_t i = 0; i < count; ++i) {
        // The whole strike is copied first to carry over the glyph ID; only x and y change.
        near[i] = text.positions[i];
        near[i].x = moved(text.positions[i].x, x0);
        near[i].y = moved(text.positions[i].y, y0);
    }
    _t_ZygFloatTextRecord alone = text;
    alone.next = nullptr;
    alone.positions = near.get();
    // The port's matrix has already been scaled up, so the glyph matrix is scaled down by the same
    // factor: 40 becomes 1 here and 40 again on the device.
    alone.a /= scale;
    alone.b /= scale;
    alone.c /= scale;
    alone.d /= scale;
    alone.originX = moved(text.originX, x0);
    alone.originY = moved(text.originY, y0);
    // The pen keeps its width and dashes in the user space of the text.
    struct PenScale {
        // The destructor puts the old pen scale back however the function is left, so the next
        // stroke on this port does not inherit it.
        float& value;
        const float saved;
        ~PenScale() { value = saved; }
    } const restore{m_penScale, m_penScale};
    // This must be set before fillAndStroke, because the policy sets the pen in there. A width of
    // 2 at scale 40 becomes 0.05, which the port's matrix brings back to 2.
    m_penScale = restore.saved / scale;
    fillAndStroke(&alone, record, tree, policy);
}

void SVGZygPort::fillAndStroke(const _t_ZygFloatTextRecord* text,
                               const _SVGFloatTextRecord* record, const CTextParentTree& tree,
                               const SVGTextFillAndStroke* policy)
{
    // The policy must not be null here. The first record's place in the tree decides the paint for
    // the whole chain.
    const CParentLink* link = tree.elementLink(record->treeIndex);
    ZygLocker lock;
    // Fill goes before stroke so that the stroke lies on top. The surface is asked for again after
    // the policy has run, since setting a paint calls back into the port.
    if (policy->isFill(this, record, link) && policy->setFill(this, tree, record) && surface())
        noteAnswer(methods().ShowFloat(surface(), text, kZygTextFill, 0));
    if (policy->isStroke(this, record, link) && policy->setStroke(this, tree, record) && surface())
        noteAnswer(methods().ShowFloat(surface(), text, kZygTextStroke, 0));
}

void SVGZygPort::clipToEachRecord(const _SVGFloatTextRecord* record, const CTextParentTree& tree)
{
    const void* clip = nullptr;
    for (const _SVGFloatTextRecord* r = record; r; r = r->next) {
        _SVGFloatTextRecord alone = *r;
        alone.next = nullptr;
        // Each run is clipped from the same starting state and undone again, so that no run
        // narrows the next. The copy of the clip has to be taken before GRestore discards it.
        GSave();
        Show(&alone, tree, nullptr);
        const void* own = GetCopyOfCurrentClipRun();
        GRestore();
        if (!own)
            continue;
        const void* both = nullptr;
        if (!clip) {
            // The first run's copy is kept as the union so far; clip owns it from here on.
            clip = own;
        } else if (GetUnionClipRuns(clip, own, both) && both) {
            // The union is a clip run of its own, so both of its inputs are released. If it cannot
            // be made, the union so far stays and this run is left out.
            ReleaseClipRun(clip);
            ReleaseClipRun(own);
            clip = both;
        } else {
            ReleaseClipRun(own);
        }
    }
    if (clip) {
        RunClip(clip);
        ReleaseClipRun(clip);
    } else {
        // With no run to clip to, nothing may show; leaving the clip alone would let later drawing
        // through everywhere.
        ClipEverything();
    }
}

// What is measured replaces *bounds and is not joined to it. The early returns leave *bounds as
// the caller had it, as does font-engine text that is not stroked.
void SVGZygPort::UnionWithIrregularShowBounds(const _SVGFloatTextRecord* record,
                                              const CTextParentTree& tree,
                                              const SVGTextFillAndStroke* policy,
                                              SVGInt16Rect* bounds)
{
    if (!record || !policy || !bounds || !record->font)
        return;
    const bool strokes = policy->isStroke(this, record, tree.elementLink(record->treeIndex));
    if (!fontEngineFontOf(*record)) {
        SVGInt16Rect own;
        record->font->getIrregularTextBounds(this, record, tree, policy, &own);
        *bounds = own;
        return;
    }
    if (!strokes)
        return;
    // The pen has to be set before measuring, since the stroke's width decides how far the bounds
    // reach past the outlines. It is set even inside a marker, where nothing is measured.
    policy->setStroke(this, tree, record);
    if (drawingMarker() || !drawable(*record))
        return;

    const int32_t count = record->glyphCount;
    std::unique_ptr<_t_ZygFixedTextPosition[]> positions(
        new (std::nothrow) _t_ZygFixedTextPosition[size_t(std::max(count, 1))]);
    if (!positions) {
        noteDrawingFailure();
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        positions[i] = {fixedOf(record->strikes[i].x), fixedOf(record->strikes[i].y),
                        record->strikes[i].glyphID, 0};
    _t_ZygFixedTextRecord text = {};
    text.font = record->font->getWynFont(&text.designAxisCount, &text.designVector, nullptr);
    text.encoding = getNativeUnicodeEncoding();
    text.fontServer = WynGetZygFontServer();
    text.positions = positions.get();
    text.positionBytes = count * int32_t(sizeof(_t_ZygFixedTextPosition));
    text.a = fixedOf(record->a);
    text.b = fixedOf(record->b);
    text.c = fixedOf(record->c);
    text.d = fixedOf(record->d);
    text.field11 = fixedOf(record->e);
    text.field12 = fixedOf(record->f);
    text.flags = kFixedTextFlags | (record->rotated ? kRotatedTextFlag : 0);
    // A singular matrix has no area to stroke. The test is made on the rounded values, so entries
    // too small for 16.16 count as 0. Even saturated entries keep the difference within int64_t.
    if (int64_t(text.a) * text.d - int64_t(text.b) * text.c == 0)
        return;
    SVGInt16Rect probe(0, 0, 1, 1);
    // The hit answer for the one-pixel probe is ignored; the call is made for the stroke bounds it
    // leaves behind, which CurrentStrokeBounds reads next.
    InShow(&probe, &text, kZygTextStroke);
    SVGInt16Rect stroke;
    SVGInt16Rect clip;
    CurrentStrokeBounds(stroke);
    CurrentClipBounds(clip);
    stroke.intersectWith(clip);
    if (stroke.isEmpty())
        stroke.makeEmpty();
    else
        transformCurrentDeviceToOriginalDevice(stroke);
    *bounds = stroke;
}
