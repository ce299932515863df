// The trait containers of single numbers: the unused xmlns attribute, the
// namespace type of an animation's attributeNS, integers (alone or linked
// with a second one), and floating-point numbers with their variants
// (longhand of a shorthand, number or percentage, repeat count).
#ifndef C_SCALAR_TRAIT_CONTAINERS_H
#define C_SCALAR_TRAIT_CONTAINERS_H

#include <cstdint>

#include "CTraitContainer.h"
#include "TLinkedTraitContainer.h"
#include "TTraitContainerWithShorthand.h"

// An attribute that only has a default text: every value is accepted and
// ignored.
class CUnusedAttributeTraitContainer : public CTraitContainer {
public:
    CUnusedAttributeTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                   unsigned int flags, long namespaceType, PAFlag mask);
    using CTraitContainer::setValueOpaque;
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
};

// The namespace type named by a prefix ("svg:") or a namespace URI, for
// elements of an SVG document; 2 when neither is known.
class CNamespaceTraitContainer : public CTraitContainer {
public:
    CNamespaceTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                             unsigned int flags, long namespaceType, PAFlag mask,
                             long defaultValue);
    using CTraitContainer::setValueOpaque;
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;

private:
    int32_t m_default;
};

class CIntTraitContainer : public CTraitContainer {
public:
    CIntTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                       unsigned int flags, long namespaceType, PAFlag mask, int defaultValue);
    using CTraitContainer::setValueOpaque;
    // The C library's integer reading, saturated to the int range.
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    float getDistance(const SVGTraitElement* element, const CParentLink* link, const XPString& a,
                      const XPString& b) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

protected:
    // The integer of the text, written to out.
    void parseOwnValue(SVGTraitElement* element, const XPString& text, void* out) const;

private:
    int32_t m_default;
};

// An integer followed by the value of a hidden linked container (order:
// the columns, then the rows); separators are commas and blanks.
class CLinkedIntTraitContainer : public TLinkedTraitContainer<CIntTraitContainer> {
public:
    CLinkedIntTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                             unsigned int flags, long namespaceType, PAFlag mask,
                             int defaultValue, CTraitContainer* linked);
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;
};

class CFloatTraitContainer : public CTraitContainer {
public:
    CFloatTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                         unsigned int flags, long namespaceType, PAFlag mask, float defaultValue,
                         float minimum, float maximum);
    using CTraitContainer::setValueOpaque;

    // The text's leading number; 0 for an empty text or one without a
    // number.
    virtual float parseValue(const XPString& text) const;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    // Only a plain number is accepted.
    bool setTraitValueCSS(SVGTraitElement* element, ValuesBlockSelector block,
                          const CSSValue* value) const override;
    // Clamps into the bounds (NaN as 0) and stores when the bits differ.
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    float getDistance(const SVGTraitElement* element, const CParentLink* link, const XPString& a,
                      const XPString& b) const override;

    float getMinimum() const { return m_minimum; }
    float getMaximum() const { return m_maximum; }
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    float m_default;
    float m_minimum;
    float m_maximum;
};

class CFloatTraitContainerWithShorthand
    : public TTraitContainerWithShorthand<CFloatTraitContainer> {
public:
    using TTraitContainerWithShorthand::TTraitContainerWithShorthand;
};

// A number, or a percentage read as a fraction (the offset of a stop).
class CFloatOrPercentTraitContainer : public CFloatTraitContainer {
public:
    using CFloatTraitContainer::CFloatTraitContainer;
    float parseValue(const XPString& text) const override;
};

// repeatCount: -1 for "indefinite", -2 when no valid count is given (an
// empty text, or a number not above 0).
class CRepeatCountTraitContainer : public CFloatTraitContainer {
public:
    static constexpr float kIndefinite = -1;
    static constexpr float kNoCount = -2;

    CRepeatCountTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                               unsigned int flags, long namespaceType, PAFlag mask,
                               float defaultValue);
    float parseValue(const XPString& text) const override;
};

#endif // C_SCALAR_TRAIT_CONTAINERS_H
