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

#include "Path.h"
#include "StrokeStyle.h"

namespace zyg {

// The dashes of the style's pattern along path (device coordinates; the
// pattern and the pen's space mapped to device space by matrix,
// invertible) as a path in device coordinates. The pattern must be one
// planDashes hands to the rasteriser; throws std::bad_alloc without memory.
// With a view (a device box), only the dashes where the path reaches it
// are made: the stretches of path beyond it only move the pattern on by
// their length, and a dash that leaves the view ends there, to go on as a
// subpath of its own where the path comes back. Those in view lie where
// the whole path's dashes lie, whatever the view, so that regions drawn
// apart meet without a seam.
Ref<PathData> dashedPath(const PathData& path, const StrokeStyle& style, const Matrix& matrix,
                         const Box* view = nullptr);
// The dashes within view, for drawing a region, where walking them takes
// no more work than dashWorkAllowed allows, which is counted first, a
// stretch of path at a time; null otherwise. Where asked, `walked` tells
// how many dash and gap segments the walk takes, as far as they were
// counted (past mostDashSegments the count stops).
Ref<PathData> dashedPathWithin(const PathData& path, const StrokeStyle& style, const Matrix& matrix, const Box& view,
                               double* walked = nullptr);

} // namespace zyg

#endif // ZYG_DASHED_PATH_H
