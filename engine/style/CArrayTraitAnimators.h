// The animators of lists of lengths and of numbers. Items interpolate one
// by one up to the working count, the smaller of the two lists' counts (or
// the to list's count when the from list is empty, which then counts as
// zeros). A length item whose units differ switches whole at fraction 0.5.
// No accumulation.
#ifndef C_ARRAY_TRAIT_ANIMATORS_H
#define C_ARRAY_TRAIT_ANIMATORS_H

#include "CTraitAnimator.h"
#include "SVGLength.h"
#include "SVGObjectArray.h"

template <class Item>
class TArrayTraitAnimator : public CTraitAnimator {
public:
    using CTraitAnimator::CTraitAnimator;

    // False when a list does not parse or memory runs out.
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    bool applyAnimation(const CParentLink* link, float fraction) override;

    uint32_t getWorkingCount() const { return m_workingCount; }

protected:
    virtual bool parseArray(const XPString& text, SVGObjectArray<Item>& out) const = 0;
    virtual SVGObjectArray<Item>& runningResult() const = 0;

private:
    SVGObjectArray<Item> m_from;
    SVGObjectArray<Item> m_to;
    uint32_t m_workingCount = 0;
};

class CSVGLengthArrayTraitAnimator : public TArrayTraitAnimator<SVGLength> {
public:
    using TArrayTraitAnimator::TArrayTraitAnimator;
    static SVGObjectArray<SVGLength> m_animatedResult;

protected:
    bool parseArray(const XPString& text, SVGObjectArray<SVGLength>& out) const override;
    SVGObjectArray<SVGLength>& runningResult() const override;
};

class CSVGFloatArrayTraitAnimator : public TArrayTraitAnimator<float> {
public:
    using TArrayTraitAnimator::TArrayTraitAnimator;
    static SVGObjectArray<float> m_animatedResult;

protected:
    bool parseArray(const XPString& text, SVGObjectArray<float>& out) const override;
    SVGObjectArray<float>& runningResult() const override;
};

#endif // C_ARRAY_TRAIT_ANIMATORS_H
