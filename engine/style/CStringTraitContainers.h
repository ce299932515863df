// The trait containers of texts: plain texts, references to other
// elements (an XLink href), and the "none" or url(...) values of filter,
// clip-path, mask and the markers. Values that name an element by a local
// reference ("#id") register the element with its document while they hold
// it, and are only stored for elements that are in a document.
#ifndef C_STRING_TRAIT_CONTAINERS_H
#define C_STRING_TRAIT_CONTAINERS_H

#include "CTraitContainer.h"
#include "SVGIdType.h"
#include "XPString.h"

class Changeable;

class CXPStringTraitContainer : public CTraitContainer {
public:
    CXPStringTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                            unsigned int flags, long namespaceType, PAFlag mask,
                            const XPString& defaultValue);
    using CTraitContainer::setValueOpaque;

    // The text itself.
    virtual XPString parseValue(const XPString& text) const;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

protected:
    // For values that hold more than the text.
    CXPStringTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                            unsigned int flags, long namespaceType, PAFlag mask,
                            const XPString& defaultValue, unsigned int valueByteSize,
                            unsigned int valueAlignment);

private:
    XPString m_textDefault;
};

// A reference text, and whether (as whom, under which kind) it is
// registered with the document.
struct CObjectReference {
    XPString text;
    Changeable* registeredElement = nullptr;
    SVGIdType idType = 0;
};

class CObjectReferenceTraitContainer : public CXPStringTraitContainer {
public:
    CObjectReferenceTraitContainer(CTraitContainer*& list, int atom, int defaultAttributeAtom,
                                   unsigned int flags, long namespaceType, PAFlag mask,
                                   SVGIdType idType);
    using CTraitContainer::setValueOpaque;

    bool setTraitValueString(SVGTraitElement* element, void* value,
                             const XPString& text) const override;
    // Sources are references; only their text is read. False, storing
    // nothing, for an equal text or an element outside any document.
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    void initialize(void* value) const override;
    void destroyTraitValue(void* value) const override;
    const XPString& getReferencedElementId(const void* value) const override;

    SVGIdType getIdType() const { return m_idType; }
    CTraitAnimator* getTraitAnimator(SVGTraitElement* element,
                                     unsigned int valueOffset) const override;

private:
    SVGIdType m_idType;
    CObjectReference m_referenceDefault;
};

// "none" (kept as the empty text) or the address of a url(...) value.
class CXPStringCSSValueNoneOrURITraitContainer : public CXPStringTraitContainer {
public:
    CXPStringCSSValueNoneOrURITraitContainer(CTraitContainer*& list, int atom,
                                             int defaultAttributeAtom, unsigned int flags,
                                             long namespaceType, PAFlag mask,
                                             const XPString& defaultValue, SVGIdType idType);
    using CTraitContainer::setValueOpaque;

    // The address inside url(...); the empty text for "none" and for
    // anything that is not one URI.
    XPString parseValue(const XPString& text) const override;
    // False, storing nothing, for an equal text or an element outside any
    // document.
    bool setValueOpaque(SVGTraitElement* element, void* destination,
                        const void* source) const override;
    const XPString& getReferencedElementId(const void* value) const override;

    SVGIdType getIdType() const { return m_idType; }

private:
    SVGIdType m_idType;
};

// Registers (or unregisters) the element with its document as referencing
// the id of a local reference ("#id"); false, doing nothing, for any other
// reference or an element without a document.
bool registerTraitReference(SVGTraitElement* element, const XPString& reference,
                            SVGIdType idType, bool add);

#endif // C_STRING_TRAIT_CONTAINERS_H
