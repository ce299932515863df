// The trait containers of keywords: a keyword number from the container's
// table, an unknown keyword giving the default. Texts (attribute and
// animation values) match exactly; CSS identifiers are lower-cased first,
// the case the property tables hold. Besides the plain keyword: the
// longhand of a shorthand, a keyword linked with a second one
// (preserveAspectRatio), booleans, glyph orientations (through the CSS
// syntax) and a keyword that records when it last changed.
#ifndef C_ENUM_TRAIT_CONTAINERS_H
#define C_ENUM_TRAIT_CONTAINERS_H

#include <cstdint>

#include "CTraitContainer.h"
#include "TLinkedTraitContainer.h"
#include "TTraitContainerWithShorthand.h"

// The value of a keyword that records its change time; plain keyword
// values are the first word alone.
struct CEnumWithTime {
    int32_t keyword;
    // Document time of the last change, in milliseconds.
    int32_t changedTime;
};

class CEnumTraitContainer : public CTraitContainer {
public:
    CEnumTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                        unsigned int flags, long namespaceType, PAFlag mask,
                        unsigned int defaultValue, unsigned int keywordCount,
                        const EnumValue* keywords);
    using CTraitContainer::setValueOpaque;

    // The keyword's number (matched exactly), or the default for a text
    // that is none.
    virtual ProxyEnum parseValue(SVGTraitElement* element, const XPString& text) const;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    // Only an identifier is accepted, lower-cased; an unknown one stores
    // the default.
    bool setTraitValueCSS(SVGTraitElement* element, ValuesBlockSelector block,
                          const CSSValue* value) const override;
    // Reads and writes the keyword word alone.
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    bool testValidCSSValue(const CSSValue& value) const override;

    ProxyEnum getDefaultKeyword() const { return m_default.keyword; }
    unsigned int getKeywordCount() const { return m_keywordCount; }
    const EnumValue* getKeywords() const { return m_keywords; }
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

protected:
    CEnumTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                        unsigned int flags, long namespaceType, PAFlag mask,
                        unsigned int defaultValue, unsigned int keywordCount,
                        const EnumValue* keywords, unsigned int valueByteSize);
    bool findKeyword(const XPString& text, ProxyEnum& result) const;
    // The keyword number of the text, written to out.
    void parseOwnValue(SVGTraitElement* element, const XPString& text, void* out) const;

private:
    CEnumWithTime m_default;
    uint32_t m_keywordCount;
    const EnumValue* m_keywords;
};

class CEnumTraitContainerWithShorthand : public TTraitContainerWithShorthand<CEnumTraitContainer> {
public:
    using TTraitContainerWithShorthand::TTraitContainerWithShorthand;
};

// A keyword followed by the value of a hidden linked container, separated
// by blanks.
class CLinkedEnumTraitContainer : public TLinkedTraitContainer<CEnumTraitContainer> {
public:
    CLinkedEnumTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                              unsigned int flags, long namespaceType, PAFlag mask,
                              unsigned int defaultValue, unsigned int keywordCount,
                              const EnumValue* keywords, CTraitContainer* linked);
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;
};

// "true" 1 and "false" 0.
class CBoolTraitContainer : public CEnumTraitContainer {
public:
    CBoolTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                        unsigned int flags, long namespaceType, PAFlag mask, bool defaultValue);
    using CTraitContainer::setValueOpaque;
    // Any source whose first byte is not zero stores 1.
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
};

// glyph-orientation-horizontal and -vertical: the text is read with the
// property's CSS syntax and converted to the keyword number of its angle
// (auto too for vertical); the default when nothing fits.
class CGlyphOrientationTraitContainer : public CEnumTraitContainer {
public:
    using CEnumTraitContainer::CEnumTraitContainer;
    ProxyEnum parseValue(SVGTraitElement* element, const XPString& text) const override;
};

// A keyword that records the document time of its last change (the pause
// attribute of svg).
class CEnumWithTimeTraitContainer : public CEnumTraitContainer {
public:
    CEnumWithTimeTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                unsigned int flags, long namespaceType, PAFlag mask,
                                unsigned int defaultValue, unsigned int keywordCount,
                                const EnumValue* keywords);
    using CTraitContainer::setValueOpaque;
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    // Copies the change time along with the keyword.
    bool copyValueOpaque(SVGTraitElement* element, void* destination,
                         const void* source) const override;
    void getValueOpaque(void* out, const void* value) const override;
    void setChangedTime(void* value, long time) const override;
};

#endif // C_ENUM_TRAIT_CONTAINERS_H
