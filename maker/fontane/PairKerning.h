// Kerning of a pair of glyphs, in font units along the line: from the
// 'kern' table when the font has one, else from the pair adjustments of
// its OpenType layout (through HarfBuzz).
#ifndef FONTANE_PAIR_KERNING_H
#define FONTANE_PAIR_KERNING_H

#include "FontFace.h"

namespace fontane {

// Whether the face kerns at all.
bool hasPairKerning(FontFace& face);
// The change of the distance between the two glyphs' origins (negative
// brings them closer); 0 when the pair does not kern.
double pairKerning(FontFace& face, FT_UInt first, FT_UInt second);

} // namespace fontane

#endif // FONTANE_PAIR_KERNING_H
