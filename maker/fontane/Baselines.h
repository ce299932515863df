// Where a font's baselines lie, in ems: for horizontal text with y up from
// the alphabetic origin, from its BASE table when it has one, else from its
// ascender (top), descender (bottom) and their middle (centre); for
// vertical text along x from the glyphs' vertical origin (the middle of
// the em box), from the table's vertical baselines, else from the
// horizontal ones turned across the line and centred on it.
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
