#include "Baselines.h"

#include <hb-ot.h>

namespace fontane {

namespace {

// The baseline from the BASE table, in font units.
bool baseTableBaseline(FontFace& face, hb_ot_layout_baseline_tag_t tag, bool across, double& units)
{
    hb_font_t* font = face.harfBuzz();
    if (!font)
        return false;
    hb_position_t position = 0;
    if (!hb_ot_layout_get_baseline(font, tag, across ? HB_DIRECTION_TTB : HB_DIRECTION_LTR,
                                   HB_OT_TAG_DEFAULT_SCRIPT, HB_OT_TAG_DEFAULT_LANGUAGE, &position))
        return false;
    units = position;
    return true;
}

} // namespace

bool baselinePosition(FontFace& face, WynBaseline baseline, bool across, double& ems)
{
    const FT_Face ft = face.face();
    auto fromTable = [&](hb_ot_layout_baseline_tag_t tag, double fallback) {
        double units = 0;
        return baseTableBaseline(face, tag, across, units) ? units : fallback;
    };
    auto top = [&] { return fromTable(HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_TOP_OR_RIGHT, ft->ascender); };
    auto bottom = [&] { return fromTable(HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_BOTTOM_OR_LEFT, ft->descender); };
    double units = 0;
    switch (baseline) {
    case 0:
        break;
    case kWynBaselineRoman:
        units = fromTable(HB_OT_LAYOUT_BASELINE_TAG_ROMAN, 0);
        break;
    case kWynBaselineTop:
        units = top();
        break;
    case kWynBaselineBottom:
        units = bottom();
        break;
    case kWynBaselineCenter:
        units = (top() + bottom()) / 2;
        break;
    default:
        return false;
    }
    ems = units / face.unitsPerEm();
    return true;
}

} // namespace fontane
