// The box a solid (undashed) stroke reaches, worked out from the path
// instead of by running the rasteriser's stroker to measure its outline.
//
// Under a pen that keeps the axes, the outline the stroker makes is
// followed part by part, on the stroker's 24.8 fixed-point grid and
// rounded as it rounds: a line's band between the pen's sides at its
// ends; the pen's sides at a curve's ends and, between them, the curve's
// extent grown by the pen as far as its normals point along each axis; the
// tips of miters (and of round joins that turn so little that the stroker
// may draw them as miters), the pen's arcs at other round joins and round
// caps, the corners of square caps. The box, mapped to the pen's space
// and back as the rasteriser reports its measure, holds every pixel the
// measure touches: the stroker leaves out points of its outline that lie
// within its tolerance of their neighbours' line, never adds any. It
// touches the same pixels but where an edge of the outline lies within the
// tolerance or the grid's rounding of a pixel's border, and at the ends of
// curves that turn much, where it may reach as far as the pen.
#ifndef ZYG_SOLID_STROKE_BOX_H
#define ZYG_SOLID_STROKE_BOX_H

#include "Path.h"
#include "StrokeStyle.h"

namespace zyg {

// Sets box to the device box a solid stroke of path reaches under matrix
// (no points when nothing is drawn); false, leaving box alone, when the
// matrix turns or slants the pen, or the pen is so thin or the stroke so
// odd that only the stroker can tell.
bool solidStrokeBox(const PathData& path, const StrokeStyle& style, const Matrix& matrix, Box& box);

} // namespace zyg

#endif // ZYG_SOLID_STROKE_BOX_H
