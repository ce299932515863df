// Test doubles for the trait machinery: a recording SVG element, small
// containers of a number, a text and a large blob, an animator that
// remembers what it was made for, and one fixed set of tables built once
// per test program (containers are static, as the real tables are).
// Header only: no part of the library.
#ifndef TRAIT_TEST_SUPPORT_H
#define TRAIT_TEST_SUPPORT_H

#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "CTraitAnimator.h"
#include "CTraitContainer.h"
#include "CTraitList.h"
#include "DOMTestSupport.h"
#include "SVGAtom.h"
#include "SVGElementValues.h"
#include "SVGTraitElement.h"
#include "XPAtom.h"
#include "XPStringUtils.h"

namespace traittest {

// Gives trait tests a small fixed set of containers and an element that records the calls made on
// it. tables() creates the atom table first, then the containers, which receive their list heads
// by reference; the Tables constructor then publishes the property and global lists in
// SVGElementValues. A TraitElement takes its class list as an argument and has its traits parsed
// on insertion. Text set on a container is converted and passed to setValueOpaque, whose result
// says whether the stored value changed.
enum Atom : int {
    kAtomZero = 15,
    kAtomBold = 107,
    kAtomColor = 129,
    kAtomCx = 148,
    kAtomFill = 228,
    kAtomFont = 241,
    kAtomHeight = 281,
    kAtomHref = 290,
    kAtomItalic = 312,
    kAtomNormal = 405,
    kAtomOpacity = 432,
    kAtomSpace = 552,
    kAtomStroke = 571,
    kAtomWidth = 681,
    kAtomX = 685,
    kAtomY = 716,
    kAtomKelvoAttributeNS = 84
};

// Made for a value offset; writes floats through the container.
class RecordingAnimator : public CTraitAnimator {
public:
    RecordingAnimator(SVGTraitElement* element, const CTraitContainer* container,
                      unsigned int offset)
        : CTraitAnimator(element, container, offset)
    {
    }
    bool setInterval(const CParentLink*, const XPString&, const XPString&, unsigned int,
                     AnimationType) override
    {
        return true;
    }
    // The container does the copying, so this animator holds no base value of its own.
    bool getBaseValue(const CParentLink*) override { return m_container->copyBaseValue(m_element); }
    bool applyAnimation(const CParentLink*, float fraction) override
    {
        ++applied;
        // The fraction itself is the value written: 0.25 is passed on as the float 0.25. The
        // source is the address of a float, so the container has to hold floats, as FloatContainer
        // does.
        return m_container->animateValueOpaque(m_element, m_valueOffset, &fraction, false);
    }
    void setInfo(unsigned int info) override { m_info = info; }

    SVGTraitElement* element() const { return m_element; }
    const CTraitContainer* container() const { return m_container; }
    unsigned int offset() const { return m_valueOffset; }
    // Counts calls, including those where the container returns false.
    int applied = 0;
};

class FloatContainer : public CTraitContainer {
public:
    FloatContainer(CTraitContainer*& list, int atom, unsigned int flags, float defaultValue,
                   long namespaceType = kNamespaceTypeAnonymous, PAFlag mask = 0,
                   int defaultAttributeAtom = kNoAtom)
        : CTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                          sizeof(float), alignof(float))
        , m_default(defaultValue)
    {
        // Members are initialized after the base class, so m_default has its value only here, not
        // in the base constructor call.
        setDefaultValue(&m_default);
    }
    using CTraitContainer::setValueOpaque;
    // Goes through setValueOpaque, so text that parses to the number already stored returns false.
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override
    {
        const float number = XPStringUtils::parseNumber(text, m_default);
        return setValueOpaque(element, value, &number);
    }
    // Writing 1.0 over 1.0 returns false, 2.0 over 1.0 returns true. A NaN is unequal even to
    // itself, so writing one always counts as a change.
    bool setValueOpaque(SVGTraitElement*, void* destination, const void* source) const override
    {
        float& stored = *static_cast<float*>(destination);
        const float wanted = *static_cast<const float*>(source);
        if (stored == wanted)
            return false;
        stored = wanted;
        return true;
    }
    // Creates a new animator on each call and keeps no pointer to it, so its lifetime is up to the
    // caller.
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element, unsigned int offset) const override
    {
        return new RecordingAnimator(element, this, offset);
    }

private:
    float m_default;
};

// A value that owns heap memory and holds a pointer, as strings, paths
// and colours do.
class StringContainer : public CTraitContainer {
public:
    StringContainer(CTraitContainer*& list, int atom, unsigned int flags, const char* defaultText,
                    long namespaceType = kNamespaceTypeAnonymous)
        : CTraitContainer(list, atom, kNoAtom, flags, namespaceType, 0, sizeof(XPString),
                          alignof(XPString))
        , m_default(defaultText)
    {
        setDefaultValue(&m_default);
    }
    using CTraitContainer::setValueOpaque;
    // Constructs the string in raw memory. This has to come before setValueOpaque, which compares
    // with and assigns to an existing XPString.
    void initialize(void* value) const override { new (value) XPString(); }
    // Ends the string's life and releases what it owns, but does not free the memory it sits in.
    void destroyTraitValue(void* value) const override { static_cast<XPString*>(value)->~XPString(); }
    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override
    {
        return setValueOpaque(element, value, &text);
    }
    bool setValueOpaque(SVGTraitElement*, void* destination, const void* source) const override
    {
        XPString& stored = *static_cast<XPString*>(destination);
        const XPString& wanted = *static_cast<const XPString*>(source);
        // Comparing isNull as well makes a switch between null and empty text count as a change,
        // even if == finds them equal.
        if (stored == wanted && stored.isNull() == wanted.isNull())
            return false;
        stored = wanted;
        return true;
    }

private:
    XPString m_default;
};

// A large plain value, to reach the end of the 16-bit offsets quickly.
class BlobContainer : public CTraitContainer {
public:
    // Eight blobs take 64000 bytes; a ninth would end at 72000, beyond 65535, the largest 16-bit
    // offset.
    static const unsigned int kSize = 8000;

    // An attribute unless other flags are given.
    BlobContainer(CTraitContainer*& list, int atom, unsigned int flags = kAttribute)
        : CTraitContainer(list, atom, kNoAtom, flags, kNamespaceTypeAnonymous, 0, kSize)
    {
        // The array has no initializer, so it is cleared before it is handed over as the default.
        std::memset(m_default, 0, sizeof m_default);
        setDefaultValue(m_default);
    }
    using CTraitContainer::setValueOpaque;
    bool setValueOpaque(SVGTraitElement*, void* destination, const void* source) const override
    {
        if (std::memcmp(destination, source, kSize) == 0)
            return false;
        std::memcpy(destination, source, kSize);
        return true;
    }

private:
    unsigned char m_default[kSize];
};

// Records every hook the trait machinery calls.
class TraitElement : public SVGTraitElement {
public:
    // The document is dereferenced to find the namespace, so it must not be null.
    TraitElement(XPDocument* document, const char* name, CTraitContainer* classList)
        : SVGTraitElement(document, XPString(), nullptr, XPString(name), XPString(),
                          document->getNamespaceCatalog()->find(kNamespaceTypeRootElement, 0),
                          classList)
    {
    }
    // Copies the records too: a clone of an element with three traitChanges starts with those
    // three.
    TraitElement(const TraitElement& other) = default;

    XPNode* cloneNodeShallow() const override { return new TraitElement(*this); }
    void OnInsertionInDocument() override
    {
        // The base class handles the insertion before the traits are parsed; removal runs the two
        // steps in the opposite order.
        SVGTraitElement::OnInsertionInDocument();
        getTraitList().parseAllTraits(this);
    }
    void OnRemovalFromDocument() override
    {
        getTraitList().OnRemovalFromDocument(this);
        SVGTraitElement::OnRemovalFromDocument();
    }

    SVGContext* getSVGContext() const override { return nullptr; }
    void setDefaultStatus(const unsigned short*, unsigned long) const override {}
    // Tests can clear bits in presentationFlags to limit which presentation attributes the element
    // reports.
    unsigned long getPresentationAttributeFlags() const override { return presentationFlags; }
    void traitValueChanged(ValuesBlockSelector block, int atom) override
    {
        traitChanges.emplace_back(block, atom);
    }
    void valuesChanged(ValuesBlockSelector block) override { valuesChanges.push_back(block); }
    void setFlagBaseValueChanged() override { ++baseValueChanges; }
    void removeDocumentAnimators() override { ++animatorRemovals; }
    SVGTraitDocument* getTraitDocument() const override { return nullptr; }
    // The converters of the element base are not here.
    bool getSVGColorFromCSSValue(const CSSValue&, SVGColor*) const override { return false; }
    bool getSVGPaintFromCSSValue(const CSSValue&, SVGPaint*) const override { return false; }
    bool getMatrixFromTransformString(const XPString&, SVGMatrix&) const override { return false; }
    bool urlIsValidPaintServer(const XPString&) const override { return false; }

    void childElementChanged(const SVGInt16Rect&) override {}
    void setElementChanged(bool changed, bool notifyParent) override
    {
        elementChanges.emplace_back(changed, notifyParent);
    }
    // Tells whether setElementChanged has been called at all, whatever its arguments; clearing
    // elementChanges resets it.
    bool elementChanged() const override { return !elementChanges.empty(); }

    unsigned long presentationFlags = 0xFFFFFFFFul;
    // Kept in call order, so a test can check the sequence as well as the number of calls.
    std::vector<std::pair<ValuesBlockSelector, int>> traitChanges;
    std::vector<ValuesBlockSelector> valuesChanges;
    std::vector<std::pair<bool, bool>> elementChanges;
    int baseValueChanges = 0;
    int animatorRemovals = 0;
};

// One set of tables for the whole test program, built after the atoms.
//   CSS properties: fill (inherited unless given, float), opacity
//   (inheritable, float), font (shorthand), color (not animatable).
//   Every element: xml:space (inheritable text).
//   The element type: x, y (text), width (default attribute "0"), fill
//   (the animation element's attribute of that name), xlink:href (text),
//   and the extension attribute attributeNS.
struct Tables {
    // The three heads must stay above the containers. Members are initialized in declaration
    // order, and a head declared later would be reset to null after the containers had used it.
    CTraitContainer* properties = nullptr;
    CTraitContainer* globalAttributes = nullptr;
    CTraitContainer* classList = nullptr;
    // 0xc1 holds 0x01 and 0x80, the generator's bits for a CSS property and an inheritable trait;
    // 0x40 is what sets it apart from opacity's 0x81.
    FloatContainer fill{properties, kAtomFill, 0xc1 | 0x08, 1.0f, 1, 0x8};
    FloatContainer opacity{properties, kAtomOpacity, 0x81 | 0x08, 1.0f, 1, 0x80};
    // Without 0x80 this property is not inheritable, and its presentation mask is 0.
    FloatContainer font{properties, kAtomFont, 0x2001 | 0x08, 0.0f, 1, 0};
    // 0xc5 is fill's 0xc1 plus 0x04, the bit the generator sets for rows marked fixed; 0x08 is
    // left out here.
    FloatContainer color{properties, kAtomColor, 0xc5, 0.0f, 1, 0x1};
    StringContainer space{globalAttributes, kAtomSpace, 0x82 | 0x08, "default", kNamespaceTypeXML};
    FloatContainer x{classList, kAtomX, 0x02 | 0x08, 0.0f};
    StringContainer y{classList, kAtomY, 0x02 | 0x08, "y default"};
    FloatContainer width{classList, kAtomWidth, 0x02 | 0x08, 0.0f, kNamespaceTypeAnonymous, 0,
                         kAtomZero};
    // Shares its atom with the property above; the list and the namespace type tell the two apart.
    FloatContainer fillAttribute{classList, kAtomFill, 0x02 | 0x08, 0.0f};
    StringContainer href{classList, kAtomHref, 0x02 | 0x08, "", kNamespaceTypeXLink};
    FloatContainer attributeNS{classList, kAtomKelvoAttributeNS, 0x02 | 0x08, 0.0f,
                               kNamespaceTypeKelvo};

    Tables()
    {
        // Runs after all the containers are built, so the heads are final. A second Tables object
        // would replace these shared pointers, so tests should use tables().
        SVGElementValues::m_CSSPropertiesTraitContainerList = properties;
        SVGElementValues::m_pGlobalAttributeTraitContainerList = globalAttributes;
    }
};

inline SVGAtom& atoms()
{
    static SVGAtom table;
    return table;
}

inline Tables& tables()
{
    // Creating the atoms first also means they are destroyed last, since function statics are
    // destroyed in reverse order of construction.
    atoms();
    static Tables built;
    return built;
}

inline float floatAt(const void* value)
{
    // A null pointer gives -12345, so a missing value shows up as a failed comparison rather than
    // a crash.
    return value ? *static_cast<const float*>(value) : -12345.0f;
}

} // namespace traittest

#endif // TRAIT_TEST_SUPPORT_H
