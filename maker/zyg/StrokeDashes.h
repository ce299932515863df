// Dashes as the rasteriser is given them. It makes an outline of every
// dash and gap it walks past, so a pattern finer than the pixels it lands
// on would cost time and memory in proportion to its dashes instead of to
// the pixels the path crosses. A pattern that needs more than a few
// segments per device pixel of path strokes instead as a solid line whose
// coverage is the share of the pattern the pen covers, which is all the
// eye can see of it.
#ifndef ZYG_STROKE_DASHES_H
#define ZYG_STROKE_DASHES_H

#include "Path.h"
#include "StrokeStyle.h"

#include <vector>

namespace zyg {

struct DashPlan {
    // Whether the dashes are handed to the rasteriser; otherwise the line
    // is solid.
    bool dashed = false;
    // The coverage of a solid line (1 unless it stands for dashes).
    double coverage = 1;
    // At most how many dash and gap segments the rasteriser walks.
    double segments = 0;
    // Whether the pattern is on where each subpath starts: a subpath of no
    // length is drawn then.
    bool startsOn = true;
};

// Dashes are used when they are finite, not negative and not all 0.
DashPlan planDashes(const StrokeStyle& style, const PathData& path, const Matrix& matrix);
// The pattern the dashes are drawn with, dash and gap lengths by turns
// from a dash, and its offset (from 0 to the period). Empty when no dash
// is left.
std::vector<double> drawnPattern(const StrokeStyle& style, double& offset);
// Sets the context's dashes, or the coverage of the solid line.
void applyDashes(cairo_t* context, const StrokeStyle& style, const DashPlan& plan);

} // namespace zyg

#endif // ZYG_STROKE_DASHES_H
