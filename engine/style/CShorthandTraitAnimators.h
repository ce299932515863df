// The animators of the shorthand properties, which hold no value of their
// own: marker drives the animators of marker-start, marker-mid and
// marker-end with the same values; font splits each value into its seven
// longhands and drives theirs.
#ifndef C_SHORTHAND_TRAIT_ANIMATORS_H
#define C_SHORTHAND_TRAIT_ANIMATORS_H

#include "CDiscreteTraitAnimators.h"
#include "CShorthandTraitContainers.h"

// The longhands' animators, owned.
class CLonghandAnimators {
public:
    CLonghandAnimators() = default;
    CLonghandAnimators(const CLonghandAnimators&) = delete;
    CLonghandAnimators& operator=(const CLonghandAnimators&) = delete;
    ~CLonghandAnimators();

    // The animators of the properties (atoms) that the element's trait list
    // makes; a longhand it cannot animate has none.
    void obtain(SVGTraitElement* element, const int* atoms, unsigned int count);
    // Takes ownership; replaces (and deletes) the part there was.
    void replace(unsigned int index, CTraitAnimator* animator);
    CTraitAnimator* part(unsigned int index) const { return m_parts[index]; }
    unsigned int count() const { return m_count; }
    // Each part's base value; true when any changed.
    bool getBaseValues(const CParentLink* link);

    static const unsigned int kMostParts = 7;

private:
    CTraitAnimator* m_parts[kMostParts] = {};
    unsigned int m_count = 0;
};

class CXPMarkerAnimator : public CXPStringTraitAnimator {
public:
    CXPMarkerAnimator(SVGTraitElement* element, const CTraitContainer* container);

    // The same values to the three; true only when all three take them.
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    // Applies the three; true when any changed.
    bool applyAnimation(const CParentLink* link, float fraction) override;

    static const unsigned int kPartCount = CXPMarkerContainer::kLonghandCount;

protected:
    CLonghandAnimators m_parts;
};

class CXPFontAnimator : public CXPStringTraitAnimator {
public:
    CXPFontAnimator(SVGTraitElement* element, const CTraitContainer* container);

    // Each value read as a font declaration and expanded into its
    // longhands, which their animators take; usable only when both values
    // expand and every longhand's animator takes its two parts.
    bool setInterval(const CParentLink* link, const XPString& from, const XPString& to,
                     unsigned int iteration, AnimationType type) override;
    bool getBaseValue(const CParentLink* link) override;
    // Nothing while unusable; else applies the seven, true when all are.
    bool applyAnimation(const CParentLink* link, float fraction) override;

    bool isUsable() const { return m_usable; }

    static const unsigned int kPartCount = CXPFontTraitContainer::kLonghandCount;

protected:
    CLonghandAnimators m_parts;

private:
    // The CSS texts of the seven longhands of a font value, in the parts'
    // order; false when the value does not expand.
    bool expand(const XPString& text, XPString* parts) const;

    bool m_usable = false;
};

#endif // C_SHORTHAND_TRAIT_ANIMATORS_H
