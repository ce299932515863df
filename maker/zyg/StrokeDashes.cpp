#include "StrokeDashes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zyg {

namespace {

// Segments (a dash or a gap each) per device pixel of path, and per
// subpath, past which a pattern strokes as its average coverage.
constexpr double kSegmentsPerPixel = 8;
// And the most for a whole path, however long: the rasteriser walks every
// segment, those that land outside the port too.
constexpr double kMaxSegments = 1000000;

// The length of entry i of the pattern, which repeats an odd list twice.
double entry(const BinderVector<float>& dashes, size_t i)
{
    return dashes[i % dashes.size()];
}

size_t patternSize(const BinderVector<float>& dashes)
{
    return dashes.size() % 2 ? 2 * dashes.size() : dashes.size();
}

// The share of the pattern the pen covers along the path: gaps shorter
// than the caps' reach into them (half the width from either side) are
// closed, longer ones shrink by it.
double coveredShare(const StrokeStyle& style, double period, const Matrix& matrix)
{
    const double caps = style.cap == kCapButt ? 0.0 : style.penUnder(matrix).width;
    double uncovered = 0;
    for (size_t i = 1; i < patternSize(style.dashes); i += 2)
        uncovered += std::max(0.0, entry(style.dashes, i) - caps);
    return std::clamp(1 - uncovered / period, 0.0, 1.0);
}

bool onAtStart(const BinderVector<float>& dashes, double offset, double period)
{
    double position = std::fmod(offset, period);
    if (position < 0)
        position += period;
    double end = 0;
    for (size_t i = 0; i < patternSize(dashes); ++i) {
        const double length = entry(dashes, i);
        end += length;
        const bool on = i % 2 == 0;
        if (position < end || (on && length == 0 && position == end))
            return on;
    }
    return true;
}

} // namespace

DashPlan planDashes(const StrokeStyle& style, const PathData& path, const Matrix& matrix)
{
    DashPlan plan;
    if (style.dashes.empty())
        return plan;
    double period = 0;
    for (float length : style.dashes) {
        if (!std::isfinite(length) || length < 0)
            return plan;
        period += length;
    }
    const double entries = double(patternSize(style.dashes));
    if (style.dashes.size() % 2)
        period *= 2;
    if (!(period > 0) || !std::isfinite(period))
        return plan;
    const double offset = std::isfinite(style.dashOffset) ? style.dashOffset : 0.0;
    plan.startsOn = onAtStart(style.dashes, offset, period);
    // The pattern starts again with every subpath, which walks at least
    // the whole pattern once.
    const double subpaths = double(path.drawnSubpaths());
    const double cycles = path.controlLength(matrix.inverse()) / period;
    plan.segments = (cycles + subpaths) * entries;
    const double allowed = std::min(kMaxSegments, kSegmentsPerPixel * (path.controlLength() + subpaths));
    if (plan.segments <= allowed) {
        plan.dashed = true;
        return plan;
    }
    plan.segments = 0;
    plan.coverage = coveredShare(style, period, matrix);
    return plan;
}

void applyDashes(cairo_t* context, const StrokeStyle& style, const DashPlan& plan)
{
    if (!plan.dashed) {
        cairo_set_dash(context, nullptr, 0, 0);
        cairo_set_source_rgba(context, 0, 0, 0, plan.coverage);
        return;
    }
    // Plain memory: strokes may be drawn on helper threads, which do not
    // take the binder's.
    std::vector<double> lengths(patternSize(style.dashes));
    for (size_t i = 0; i < lengths.size(); ++i)
        lengths[i] = entry(style.dashes, i);
    cairo_set_dash(context, lengths.data(), static_cast<int>(lengths.size()),
                   std::isfinite(style.dashOffset) ? style.dashOffset : 0.0);
}

} // namespace zyg
