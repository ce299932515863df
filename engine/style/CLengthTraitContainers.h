// The trait containers of lengths: a number with a unit as written (no
// conversion happens here), or a keyword of the container's table; the
// font size with its keywords, spacings with "normal", pairs (one number
// may set both halves) and lists.
#ifndef C_LENGTH_TRAIT_CONTAINERS_H
#define C_LENGTH_TRAIT_CONTAINERS_H

#include <cstdint>

#include "CTraitContainer.h"
#include "SVGLength.h"
#include "SVGObjectArray.h"
#include "TTraitContainerWithShorthand.h"

struct SVGLengthPair {
    SVGLength first;
    SVGLength second;

    bool operator==(const SVGLengthPair& other) const
    {
        return first == other.first && second == other.second;
    }
    bool operator!=(const SVGLengthPair& other) const { return !(*this == other); }
};

class CSVGLengthTraitContainer : public CTraitContainer {
public:
    // A numeric default (the default flag set).
    CSVGLengthTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                             unsigned int flags, long namespaceType, PAFlag mask,
                             float defaultValue, SVGLengthUnit unit, float minimum, float maximum);
    // A length that may also be a keyword of the table (matched with case).
    CSVGLengthTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                             unsigned int flags, long namespaceType, PAFlag mask,
                             const SVGLength& defaultValue, unsigned int keywordCount,
                             const EnumValue* keywords, float minimum, float maximum);
    using CTraitContainer::setValueOpaque;

    // Never fails: an empty text gives the default, an unknown unit unit 0.
    virtual bool parseValue(SVGLength& out, const XPString& text) const;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    // Clamps a number (not a keyword) into the bounds; stores when unit,
    // default flag or value differ.
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    // The difference of the two numbers, units ignored; a keyword counts
    // as 0.
    float getDistance(const SVGTraitElement* element, const CParentLink* link, const XPString& a,
                      const XPString& b) const override;
    bool testValidCSSValue(const CSSValue& value) const override;

    const SVGLength& getDefaultLength() const { return m_default; }
    float getMinimum() const { return m_minimum; }
    float getMaximum() const { return m_maximum; }
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

protected:
    // For values that hold more than one length.
    CSVGLengthTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                             unsigned int flags, long namespaceType, PAFlag mask,
                             float defaultValue, SVGLengthUnit unit, float minimum, float maximum,
                             unsigned int valueByteSize, unsigned int valueAlignment);
    // A non-empty text read by the length syntax alone.
    bool parseLength(SVGLength& out, const XPString& text) const;
    bool storeLength(SVGLength& stored, const SVGLength& wanted) const;
    bool withinBounds(const SVGLength& length) const;

private:
    SVGLength m_default;
    float m_minimum;
    float m_maximum;
    uint32_t m_keywordCount;
    const EnumValue* m_keywords;
};

class CSVGLengthTraitContainerWithShorthand
    : public TTraitContainerWithShorthand<CSVGLengthTraitContainer> {
public:
    using TTraitContainerWithShorthand::TTraitContainerWithShorthand;
};

// font-size: the size keywords (xx-small to xx-large, larger, smaller)
// before the length syntax.
class CSVGFontSizeTraitContainer : public CSVGLengthTraitContainerWithShorthand {
public:
    using CSVGLengthTraitContainerWithShorthand::CSVGLengthTraitContainerWithShorthand;
    bool parseValue(SVGLength& out, const XPString& text) const override;
    bool testValidCSSValue(const CSSValue& value) const override;
};

// letter-spacing, word-spacing: "normal" is 0 user units.
class CFloatNormalOrLengthTraitContainer : public CSVGLengthTraitContainer {
public:
    using CSVGLengthTraitContainer::CSVGLengthTraitContainer;
    bool parseValue(SVGLength& out, const XPString& text) const override;
};

// Two lengths separated by commas or blanks (stdDeviation, radius, ...).
// With flag 0x200 a single length sets both halves; without it the second
// half takes the default.
class CSVGLengthPairTraitContainer : public CSVGLengthTraitContainer {
public:
    CSVGLengthPairTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                 unsigned int flags, long namespaceType, PAFlag mask,
                                 float defaultValue, SVGLengthUnit unit);
    using CTraitContainer::setValueOpaque;
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    SVGLengthPair m_pairDefault;
};

typedef bool (*SVGLengthArrayValidator)(const SVGObjectArray<SVGLength>& array);

// A list of lengths separated by commas or blanks (x, y, dx, dy of text).
class CSVGLengthArrayTraitContainer : public CSVGLengthTraitContainer {
public:
    // The container keeps its own copy of the default; an empty array when
    // memory runs out.
    CSVGLengthArrayTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                  unsigned int flags, long namespaceType, PAFlag mask,
                                  const SVGObjectArray<SVGLength>& defaultValue,
                                  unsigned int tupleSize, SVGLengthArrayValidator validator);
    using CTraitContainer::setValueOpaque;
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    // False, writing nothing, for an equal array, one the validator
    // rejects, or when memory runs out.
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;

    // Parses the text into the array; false when memory runs out.
    bool parseArray(const XPString& text, SVGObjectArray<SVGLength>& out) const;
    unsigned int getTupleSize() const { return m_tupleSize; }
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    SVGObjectArray<SVGLength> m_arrayDefault;
    uint32_t m_tupleSize;
    SVGLengthArrayValidator m_validator;
};

#endif // C_LENGTH_TRAIT_CONTAINERS_H
