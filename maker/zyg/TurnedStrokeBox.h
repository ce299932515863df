// The box the rasteriser measures around a stroke under a turned pen is
// the device box of the user-space box of the stroke's outline: it grows
// twice, once each way through the pen's matrix. Under a pen turned well
// away from the axes it often reaches past the pen's reach from the path
// on every side, and then measuring the outline (which runs the whole
// stroker) cannot narrow the stroke's bounds. The outline holds at least
// every end of a drawn segment, so the box measured around those ends
// alone shows that beforehand.
#ifndef ZYG_TURNED_STROKE_BOX_H
#define ZYG_TURNED_STROKE_BOX_H

#include "Path.h"

namespace zyg {

// Whether the box the rasteriser would measure around a solid (undashed)
// stroke of path under matrix surely touches every pixel of area: true only
// when the ends of the drawn segments alone give a box that does.
bool turnedStrokeBoxCovers(const PathData& path, const Matrix& matrix, const IntRect& area);

} // namespace zyg

#endif // ZYG_TURNED_STROKE_BOX_H
