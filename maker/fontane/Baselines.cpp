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

// A baseline's position in font units: along y from the alphabetic origin
// for horizontal text; along x from the middle of the em box for vertical
// text (across). Without a BASE table, horizontal baselines lie at the
// ascender (top), the descender (bottom) and between them (centre), and a
// vertical line takes them from glyphs turned across it, centred on it.
struct BaselineTable {
    FontFace& face;
    bool across;

    double position(WynBaseline baseline) const
    {
        if (baseline == kWynBaselineCenter)
            return (position(kWynBaselineTop) + position(kWynBaselineBottom)) / 2;
        const hb_ot_layout_baseline_tag_t tag = tagOf(baseline);
        double units = 0;
        if (across && baseTableBaseline(face, tag, true, units))
            return units - face.unitsPerEm() / 2;
        if (across) {
            const BaselineTable horizontal{face, false};
            return horizontal.position(baseline) - horizontal.position(kWynBaselineCenter);
        }
        if (baseTableBaseline(face, tag, false, units))
            return units;
        switch (baseline) {
        case kWynBaselineTop:
            return face.face()->ascender;
        case kWynBaselineBottom:
            return face.face()->descender;
        default:
            return 0;
        }
    }

    static hb_ot_layout_baseline_tag_t tagOf(WynBaseline baseline)
    {
        switch (baseline) {
        case kWynBaselineTop:
            return HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_TOP_OR_RIGHT;
        case kWynBaselineBottom:
            return HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_BOTTOM_OR_LEFT;
        default:
            return HB_OT_LAYOUT_BASELINE_TAG_ROMAN;
        }
    }
};

} // namespace

bool baselinePosition(FontFace& face, WynBaseline baseline, bool across, double& ems)
{
    switch (baseline) {
    case 0:
        ems = 0;
        return true;
    case kWynBaselineRoman:
    case kWynBaselineTop:
    case kWynBaselineBottom:
    case kWynBaselineCenter:
        ems = BaselineTable{face, across}.position(baseline) / face.unitsPerEm();
        return true;
    default:
        return false;
    }
}

} // namespace fontane
