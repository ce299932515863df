// The animators of path data and point lists. Paths of the same operations
// interpolate coordinate by coordinate; paths whose operations differ
// switch whole at fraction 0.5. A value that does not parse stands for the
// trait's default at its end.
#ifndef C_PATH_TRAIT_ANIMATORS_H
#define C_PATH_TRAIT_ANIMATORS_H

#include "CTraitAnimator.h"
#include "SVGPathType.h"

class CPathTraitContainer;

class CPathTraitAnimator : public CTraitAnimator {
public:
    using CTraitAnimator::CTraitAnimator;

    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    bool applyAnimation(const CParentLink* link, float fraction) override;

    // The same operations, so that the coordinates correspond one to one.
    static bool sameStructure(const SVGPathType& a, const SVGPathType& b);

    static SVGPathType m_animatedResult;

private:
    const CPathTraitContainer* paths() const;

    SVGPathType m_from;
    SVGPathType m_to;
    bool m_structureDiffers = false;
};

// A polyline's or polygon's points (lists of different lengths switch).
class CPathPolyTraitAnimator : public CPathTraitAnimator {
public:
    using CPathTraitAnimator::CPathTraitAnimator;
};

#endif // C_PATH_TRAIT_ANIMATORS_H
