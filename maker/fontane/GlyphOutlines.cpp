/*
 * Answers requests for glyph outlines and vertical origins through a table of function pointers.
 * Both entry points check their arguments, settle kWynNoGlyph themselves and pass a lambda to
 * withGlyph, which opens the face at the design vector and finds the glyph. An outline then runs
 * through OutlineWalk's callbacks into the caller's sink, from the kept steps where there are any
 * and from a fresh load otherwise. The answer is 1 for success and 0 for failure.
 */
#include "GlyphOutlines.h"

#include "Fixed.h"
#include "Font.h"
#include "FontaneInterfaces.h"
#include "ZygVerticalGlyphs.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <vector>

namespace fontane {

namespace {

// Walks FreeType's outline into the sink, scaled to ems.
struct OutlineWalk {
    const _t_ZygGlyphPathSink* sink;
    float scale;
    bool contourOpen = false;

    float x(const FT_Vector* point) const { return static_cast<float>(point->x) * scale; }
    float y(const FT_Vector* point) const { return static_cast<float>(point->y) * scale; }

    // FreeType has no callback for the end of a contour, so the close is sent before the next
    // moveTo and once more after the walk. The flag keeps a close from going out before the first
    // contour.
    void close()
    {
        if (contourOpen && sink->closePath)
            sink->closePath(sink->client);
        contourOpen = false;
    }

    static OutlineWalk& of(void* user) { return *static_cast<OutlineWalk*>(user); }

    static int moveTo(const FT_Vector* to, void* user)
    {
        OutlineWalk& walk = of(user);
        walk.close();
        walk.sink->moveTo(walk.sink->client, walk.x(to), walk.y(to));
        walk.contourOpen = true;
        return 0;
    }

    static int lineTo(const FT_Vector* to, void* user)
    {
        OutlineWalk& walk = of(user);
        walk.sink->lineTo(walk.sink->client, walk.x(to), walk.y(to));
        return 0;
    }

    static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        OutlineWalk& walk = of(user);
        walk.sink->quadTo(walk.sink->client, walk.x(control), walk.y(control), walk.x(to), walk.y(to));
        return 0;
    }

    static int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
    {
        OutlineWalk& walk = of(user);
        walk.sink->curveTo(walk.sink->client, walk.x(control1), walk.y(control1), walk.x(control2),
                           walk.y(control2), walk.x(to), walk.y(to));
        return 0;
    }
};

// A design vector in the axes' own units, as FreeType takes it.
std::vector<FT_Fixed> designOf(Font& font, const float* designVector, int32_t axisCount)
{
    std::vector<FT_Fixed> design;
    // Values beyond the font's own axes are ignored: four values for a font of two axes give two.
    // A null vector or a count of zero or less gives an empty design.
    if (designVector && axisCount > 0) {
        const DesignAxes& axes = font.designAxes();
        const size_t count = std::min<size_t>(static_cast<size_t>(axisCount), axes.count());
        for (size_t i = 0; i < count; ++i)
            design.push_back(axes.toFreeType(i, toFixed(designVector[i])));
    }
    return design;
}

bool sinkComplete(const _t_ZygGlyphPathSink* sink)
{
    // closePath is not required, because close() tests it before calling; the other four are
    // called without a test.
    return sink && sink->moveTo && sink->lineTo && sink->quadTo && sink->curveTo;
}

// What use answers for the glyph of the font at the design vector (and
// the face it is read in); 0 when the font cannot be read or has no such
// glyph.
template <class Use>
int32_t withGlyph(WynFontDict* handle, const float* designVector, int32_t axisCount, int32_t glyph, Use use)
{
    // Exceptions end here as 0, so that none leaves through the function pointers the caller
    // holds.
    try {
        Font& font = *reinterpret_cast<Font*>(handle);
        FaceUse face(font, designOf(font, designVector, axisCount));
        const KeptGlyphs::Glyph* kept = face ? face->glyph(glyph) : nullptr;
        return kept ? use(*face, *kept) : 0;
    } catch (...) {
        return 0;
    }
}

int32_t glyphOutline(WynFontDict* handle, const float* designVector, int32_t axisCount, int32_t glyph,
                     const _t_ZygGlyphPathSink* sink)
{
    if (!handle || !sinkComplete(sink))
        return 0;
    // This value succeeds with nothing drawn: the sink gets no calls.
    if (glyph == kWynNoGlyph)
        return 1;
    return withGlyph(handle, designVector, axisCount, glyph, [&](FontFace& face, const KeptGlyphs::Glyph& kept) {
        if (!kept.isOutline)
            return 0;
        // The two zeros are FreeType's shift and delta, which leave the coordinates unchanged.
        static const FT_Outline_Funcs kWalk = {&OutlineWalk::moveTo, &OutlineWalk::lineTo, &OutlineWalk::conicTo,
                                               &OutlineWalk::cubicTo, 0, 0};
        // With 1000 units per em, a point at x = 500 reaches the sink as 0.5.
        OutlineWalk walk{sink, static_cast<float>(1.0 / face.unitsPerEm())};
        // Either path can fail midway, so a 0 may come after the sink has already received part of
        // the outline.
        if (kept.outlineKept) {
            if (!face.keptGlyphs().decompose(kept, kWalk, &walk))
                return 0;
        } else if (!face.loadGlyph(glyph) || FT_Outline_Decompose(&face.face()->glyph->outline, &kWalk, &walk) != 0) {
            return 0;
        }
        // No moveTo follows the last contour, so it is closed here.
        walk.close();
        return 1;
    });
}

int32_t glyphVerticalOrigin(WynFontDict* handle, const float* designVector, int32_t axisCount, int32_t glyph,
                            float* x, float* y)
{
    if (!handle || !x || !y)
        return 0;
    *x = *y = 0;
    // Both outputs are already zero, so this value gets the origin (0, 0); a glyph that is not
    // found leaves them zero too, but returns 0.
    if (glyph == kWynNoGlyph)
        return 1;
    return withGlyph(handle, designVector, axisCount, glyph, [&](FontFace& face, const KeptGlyphs::Glyph& kept) {
        double originX = 0, originY = 0;
        face.verticalOrigin(kept.metrics, originX, originY);
        *x = static_cast<float>(originX / face.unitsPerEm());
        *y = static_cast<float>(originY / face.unitsPerEm());
        return 1;
    });
}

ZygFontServer2 gFontServer = {{kZygFontServerVersion2, &glyphOutline}, &glyphVerticalOrigin};

} // namespace

ZygFontServer* fontServer()
{
    // Callers get the inner server member; glyphVerticalOrigin sits beside it in the enclosing
    // ZygFontServer2.
    return &gFontServer.server;
}

} // namespace fontane
