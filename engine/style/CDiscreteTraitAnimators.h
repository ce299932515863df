// The animators of values that cannot be interpolated: texts, references,
// name lists, keywords, decorations and linked pairs. The value is the
// from text below fraction 0.5 and the to text from 0.5 on, each parsed by
// the trait's container as it is written (a to animation leaves the
// underlying value below 0.5).
#ifndef C_DISCRETE_TRAIT_ANIMATORS_H
#define C_DISCRETE_TRAIT_ANIMATORS_H

#include "CTraitAnimator.h"

class CDiscreteTraitAnimator : public CTraitAnimator {
public:
    using CTraitAnimator::CTraitAnimator;

    // Keeps both texts; always succeeds.
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    // Nothing for an unknown animation type.
    bool applyAnimation(const CParentLink* link, float fraction) override;

protected:
    XPString m_from;
    XPString m_to;
};

// A text as its container keeps it (a none-or-URI value keeps the address).
class CXPStringTraitAnimator : public CDiscreteTraitAnimator {
public:
    using CDiscreteTraitAnimator::CDiscreteTraitAnimator;
};

// A reference; its container registers the element as it is written.
class CObjectReferenceTraitAnimator : public CXPStringTraitAnimator {
public:
    using CXPStringTraitAnimator::CXPStringTraitAnimator;
};

class CSVGStringListTraitAnimator : public CDiscreteTraitAnimator {
public:
    using CDiscreteTraitAnimator::CDiscreteTraitAnimator;
};

// A keyword, matched exactly as animation values are.
class CEnumTraitAnimator : public CDiscreteTraitAnimator {
public:
    using CDiscreteTraitAnimator::CDiscreteTraitAnimator;
};

class CTextDecorationTraitAnimator : public CDiscreteTraitAnimator {
public:
    using CDiscreteTraitAnimator::CDiscreteTraitAnimator;
};

#endif // C_DISCRETE_TRAIT_ANIMATORS_H
