#include "StrokeDashes.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace zyg {

namespace {

// Segments (a dash or a gap each) per device pixel of path, and per
// subpath, past which a pattern strokes as its average coverage.
constexpr double kSegmentsPerPixel = 8;
// And the most for the path walked, however long.
constexpr double kMaxSegments = 1000000;
// The most the dashes of a whole path are made at once for: past it those
// of each region drawn are, for the work and memory of the dashes in view
// (a long path's dashes mostly lie out of view).
constexpr double kMostWholePathSegments = 4096;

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

// How many dash and gap segments walking a subpath of the length (in the
// pen's space) takes, the pattern's entries ending at `ends` from its
// offset: the entry it starts in and one for every entry's end it passes.
double walkedSegments(const std::vector<double>& ends, double offset, double length)
{
    if (!std::isfinite(length))
        return INFINITY;
    return entryEndsWithin(ends, offset, length) + 1;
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

// Under butt caps a dash of no length draws nothing, but a stroker would
// still draw the join where one lands on a corner: such dashes are folded
// into the gaps around them, and the pattern turned to start with the
// first dash left. The period stays the same, so every other dash keeps
// its place.
std::vector<double> drawnPattern(const StrokeStyle& style, double& offset)
{
    const size_t size = patternSize(style.dashes);
    std::vector<double> pattern;
    offset = std::isfinite(style.dashOffset) ? style.dashOffset : 0.0;
    size_t first = 0;
    double shift = 0;
    if (style.cap == kCapButt) {
        while (first < size && (first % 2 || entry(style.dashes, first) == 0))
            shift += entry(style.dashes, first++);
        if (first == size)
            return pattern;
    }
    // Dashes (even entries) and gaps alternate from the first dash left.
    for (size_t n = 0; n < size; ++n) {
        const size_t i = (first + n) % size;
        const double length = entry(style.dashes, i);
        const bool dash = i % 2 == 0;
        const bool folded = dash && length == 0 && style.cap == kCapButt;
        if (folded)
            continue;
        if (pattern.size() % 2 == (dash ? 0u : 1u))
            pattern.push_back(length);
        else
            pattern.back() += length;
    }
    double period = 0;
    for (double length : pattern)
        period += length;
    offset = std::fmod(offset - shift, period);
    if (offset < 0)
        offset += period;
    return pattern;
}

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
    if (style.dashes.size() % 2)
        period *= 2;
    if (!(period > 0) || !std::isfinite(period))
        return plan;
    const double offset = std::isfinite(style.dashOffset) ? style.dashOffset : 0.0;
    plan.startsOn = onAtStart(style.dashes, offset, period);
    double drawnOffset = 0;
    const std::vector<double> pattern = drawnPattern(style, drawnOffset);
    if (pattern.empty()) {
        // Only dashes of no length under butt caps: nothing shows.
        plan.coverage = 0;
        return plan;
    }
    // The pattern starts again with every subpath.
    std::vector<double> ends(pattern.size());
    std::partial_sum(pattern.begin(), pattern.end(), ends.begin());
    path.visitSubpathControlLengths(matrix.inverse(), [&](double length) {
        plan.segments += walkedSegments(ends, drawnOffset, length);
    });
    if (plan.segments <= kMostWholePathSegments &&
        dashWorkAllowed(plan.segments, path.controlLength(), double(path.drawnSubpaths()))) {
        plan.dashed = true;
        return plan;
    }
    plan.dashedWithin = true;
    plan.average = coveredShare(style, period, matrix);
    return plan;
}

double entryEndsWithin(const std::vector<double>& ends, double position, double length)
{
    const double period = ends.back();
    const auto passed = [&](double at) {
        const double periods = std::floor(at / period);
        return periods * double(ends.size()) +
               double(std::upper_bound(ends.begin(), ends.end(), at - periods * period) - ends.begin());
    };
    return passed(position + length) - passed(position);
}

bool dashWorkAllowed(double segments, double pixels, double subpaths)
{
    return segments <= std::min(kMaxSegments, kSegmentsPerPixel * (pixels + subpaths));
}

double mostDashSegments()
{
    return kMaxSegments;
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
    double offset = 0;
    const std::vector<double> lengths = drawnPattern(style, offset);
    cairo_set_dash(context, lengths.data(), static_cast<int>(lengths.size()), offset);
    // Dashes of no length alone draw their caps; where one lands on a
    // corner cairo draws the join too, which a round join stays inside the
    // round cap of, and a bevel inside the square caps of.
    bool dots = true;
    for (size_t i = 0; i < lengths.size(); i += 2)
        dots = dots && lengths[i] == 0;
    if (dots && style.cap != kCapButt)
        cairo_set_line_join(context, style.cap == kCapRound ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_BEVEL);
}

} // namespace zyg
