// The two shorthand properties and the marker longhands: marker expands
// into marker-start, marker-mid and marker-end; font into its seven
// longhands. A shorthand holds no value the drawing reads; the cascade
// expands its declarations and stores the longhands.
#ifndef C_SHORTHAND_TRAIT_CONTAINERS_H
#define C_SHORTHAND_TRAIT_CONTAINERS_H

#include "CStringTraitContainers.h"

class CSSValue;

class CXPMarkerContainer : public CXPStringCSSValueNoneOrURITraitContainer {
public:
    using CXPStringCSSValueNoneOrURITraitContainer::CXPStringCSSValueNoneOrURITraitContainer;

    // marker-start, marker-mid, marker-end.
    static const unsigned int kLonghandCount = 3;
    static const int kLonghands[kLonghandCount];

    // marker-start, marker-mid and marker-end, each with a copy of the
    // value and the declaration's priority.
    CSSShorthandExpansionList* expandShorthand(CSSPropertyDeclaration* declaration) const override;
    bool affectsPropertyCascade(int atom) const override;
    // Resets the three longhands.
    bool setAllToDefault(SVGTraitElement* element, ValuesBlockSelector block) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;
};

// marker-start, marker-mid, marker-end.
class CXPSpecificMarkerContainer : public CXPStringCSSValueNoneOrURITraitContainer {
public:
    using CXPStringCSSValueNoneOrURITraitContainer::CXPStringCSSValueNoneOrURITraitContainer;
    bool affectsPropertyCascade(int atom) const override;
};

class CXPFontTraitContainer : public CXPStringTraitContainer {
public:
    using CXPStringTraitContainer::CXPStringTraitContainer;

    // font-style, font-variant, font-weight, font-size, font-family,
    // font-stretch, font-size-adjust: the order of an expansion.
    static const unsigned int kLonghandCount = 7;
    static const int kLonghands[kLonghandCount];

    // style, variant, weight, size, family, stretch, size-adjust in this
    // order, the ones not given as "normal" (size-adjust "none"); null
    // when the value names no size or no family, or a system font.
    CSSShorthandExpansionList* expandShorthand(CSSPropertyDeclaration* declaration) const override;
    bool affectsPropertyCascade(int atom) const override;
    // Resets the seven longhands.
    bool setAllToDefault(SVGTraitElement* element, ValuesBlockSelector block) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

    // Whether the longhand's container accepts the value.
    static bool testValidFontStyleFromCSSValue(const CSSValue& value);
    static bool testValidFontVariantFromCSSValue(const CSSValue& value);
    static bool testValidFontWeightFromCSSValue(const CSSValue& value);
    static bool testValidFontSizeFromCSSValue(const CSSValue& value);
};

#endif // C_SHORTHAND_TRAIT_CONTAINERS_H
