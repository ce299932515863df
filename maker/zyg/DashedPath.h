// A dashed stroke as the solid stroke of a path of its own: every dash
// becomes an open subpath (the pieces of lines and curves it covers, so
// that it turns corners with the pen's joins and follows curves as they
// are), and the stroker and rasteriser draw it as they draw any stroke.
//
// Lengths are measured in the pen's space (the stroke's user space), along
// lines and along curves cut into chords; the pattern starts again with
// every subpath. A dash still on where a closed subpath ends goes on into
// the subpath's first dash, as one dash with a join at the start. A dash
// of no length (left out under butt caps beforehand) draws its caps alone,
// turned along the path where it lies: it becomes a segment far shorter
// than any pixel in that direction, so that it takes no join where it
// lands on a corner.
#ifndef ZYG_DASHED_PATH_H
#define ZYG_DASHED_PATH_H

#include "FarPaths.h"
#include "StrokeStyle.h"

namespace zyg {

// The dashes of the style's pattern along path (device coordinates; the
// pattern and the pen's space mapped to device space by matrix,
// invertible) as a path in device coordinates. The pattern must be one
// planDashes hands to the rasteriser; throws std::bad_alloc without memory.
// With a range, only the dashes it keeps are made (the pattern still runs
// along the whole path), cut where they leave it.
Ref<PathData> dashedPath(const PathData& path, const StrokeStyle& style, const Matrix& matrix,
                         const StrokeRange* range = nullptr);

} // namespace zyg

#endif // ZYG_DASHED_PATH_H
