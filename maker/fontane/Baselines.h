// Where a font's baselines lie, in ems with y up from the alphabetic
// origin: from its BASE table when it has one, else from its ascender
// (top), descender (bottom) and their middle (centre).
#ifndef FONTANE_BASELINES_H
#define FONTANE_BASELINES_H

#include "FontFace.h"
#include "FontaneInterfaces.h"

namespace fontane {

// Baseline 0 is the glyphs' origin. False for an unknown baseline.
// across: the baseline of vertical text, which runs along y.
bool baselinePosition(FontFace& face, WynBaseline baseline, bool across, double& ems);

} // namespace fontane

#endif // FONTANE_BASELINES_H
