// The animateMotion element: moves its target along a path (an mpath
// child's, else its own path attribute), translating the target's
// transform and turning it by the rotate attribute. The path is cut into
// intervals (one per line, closepath and curve, an arc's pieces forming
// one curve), each measured so that motion can be paced by length. A path
// without segments leaves the element animating between values, from, to
// and by as points; with keyPoints those points make the path.
#ifndef SVG_DRAW_ANIMATE_MOTION_ELEMENT_H
#define SVG_DRAW_ANIMATE_MOTION_ELEMENT_H

#include <vector>

#include "CAnimationPlusElement.h"
#include "CGeometryTraitContainers.h"
#include "PathIntervalType.h"
#include "SVGPathType.h"

class SVGDrawAnimateMotionElement : public CAnimationPlusElement {
public:
    // A curve is halved at most this many times; a piece still not flat
    // then counts as its chord, so that no curve recurses without end.
    static constexpr unsigned kMaxHalvings = 16;
    // Each curve records its parameter at every sixteenth of its length.
    static constexpr unsigned kLengthSteps = 16;
    // A path's curves are measured in at most this many chords together;
    // the curves after that count as their chords, so that a path of many
    // degenerate curves cannot keep the measurement going for minutes.
    static constexpr uint64_t kPathChordBudget = uint64_t(1) << 22;

    // The working record of a measurement that notes the curve parameter
    // at every step of length.
    struct SplineFractionInfo {
        unsigned count;
        float step;
        float nextThreshold;
        float parameter;
        float parameterWidth;
        float parameters[kLengthSteps + 1];
    };

    explicit SVGDrawAnimateMotionElement(const SVGElementArguments& arguments)
        : CAnimationPlusElement(arguments, kAnimatorKindTransform)
    {
        m_entryFlags |= kTransformValued | kMotion;
    }
    SVGDrawAnimateMotionElement(const SVGDrawAnimateMotionElement& other) = default;

    int getClass() const override { return 100; }
    XPNode* cloneNodeShallow() const override { return new SVGDrawAnimateMotionElement(*this); }

    void updateSettings(const CParentLink* link) override;
    void updateAnimatorInterval(long time, bool discrete) override;
    void setTarget() override;
    void setRepeatParameters(const CParentLink* link) override;
    // An mpath child changed: the path is read again.
    void childElementChanged(const SVGInt16Rect& area) override;

    // The path of the first mpath child whose path element exists, else
    // the path attribute; null for neither.
    const SVGPathType* getPath() const;
    // Rebuilds the interval table from the path (empty for a path without
    // segments).
    void getIntervals(const SVGPathType& path);
    // Adds the length of the cubic curve (x0 y0 x1 y1 x2 y2 x3 y3) to
    // `length`, recording parameters at the record's steps when there is
    // one, halving the curve at most `maxHalvings` times. A curve with a
    // non-finite point measures 0. Answers the number of chords that made
    // up the length.
    static unsigned getCubicSplineLength(const float points[8], float& length,
                                         SplineFractionInfo* info,
                                         unsigned maxHalvings = kMaxHalvings);
    // The key interval and the path interval the animator moves along
    // (the part of it from `rangeFrom` to `rangeTo` of its length).
    void setPathInterval(long keyBegin, long keyEnd, const SVGPathType& path,
                         const PathIntervalType& interval, unsigned iteration, bool additive,
                         const float* spline, bool frozen, float rangeFrom = 0,
                         float rangeTo = 1);

    CRotateAngle getRotate() const;
    const std::vector<PathIntervalType>& getIntervalTable() const { return m_intervals; }

private:
    static unsigned measureCurve(const float points[8], float& length, SplineFractionInfo* info,
                                 unsigned halvingsLeft);
    // A curve piece: its length, coefficients and parameters at sixteenths
    // of its length; `chords` grows by the chords measured.
    static PathIntervalPiece measurePiece(const float points[8], unsigned maxHalvings,
                                          uint64_t& chords);
    // The end point of the last interval, as far as the motion goes in one
    // repeat.
    bool getPathEnd(float& x, float& y) const;
    // The key-time table of a paced motion: each interval's time in
    // proportion to its length.
    void pacedKeyTimes();
    // Reads the keyPoints attribute: empty without one; false for one that
    // is not a list of numbers from 0 to 1.
    bool readKeyPoints();
    // The lines through the points of values, or from from to to (or by
    // further): false for fewer than two points, a point that does not
    // parse, or to alone, whose motion starts wherever the target is.
    bool pathThroughValues(SVGPathType& path);
    // Path motion adds to what lies below when additive is sum, or when
    // its path was made of by alone.
    bool addsToUnderlying() const { return isAdditive() || m_pathIsOffset; }
    // With key points: the stretch of time from `time` on in which the
    // motion stays on one path interval, and the part of it covered.
    void keyPointInterval(long time, unsigned iteration);

    // How far along the path (a share of its length) the motion is at each
    // key time; empty when keyPoints does not pace the motion.
    std::vector<float> m_keyPoints;

    std::vector<PathIntervalType> m_intervals;
    // The path the intervals were built from.
    SVGPathType m_path;
    // The path was made of by alone: a move from the origin by that much.
    bool m_pathIsOffset = false;
};

#endif // SVG_DRAW_ANIMATE_MOTION_ELEMENT_H
