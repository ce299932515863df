// The static descriptor of one attribute or CSS property of an element
// type: its atom, namespace, default, value size, flags and inherit bit,
// and the typed operations that parse, store, copy, compare and destroy
// its values in place inside an element's value block (CTraitList). The
// typed families derive from it; the element tables build one container
// per trait when the library loads (after the atom table) and never change
// them afterwards.
//
// Values live in raw block memory and move with it when the block grows,
// so a value type must not point into itself. A subclass that overrides
// the virtual setValueOpaque should bring the block form back into scope
// (using CTraitContainer::setValueOpaque).
#ifndef C_TRAIT_CONTAINER_H
#define C_TRAIT_CONTAINER_H

#include <cstdint>

#include "SVGAtom.h"
#include "SVGElementValues.h"
#include "ValuesBlockSelector.h"
#include "XPNamespace.h"
#include "XPString.h"

struct CParentLink;
class CSSPropertyDeclaration;
class CSSShorthandExpansionList;
class CSSValue;
class CTraitAnimator;
class SVGElementValues;
class SVGTraitElement;

// The element groups on which a property may be written as an attribute.
typedef uint32_t PAFlag;
// The number a keyword stands for.
typedef int32_t ProxyEnum;

class CTraitContainer {
public:
    enum Flag : uint32_t {
        kCSSProperty = 0x0001,
        kAttribute = 0x0002,
        kNotAnimatable = 0x0004,
        kAnimatedByAnimate = 0x0008,      // animate, set, animateClock
        kAnimatedByTransform = 0x0010,    // animateTransform, animateMotion
        kAnimatedByAnimateColor = 0x0020,
        kInheritedByDefault = 0x0040,
        kInheritable = 0x0080,
        kLinkedIntPair = 0x0100,
        kLengthPair = 0x0200,
        kWantsChangedTime = 0x0400,
        kDiscrete = 0x0800,
        kCanReferenceElement = 0x1000,
        kShorthand = 0x2000,
        kLonghand = 0x4000,
        kClassSpecific = 0x8000
    };
    // The atom of a container that is no trait of its own (the hidden half
    // of a linked pair), and of a missing default attribute.
    static const int kNoAtom = -3;

    struct EnumValue {
        int32_t atom;
        int32_t value;
    };

    // Registers in the global table (CSS properties and inheritable
    // traits), takes an inherit bit (inheritable traits; none is left
    // after 96) and inserts itself into the sorted list at `list`.
    // `valueAlignment` is the alignment of the value type.
    CTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom, unsigned int flags,
                    long namespaceType, PAFlag presentationAttributeMask,
                    unsigned int valueByteSize, unsigned int valueAlignment = 4);
    CTraitContainer(const CTraitContainer&) = delete;
    CTraitContainer& operator=(const CTraitContainer&) = delete;
    virtual ~CTraitContainer();

    // Typed operations (subclasses override). The value locations are
    // inside an element's block.
    //
    // Parses the text into the value; true when the stored value changed.
    virtual bool setTraitValueString(SVGTraitElement* element, void* value,
                                     const XPString& text) const;
    // Stores a parsed CSS value into the element's block; true when
    // anything changed.
    virtual bool setTraitValueCSS(SVGTraitElement* element, ValuesBlockSelector block,
                                  const CSSValue* value) const;
    // Constructs an empty value in raw memory (the base zero-fills).
    virtual void initialize(void* value) const;
    // Releases what the value owns.
    virtual void destroyTraitValue(void* value) const;
    // Assigns source to destination; false (nothing written) when equal.
    virtual bool setValueOpaque(SVGTraitElement* element, void* destination,
                                const void* source) const = 0;
    virtual bool copyValueOpaque(SVGTraitElement* element, void* destination,
                                 const void* source) const;
    // Copies a value out to a variable of the value type.
    virtual void getValueOpaque(void* out, const void* value) const;
    // The distance between two values written as text, for paced
    // animation: 0 when the texts are equal, else 1 in the base.
    virtual float getDistance(const SVGTraitElement* element, const CParentLink* link,
                              const XPString& a, const XPString& b) const;
    // A new animator (the caller owns it) for the value at this offset of
    // the element's animated block; null when not animatable.
    virtual CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                             unsigned int valueOffset) const;
    virtual void setChangedTime(void* value, long time) const;
    virtual CTraitContainer* getLinkedTraitContainer() const;
    virtual unsigned int getTraitValueByteSize() const;
    // The reference text of a value that can name an element; the empty
    // text in the base.
    virtual const XPString& getReferencedElementId(const void* value) const;
    // The longhand declarations of a shorthand declaration (the caller
    // owns them), or null.
    virtual CSSShorthandExpansionList* expandShorthand(CSSPropertyDeclaration* declaration) const;
    // Whether a change of the property with that atom can change this
    // trait's value.
    virtual bool affectsPropertyCascade(int atom) const;
    virtual bool setAllToDefault(SVGTraitElement* element, ValuesBlockSelector block) const;
    virtual bool testValidCSSValue(const CSSValue& value) const;

    // The value that applies to the element after inheritance: while the
    // trait's inherit bit is set the walk moves to the parent (along
    // `link` while there is one). The container's default when the walk
    // runs past the top or stops at an element without a value of its
    // own. `foundOn` receives where the walk stopped (null past the top),
    // `remainingLink` the link that leads on from there (null where the
    // parent is the element's own).
    const void* getComputedTraitValue(const SVGTraitElement* element, ValuesBlockSelector block,
                                      bool isCSS, bool unused, const CParentLink* link,
                                      const SVGTraitElement** foundOn,
                                      const CParentLink** remainingLink = nullptr) const;
    // Stores the value (the default for null) and clears the inherit bit;
    // false when memory for a new slot runs out.
    bool setValueOpaque(SVGTraitElement* element, ValuesBlockSelector block,
                        const void* value) const;
    // Resets a present value to the default and the inherit bit to its
    // default state.
    bool setDefault(SVGTraitElement* element, ValuesBlockSelector block) const;
    // The same for a caller that knows where the value lies (null: the
    // element has none).
    bool setDefaultAt(SVGTraitElement* element, ValuesBlockSelector block, void* location) const;
    // Puts the inherit bit in the block back to its default state; true
    // when it changed. (All setDefault does for an element without a value.)
    bool resetInheritBit(SVGElementValues* block) const
    {
        return setInheritBit(block, (m_flags & kInheritedByDefault) != 0);
    }
    // Copies the base value and inherit bit into the animated block.
    bool copyBaseValue(SVGTraitElement* element) const;
    // Writers of the animators, on the animated block at a value offset.
    // A null value with inheritWhenNull sets the inherit bit (the
    // animation value "inherit"); a null value otherwise resets.
    bool animateValueOpaque(SVGTraitElement* element, unsigned int valueOffset, const void* value,
                            bool inheritWhenNull) const;
    bool animateValueString(SVGTraitElement* element, unsigned int valueOffset,
                            const XPString& text) const;

    // (Inline: parsing and resetting ask for these for every trait.)
    bool isInherited(const SVGElementValues* block) const
    {
        return block && m_inheritMask
               && (block->m_inheritFlags[m_inheritWordIndex] & m_inheritMask);
    }
    void setInherited(SVGElementValues* block) const { setInheritBit(block, true); }
    void setNotInherited(SVGElementValues* block) const { setInheritBit(block, false); }

    // Finds the text (trimmed of blanks; lower-cased unless case-sensitive)
    // among the keywords of the table; the first match gives the result.
    // False, with the result unchanged, when none matches.
    static bool parseEnumValue(const XPString& text, unsigned int count, const EnumValue* table,
                               bool caseSensitive, ProxyEnum& result);
    // A new animator that changes nothing.
    static CTraitAnimator* getDummyAnimator();

    // Inserts before the first container whose atom is not smaller, so
    // that among equal atoms the later-built one comes first. Hidden
    // containers go into no list.
    void addToSortedList(CTraitContainer*& list);

    // Of this container and those after it in its list: the inherit bits
    // that resetting them clears and sets again, and whether properties
    // and other traits are among them. Kept as containers join the list,
    // so that a whole list's bits are reset without walking it.
    struct ListInheritSummary {
        uint32_t cleared[3] = {};
        uint32_t set[3] = {};
        bool properties = false;
        bool others = false;
        void add(const ListInheritSummary& other);
    };
    const ListInheritSummary& getListInheritSummary() const { return m_listSummary; }

    CTraitContainer* getNext() const { return m_next; }
    ENamespaceType getNamespaceType() const { return m_namespaceType; }
    int getTraitAtomID() const { return m_traitAtom; }
    int getDefaultAttributeAtomID() const { return m_defaultAttributeAtom; }
    const void* getDefaultValue() const { return m_defaultValue; }
    unsigned int getFlags() const { return m_flags; }
    unsigned int getTraitValueAlignment() const { return m_valueAlignment; }
    uint32_t getInheritMask() const { return m_inheritMask; }
    unsigned int getInheritWordIndex() const { return m_inheritWordIndex; }
    PAFlag getPresentationAttributeMask() const { return m_presentationAttributeMask; }

    bool traitIsCSSProperty() const { return m_flags & kCSSProperty; }
    bool traitIsAttribute() const { return m_flags & kAttribute; }
    bool traitIsInheritable() const { return m_inheritMask != 0; }
    bool traitWantsChangedTime() const { return m_flags & kWantsChangedTime; }
    bool traitIsDiscrete() const { return m_flags & kDiscrete; }
    bool traitCanReferenceElement() const { return m_flags & kCanReferenceElement; }
    bool traitIsShorthand() const { return m_flags & kShorthand; }
    bool traitHasShorthand() const { return m_flags & kLonghand; }
    bool traitMatchesPresentationAttributeFlags(unsigned long elementMask) const
    {
        return (m_presentationAttributeMask & elementMask) != 0;
    }

    // Indexed by atom: the container of every CSS property and inheritable
    // trait (a later container of an atom replaces an earlier one).
    static CTraitContainer* m_pGlobalTraitContainers[SVGAtom::kAtomCount];
    // The next free inherit bit.
    static unsigned int m_uNextInheritedBitIndex;

protected:
    void setDefaultValue(const void* value) { m_defaultValue = value; }
    // The size given at construction; classes that append a linked value
    // answer more from getTraitValueByteSize.
    unsigned int ownValueByteSize() const { return m_valueByteSize; }
    void addFlags(unsigned int flags) { m_flags |= flags; }

private:
    // The value found at the end of a walk (the default past the top),
    // and what the caller asked to know of where it ended.
    const void* valueOn(const SVGTraitElement* end, ValuesBlockSelector block, bool isCSS,
                        const CParentLink* link, const SVGTraitElement** foundOn,
                        const CParentLink** remainingLink) const;
    // The same for a walk that has gone a few steps up to element `current`
    // (which inherits): it goes on taking and leaving remembered ends. Out
    // of line, so that the many short walks stay short.
    [[gnu::noinline]] const void* valueAfterDeepWalk(const SVGTraitElement* current, ValuesBlockSelector block,
                                                     bool isCSS, const CParentLink* link,
                                                     const SVGTraitElement** foundOn,
                                                     const CParentLink** remainingLink) const;
    // Sets or clears the bit in a block; true when it changed.
    bool setInheritBit(SVGElementValues* block, bool inherited) const
    {
        if (!block || !m_inheritMask || isInherited(block) == inherited)
            return false;
        block->m_inheritFlags[m_inheritWordIndex] ^= m_inheritMask;
        SVGElementValues::noteInheritanceChanged();
        return true;
    }

    int32_t m_traitAtom;
    int32_t m_defaultAttributeAtom;
    uint32_t m_valueByteSize;
    const void* m_defaultValue;
    uint32_t m_flags;
    uint32_t m_inheritMask;
    uint32_t m_inheritWordIndex;
    ENamespaceType m_namespaceType;
    PAFlag m_presentationAttributeMask;
    CTraitContainer* m_next;
    uint32_t m_valueAlignment;
    ListInheritSummary m_listSummary;
};

#endif // C_TRAIT_CONTAINER_H
