// The trait containers of lists: numbers (keyTimes, keySplines, matrices,
// tables), texts split at ";" (the values of an animation) and
// comma-separated name lists (font-family, glyph names).
#ifndef C_LIST_TRAIT_CONTAINERS_H
#define C_LIST_TRAIT_CONTAINERS_H

#include <cstdint>

#include "CTraitContainer.h"
#include "SVGObjectArray.h"
#include "SVGStringList.h"
#include "TTraitContainerWithShorthand.h"

typedef bool (*SVGFloatArrayValidator)(const SVGObjectArray<float>& array);
typedef bool (*SVGStringArrayValidator)(const SVGObjectArray<XPString>& array);

// Numbers separated by commas or blanks, a percentage read as a fraction.
// With a tuple size g the text is a ";"-separated list of tuples of
// exactly g numbers each; any other count fails the whole text.
class CSVGFloatArrayTraitContainer : public CTraitContainer {
public:
    // The container keeps its own copy of the default (empty when memory
    // runs out).
    CSVGFloatArrayTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                 unsigned int flags, long namespaceType, PAFlag mask,
                                 const SVGObjectArray<float>& defaultValue,
                                 unsigned int tupleSize, SVGFloatArrayValidator validator);
    using CTraitContainer::setValueOpaque;

    // False for a tuple of the wrong size, or when memory runs out.
    bool parseArray(const XPString& text, SVGObjectArray<float>& out) const;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    // False, writing nothing, for an equal array, one the validator
    // rejects, or when memory runs out.
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;

    unsigned int getTupleSize() const { return m_tupleSize; }

    // keyTimes: empty, or starting at exactly 0, never decreasing, and
    // ending at most at 1.
    static bool validateKeyTimes(const SVGObjectArray<float>& times);
    // keySplines: every number within [0, 1].
    static bool validateKeySplines(const SVGObjectArray<float>& splines);
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    bool readTuple(const XPString& text, SVGObjectArray<float>& out, uint32_t first) const;

    SVGObjectArray<float> m_arrayDefault;
    uint32_t m_tupleSize;
    SVGFloatArrayValidator m_validator;
};

// One text per ";"-separated segment, trimmed of blanks.
class CStringArrayTraitContainer : public CTraitContainer {
public:
    CStringArrayTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                               unsigned int flags, long namespaceType, PAFlag mask,
                               const SVGObjectArray<XPString>& defaultValue,
                               SVGStringArrayValidator validator);
    using CTraitContainer::setValueOpaque;

    // False when memory runs out.
    bool parseArray(const XPString& text, SVGObjectArray<XPString>& out) const;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;

private:
    SVGObjectArray<XPString> m_arrayDefault;
    SVGStringArrayValidator m_validator;
};

// Names separated by ",".
class CSVGStringListTraitContainer : public CTraitContainer {
public:
    CSVGStringListTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                 unsigned int flags, long namespaceType, PAFlag mask,
                                 const SVGStringList& defaultValue);
    using CTraitContainer::setValueOpaque;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    SVGStringList m_listDefault;
};

class CSVGStringListTraitContainerWithShorthand
    : public TTraitContainerWithShorthand<CSVGStringListTraitContainer> {
public:
    using TTraitContainerWithShorthand::TTraitContainerWithShorthand;
};

#endif // C_LIST_TRAIT_CONTAINERS_H
