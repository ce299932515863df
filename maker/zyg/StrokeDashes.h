// Dashes as the rasteriser is given them. It makes an outline of every
// dash and gap it walks past, so a pattern finer than the pixels it lands
// on would cost time and memory in proportion to its dashes instead of to
// the pixels the path crosses. The dashes of a whole path are made once
// where walking them takes a few thousand segments (a dash or a gap) at
// most, and at most a few per device pixel of path; those of other paths
// are made for each region drawn, walking only the stretches of path
// within reach of it. Where those take more than a few segments per pixel
// of path in view, the stroke is drawn as a solid line whose coverage is
// the share of the pattern the pen covers, which is all the eye can see of
// it, and the drawing is noted as done at a limit.
#ifndef ZYG_STROKE_DASHES_H
#define ZYG_STROKE_DASHES_H

#include "Path.h"
#include "StrokeStyle.h"

#include <vector>

namespace zyg {

struct DashPlan {
    // Whether the dashes of the whole path are handed to the rasteriser;
    // otherwise the line is solid, or dashed region by region.
    bool dashed = false;
    // Whether the dashes are made for each region drawn (dashesWithin).
    bool dashedWithin = false;
    // The coverage of a solid line: 1, or 0 where only dashes of no length
    // under butt caps are left.
    double coverage = 1;
    // The coverage of a solid line standing for the dashes, where those of
    // a region take more work than allowed.
    double average = 1;
    // At most how many dash and gap segments walking the whole path takes.
    double segments = 0;
    // Whether the pattern is on where each subpath starts: a subpath of no
    // length is drawn then.
    bool startsOn = true;
};

// Dashes are used when they are finite, not negative and not all 0.
DashPlan planDashes(const StrokeStyle& style, const PathData& path, const Matrix& matrix);
// How many of a pattern's entries, ending at `ends` from its start (the
// last end its period), end past position and at or before position +
// length, the pattern repeating.
double entryEndsWithin(const std::vector<double>& ends, double position, double length);
// Whether walking `segments` dash and gap segments along `pixels` device
// pixels of path in `subpaths` pieces is within the work allowed.
bool dashWorkAllowed(double segments, double pixels, double subpaths);
// The most segments walking dashes ever takes.
double mostDashSegments();
// The pattern the dashes are drawn with, dash and gap lengths by turns
// from a dash, and its offset (from 0 to the period). Empty when no dash
// is left.
std::vector<double> drawnPattern(const StrokeStyle& style, double& offset);
// Sets the context's dashes, or the coverage of the solid line.
void applyDashes(cairo_t* context, const StrokeStyle& style, const DashPlan& plan);

} // namespace zyg

#endif // ZYG_STROKE_DASHES_H
