#include "FauxStyle.h"

#include FT_OUTLINE_H

#include <cmath>

namespace fontane {

namespace {

// The shear of an oblique face: the tangent of about 11.7 degrees, the
// slant the engine gives text it slants itself.
constexpr double kSlant = 0.2078;

// How much thicker a bold face's strokes are: a 24th of the em, as
// FreeType's own emboldening does.
FT_Pos emboldening(FT_Face face)
{
    return static_cast<FT_Pos>(std::lround(face->units_per_EM / 24.0));
}

} // namespace

void applyFauxStyle(FT_Face face, const FauxStyle& style)
{
    FT_GlyphSlot slot = face->glyph;
    if (!style.any() || slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return;
    FT_Outline& outline = slot->outline;
    const FT_Pos strength = style.embolden ? emboldening(face) : 0;
    if (style.embolden && outline.n_points > 0)
        FT_Outline_EmboldenXY(&outline, strength, strength);
    if (style.slant) {
        FT_Matrix shear = {0x10000, static_cast<FT_Fixed>(std::lround(kSlant * 0x10000)), 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }
    FT_Glyph_Metrics& metrics = slot->metrics;
    metrics.horiAdvance += strength;
    metrics.vertAdvance += strength;
    if (outline.n_points > 0) {
        FT_BBox box;
        FT_Outline_Get_CBox(&outline, &box);
        metrics.horiBearingX = box.xMin;
        metrics.horiBearingY = box.yMax;
        metrics.width = box.xMax - box.xMin;
        metrics.height = box.yMax - box.yMin;
    }
}

FT_BBox fauxBox(FT_Face face, const FauxStyle& style)
{
    FT_BBox box = face->bbox;
    if (style.embolden) {
        // Sharp corners can move out by more than the strokes thicken.
        const FT_Pos strength = 2 * emboldening(face);
        box.xMin -= strength;
        box.yMin -= strength;
        box.xMax += strength;
        box.yMax += strength;
    }
    if (style.slant) {
        // The shear moves points above the baseline right and those below
        // it left.
        const FT_Pos top = static_cast<FT_Pos>(std::ceil(kSlant * box.yMax));
        const FT_Pos bottom = static_cast<FT_Pos>(std::floor(kSlant * box.yMin));
        box.xMin += bottom < 0 ? bottom : 0;
        box.xMax += top > 0 ? top : 0;
    }
    return box;
}

} // namespace fontane
