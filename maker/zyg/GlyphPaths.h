// Text as a path: the outlines of the glyphs of a chain of text records,
// read from each record's font server and placed in device coordinates.
// A point (u, v) of a glyph, in ems with y up, lies at
// (x + a*u - c*v, y + b*u - d*v) of user space, which the port's matrix
// then maps to the device.
#ifndef ZYG_GLYPH_PATHS_H
#define ZYG_GLYPH_PATHS_H

#include "Path.h"

namespace zyg {

// Records without a font server (or with one of another version), and
// glyphs it has no outline for, add nothing. Where `within` is given, a
// glyph whose points all lie outside it (device space) is left out: a
// line of a million characters reaching far beyond the pixels drawn
// holds only the outlines of those that can show.
Ref<PathData> glyphPath(const _t_ZygFloatTextRecord* records, const Matrix& matrix, const Box* within = nullptr);
// The same from records in 16.16 fixed point.
Ref<PathData> glyphPath(const _t_ZygFixedTextRecord* records, const Matrix& matrix);

} // namespace zyg

#endif // ZYG_GLYPH_PATHS_H
