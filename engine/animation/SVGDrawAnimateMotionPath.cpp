// The motion path of animateMotion: which path it follows, the intervals
// it is cut into and the measurement of their lengths.
#include <algorithm>
#include <cmath>

#include "SVGDrawAnimateMotionElement.h"
#include "SVGAnimationAtoms.h"
#include "SVGMPathElementImpl.h"
#include "XPNode.h"

namespace {

// Has to equal what the mpath element's getClass answers, since getPath casts a child on the
// strength of this number.
const int kMPathElementClass = 46;

// The arguments are indexes of x coordinates, each with its y right after it. Widening to double
// before subtracting keeps large float coordinates from overflowing when squared.
double distance(const float* data, unsigned from, unsigned to)
{
    const double dx = double(data[to]) - data[from];
    const double dy = double(data[to + 1]) - data[from + 1];
    return std::sqrt(dx * dx + dy * dy);
}

// The de Casteljau halves of a cubic at its parameter's middle. Halving
// each sum's terms first keeps finite points finite.
void halve(const float p[8], float first[8], float second[8])
{
    auto mid = [](float a, float b) { return a * 0.5f + b * 0.5f; };
    // The x values 0, 0, 10, 10 split into 0, 0, 2.5, 5 and 5, 7.5, 10, 10. Both halves share s,
    // so they join without a gap.
    for (int axis = 0; axis < 2; ++axis) {
        const float p0 = p[axis], p1 = p[2 + axis], p2 = p[4 + axis], p3 = p[6 + axis];
        const float q0 = mid(p0, p1), q1 = mid(p1, p2), q2 = mid(p2, p3);
        const float r0 = mid(q0, q1), r1 = mid(q1, q2);
        const float s = mid(r0, r1);
        first[axis] = p0;
        first[2 + axis] = q0;
        first[4 + axis] = r0;
        first[6 + axis] = s;
        second[axis] = s;
        second[2 + axis] = r1;
        second[4 + axis] = q2;
        second[6 + axis] = p3;
    }
}

// Whether both control points lie in the end points' box widened by a
// sixteenth of the chord's extent, and within a quarter unit of the chord.
bool isFlat(const float p[8], double chordSquared)
{
    const double x0 = p[0], y0 = p[1], x3 = p[6], y3 = p[7];
    // When the end points coincide the margin is 0 and the box is a single point, so a loop is not
    // taken for flat although its cross products are all 0.
    const double margin = (std::fabs(x3 - x0) + std::fabs(y3 - y0)) / 16;
    const double left = std::min(x0, x3) - margin, right = std::max(x0, x3) + margin;
    const double top = std::min(y0, y3) - margin, bottom = std::max(y0, y3) + margin;
    for (int i = 2; i <= 4; i += 2) {
        const double x = p[i], y = p[i + 1];
        if (!(x >= left && x <= right && y >= top && y <= bottom))
            return false;
        // The cross product is the point's distance from the chord times the chord's length, so
        // the test below compares that distance with a quarter without a root or a division. For a
        // chord from (0, 0) to (16, 0), a control point at (8, 0.2) gives 16 * 3.2 * 3.2 = 163.84,
        // within 256; one at (8, 1) gives 4096 and fails.
        const double cross = (x - x0) * (y3 - y0) - (y - y0) * (x3 - x0);
        if (!(16 * cross * cross <= chordSquared))
            return false;
    }
    return true;
}

} // namespace

const SVGPathType* SVGDrawAnimateMotionElement::getPath() const
{
    for (XPNode* node = getXPFirstChild(); node; node = node->getXPNextSibling()) {
        SVGElementImpl* child = toSVGElementImpl(node);
        if (!child || child->getClass() != kMPathElementClass)
            continue;
        // An mpath that yields no path is passed over, and a later one may still supply it.
        if (const SVGPathType* path = static_cast<SVGMPathElementImpl*>(child)->getPath())
            return path;
    }
    return static_cast<const SVGPathType*>(
        getTraitList().getTraitValueOrDefault(kAnimatedValues, kAnimationAtomPath, false));
}

unsigned SVGDrawAnimateMotionElement::getCubicSplineLength(const float points[8], float& length,
                                                           SplineFractionInfo* info,
                                                           unsigned maxHalvings)
{
    for (int i = 0; i < 8; ++i) {
        // Leaves the caller's length as it was, so it must be initialised before the call.
        if (!std::isfinite(points[i]))
            return 0;
    }
    // The cap holds whatever the caller asks for: sixteen halvings make at most 65536 chords.
    return measureCurve(points, length, info, std::min(maxHalvings, kMaxHalvings));
}

unsigned SVGDrawAnimateMotionElement::measureCurve(const float p[8], float& length,
                                                   SplineFractionInfo* info, unsigned halvingsLeft)
{
    const double dx = double(p[6]) - p[0];
    const double dy = double(p[7]) - p[1];
    const double chordSquared = dx * dx + dy * dy;
    const float chord = float(std::sqrt(chordSquared));
    // With a record, a chord must also be no longer than half a step, so that parameters are
    // interpolated over short stretches. A straight, evenly parametrised curve of length 160 has a
    // step of 10 and is cut into 32 chords of 5. The width limit ends this extra cutting after
    // fourteen halvings.
    const bool flat = isFlat(p, chordSquared)
                      && (!info || 2 * chord <= info->step || info->parameterWidth < 0.0001f);
    if (flat || halvingsLeft == 0) {
        length += chord;
        if (info) {
            info->parameter += info->parameterWidth;
            // The count bounds the loop even where the step adds nothing to
            // the threshold.
            while (info->count < kLengthSteps && length > info->nextThreshold) {
                // Steps back from the chord's end by the share of the chord that lies past the
                // threshold. If a chord of 4 brings the length to 12 with the threshold at 10, the
                // parameter to 0.5 and the width 0.1, the result is 0.5 - 2 * 0.1 / 4 = 0.45. A
                // chord of 0 does not get here, as it adds no length and the chord before it used
                // up the thresholds passed.
                info->parameters[info->count++] =
                    info->parameter - (length - info->nextThreshold) * info->parameterWidth / chord;
                info->nextThreshold += info->step;
            }
        }
        return 1;
    }
    float first[8];
    float second[8];
    halve(p, first, second);
    if (info)
        info->parameterWidth /= 2;
    // The first half must be measured before the second: length and parameter are running totals
    // that have to grow in curve order for the thresholds to be met in turn.
    unsigned chords = measureCurve(first, length, info, halvingsLeft - 1);
    chords += measureCurve(second, length, info, halvingsLeft - 1);
    if (info)
        info->parameterWidth *= 2;
    return chords;
}

PathIntervalPiece SVGDrawAnimateMotionElement::measurePiece(const float p[8],
                                                            unsigned maxHalvings, uint64_t& chords)
{
    PathIntervalPiece piece{};
    float length = 0;
    // Measured twice: the step is a sixteenth of the length, so the length has to be known before
    // parameters can be recorded. Both passes count towards the path's budget.
    chords += getCubicSplineLength(p, length, nullptr, maxHalvings);
    SplineFractionInfo info{};
    // Entry 0 is the curve's start and needs no measuring, so recording begins at entry 1.
    info.count = 1;
    info.step = length / kLengthSteps;
    info.nextThreshold = info.step;
    info.parameter = 0;
    info.parameterWidth = 1;
    float recorded = 0;
    chords += getCubicSplineLength(p, recorded, &info, maxHalvings);
    // A step the measurement did not reach lies at the curve's end.
    for (unsigned k = info.count; k <= kLengthSteps; ++k)
        info.parameters[k] = 1;
    info.parameters[0] = 0;
    std::copy(info.parameters, info.parameters + kLengthSteps + 1, piece.t);
    piece.length = length;
    // Rewrites the control points as a polynomial, cubic term first, the order getPathEnd relies
    // on. The x values 0, 0, 10, 10 give -20, 30, 0, 0, which at parameter 0.5 is -2.5 + 7.5 = 5,
    // the same middle point that halve finds.
    for (int axis = 0; axis < 2; ++axis) {
        float* coefficients = axis == 0 ? piece.x : piece.y;
        const float d = p[axis];
        const float c = 3 * (p[2 + axis] - p[axis]);
        const float b = 3 * (p[4 + axis] - p[2 + axis]) - c;
        coefficients[0] = p[6 + axis] - p[axis] - c - b;
        coefficients[1] = b;
        coefficients[2] = c;
        coefficients[3] = d;
    }
    return piece;
}

void SVGDrawAnimateMotionElement::getIntervals(const SVGPathType& path)
{
    m_intervals.clear();
    // The copy is kept because the intervals hold indexes into its ops and data, and
    // setPathInterval is given the two together.
    m_path = path;
    const PathOp* ops = m_path.getOps();
    const float* data = m_path.getData();
    const unsigned opCount = ops ? m_path.getOpCount() : 0;
    const unsigned dataCount = data ? m_path.getDataCount() : 0;
    // The pieces of each curve interval, in step with m_intervals.
    std::vector<std::vector<PathIntervalPiece>> pieces;
    // index is the next unread number, while current and subpathStart are the indexes of x
    // coordinates already read.
    unsigned index = 0;
    unsigned current = 0;
    unsigned subpathStart = 0;
    bool havePoint = false;
    bool lastWasCurve = false;
    uint64_t chords = 0;
    for (unsigned i = 0; i < opCount; ++i) {
        const PathOp op = ops[i];
        if (op == kPathOpEnd || op > kPathOpClosePath)
            break;
        const unsigned needed = SVGPathType::dataParamsOf(op);
        // Data that runs out ends the walk with the intervals found so far. index never passes
        // dataCount, so the subtraction cannot wrap.
        if (dataCount - index < needed)
            break;
        // A line or curve before there is a current point only sets that point and makes no
        // interval.
        const bool segment = havePoint && op != kPathOpMoveTo && op != kPathOpSkip;
        // An arc piece right after a curve joins its interval: one curve op followed by two arc
        // ops makes one interval of three pieces, with the first op's index.
        if (segment && !(op == kPathOpArcCurveTo && lastWasCurve)) {
            PathIntervalType interval;
            interval.opIndex = i;
            // The segment's starting point, which belongs to an earlier op's data.
            interval.dataIndex = current;
            interval.pieceCount = 1;
            interval.totalLength = 0;
            m_intervals.push_back(interval);
            pieces.emplace_back();
        }
        // Good for this round only, since adding an interval may move the table.
        PathIntervalType* interval = segment ? &m_intervals.back() : nullptr;
        switch (op) {
        case kPathOpMoveTo:
            subpathStart = current = index;
            havePoint = true;
            break;
        case kPathOpLineTo:
            if (interval)
                interval->totalLength = float(distance(data, current, index));
            current = index;
            havePoint = true;
            break;
        case kPathOpCurveTo:
        case kPathOpArcCurveTo:
            if (interval) {
                const float points[8] = {data[current],   data[current + 1], data[index],
                                         data[index + 1], data[index + 2],   data[index + 3],
                                         data[index + 4], data[index + 5]};
                // Checked before each curve, so the curve that crosses the budget is still
                // measured in full. One curve costs at most 2 * 65536 chords, so at least 32
                // curves are measured before the rest count as their chords.
                const unsigned halvings = chords < kPathChordBudget ? kMaxHalvings : 0;
                pieces.back().push_back(measurePiece(points, halvings, chords));
            }
            current = index + 4;
            havePoint = true;
            break;
        case kPathOpClosePath:
            if (interval)
                interval->totalLength = float(distance(data, current, subpathStart));
            // After a close the path goes on from the subpath's start.
            current = subpathStart;
            break;
        default:
            break;
        }
        // Any other op resets this, so an arc piece after a line starts an interval of its own.
        lastWasCurve = segment && (op == kPathOpCurveTo || op == kPathOpArcCurveTo);
        index += needed;
    }
    // A curve interval's length is its pieces' sum; each piece's share is
    // its part of that.
    for (size_t k = 0; k < m_intervals.size(); ++k) {
        std::vector<PathIntervalPiece>& curve = pieces[k];
        // Lines and closepaths have their length already and get no pieces, which is how
        // getPathEnd tells them from curves.
        if (curve.empty())
            continue;
        PathIntervalType& interval = m_intervals[k];
        float total = 0;
        for (const PathIntervalPiece& piece : curve)
            total += piece.length;
        // Pieces of length 30 and 10 get the shares 0.75 and 0.25; a curve without length gives
        // each piece 0.
        for (PathIntervalPiece& piece : curve)
            piece.share = total > 0 ? piece.length / total : 0;
        if (!interval.allocatePieces(uint32_t(curve.size()))) {
            // Without memory for its pieces the curve cannot be followed.
            m_intervals.clear();
            // The whole table is dropped, not just this curve, so updateSettings goes on as if
            // there were no path.
            return;
        }
        std::copy(curve.begin(), curve.end(), interval.pieces);
        interval.pieceCount = uint32_t(curve.size());
        interval.totalLength = total;
    }
}
