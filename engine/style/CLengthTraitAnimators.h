// The animators of lengths: one length, a pair of lengths and the clip
// rectangle of four. Lengths interpolate by their numbers when both ends
// have one unit; ends of different units (or keywords) switch whole at
// fraction 0.5, except for to animations, which move the running result
// toward the to value in the to value's unit. A keyword is written whole.
#ifndef C_LENGTH_TRAIT_ANIMATORS_H
#define C_LENGTH_TRAIT_ANIMATORS_H

#include "CLengthTraitContainers.h"
#include "CTraitAnimator.h"
#include "SVGLength.h"
#include "SVGRectType.h"

// One length of an animation: its ends, repeat distance and accumulated
// offset, and the unit the offset was last used in.
struct CAnimatedLength {
    SVGLength from;
    SVGLength to;
    SVGLength repeatDistance;
    float accumulated = 0;
    SVGLengthUnit lastUnit = kSVGLengthUserUnits;

    // from-by: to becomes from + by when both have one unit; the
    // accumulated offset is the iteration's share of the repeat distance.
    void setInterval(AnimationType type, unsigned int iteration);
    // Moves `running` to its value at the fraction; `switchEnds` makes
    // both ends the nearer one.
    void apply(AnimationType type, SVGLength& running, float fraction, bool switchEnds);
    bool unitsDiffer() const { return from.unit != to.unit; }
};

class CSVGLengthTraitAnimator : public CTraitAnimator {
public:
    using CTraitAnimator::CTraitAnimator;

    // An empty text is 0 user units.
    void setRepeatDistance(const CParentLink* link, const XPString& text) override;
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    bool applyAnimation(const CParentLink* link, float fraction) override;

    static SVGLength m_animatedResult;

private:
    const CSVGLengthTraitContainer* lengths() const
    {
        return static_cast<const CSVGLengthTraitContainer*>(m_container);
    }

    CAnimatedLength m_length;
};

class CSVGLengthPairTraitAnimator : public CTraitAnimator {
public:
    using CTraitAnimator::CTraitAnimator;

    void setRepeatDistance(const CParentLink* link, const XPString& text) override;
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    bool applyAnimation(const CParentLink* link, float fraction) override;

    static SVGLengthPair m_animatedResult;

private:
    // The pair of the text, as the container stores it.
    SVGLengthPair parsePair(const XPString& text) const;

    CAnimatedLength m_first;
    CAnimatedLength m_second;
};

// The clip rectangle's four edges. An end that is no rectangle (auto)
// switches whole at 0.5.
class CSVGRectTraitAnimator : public CTraitAnimator {
public:
    using CTraitAnimator::CTraitAnimator;

    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    bool applyAnimation(const CParentLink* link, float fraction) override;

    static SVGRectType m_animatedResult;

private:
    SVGRectType m_from;
    SVGRectType m_to;
};

#endif // C_LENGTH_TRAIT_ANIMATORS_H
