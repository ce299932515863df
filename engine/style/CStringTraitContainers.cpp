/*
 * Stores trait values that are texts and keeps the document's record of referencing elements in
 * step with them. A text enters through setTraitValueString, which turns it into a value and hands
 * it to the virtual setValueOpaque, where the writing is done. Plain texts are just stored; the
 * two reference containers withdraw the registration of the old text, store the new one and
 * register that through registerTraitReference. One keeps a note of its registration inside the
 * value, the other derives it again from the stored text. Both refuse to store while the element
 * is outside a document.
 */
#include "CStringTraitContainers.h"

#include "CDiscreteTraitAnimators.h"
#include "CSSPrimitiveValue.h"
#include "CSSValue.h"
#include "CTraitContainerSupport.h"
#include "SVGTraitDocument.h"
#include "SVGTraitElement.h"
#include "TraitAtoms.h"

namespace {

bool isLocalReference(const XPString& reference)
{
    // The empty test has to come first because reference[0] is read next. Only the first character
    // counts: "#a" is local, "b.svg#a" is not.
    return !reference.empty() && reference[0] == '#';
}

} // namespace

// Adding and removing share one function so that both derive the id in the same way. A removal has
// to be given the same text and kind as the addition it takes back.
bool registerTraitReference(SVGTraitElement* element, const XPString& reference,
                            SVGIdType idType, bool add)
{
    // The text first: most values name no element, and asking for the
    // document is a virtual call.
    if (!element || !isLocalReference(reference))
        return false;
    SVGTraitDocument* document = element->getTraitDocument();
    if (!document)
        return false;
    // Drops the '#', so "#clip1" is recorded under the id "clip1".
    const XPString id = reference.substr(1);
    if (add)
        document->addReferencingElement(element, id, idType);
    else
        document->removeReferencingElement(element, id, idType);
    // True says that the document was told, not that an element with this id exists; nothing here
    // looks it up.
    return true;
}

CXPStringTraitContainer::CXPStringTraitContainer(CTraitContainer*& list, int atom,
                                                 int defaultAttributeAtom, unsigned int flags,
                                                 long namespaceType, PAFlag mask,
                                                 const XPString& defaultValue)
    : CXPStringTraitContainer(list, atom, defaultAttributeAtom, flags, namespaceType, mask,
                              defaultValue, sizeof(XPString), alignof(XPString))
{
}

// Both constructors end up here, so kAnimatedByAnimate is set for each container built on this
// class. The byte size and alignment must describe the type that initialize constructs.
CXPStringTraitContainer::CXPStringTraitContainer(CTraitContainer*& list, int atom,
                                                 int defaultAttributeAtom, unsigned int flags,
                                                 long namespaceType, PAFlag mask,
                                                 const XPString& defaultValue,
                                                 unsigned int valueByteSize,
                                                 unsigned int valueAlignment)
    : CTraitContainer(list, atom, defaultAttributeAtom, flags | kAnimatedByAnimate, namespaceType,
                      mask, valueByteSize, valueAlignment)
    , m_textDefault(defaultValue)
{
    // Done in the body because m_textDefault is constructed only after the base class, which
    // therefore cannot be given its contents earlier.
    setDefaultValue(&m_textDefault);
}

// A hook for derived containers: setTraitValueString calls it virtually, so overriding it changes
// how a text is read without repeating how it is stored.
XPString CXPStringTraitContainer::parseValue(const XPString& text) const
{
    return text;
}

bool CXPStringTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                  const XPString& text) const
{
    const XPString parsed = parseValue(text);
    return setValueOpaque(element, value, &parsed);
}

// The element is not used, since a plain text names nothing that would have to be registered.
bool CXPStringTraitContainer::setValueOpaque(SVGTraitElement*, void* destination,
                                             const void* source) const
{
    return storeIfDifferent<XPString>(destination, source);
}

void CXPStringTraitContainer::initialize(void* value) const
{
    constructValue<XPString>(value);
}

void CXPStringTraitContainer::destroyTraitValue(void* value) const
{
    destroyValue<XPString>(value);
}

// Adds kDiscrete and kCanReferenceElement to whatever flags the caller passes, and gives the base
// class the size of the whole CObjectReference rather than that of its text.
CObjectReferenceTraitContainer::CObjectReferenceTraitContainer(CTraitContainer*& list, int atom,
                                                               int defaultAttributeAtom,
                                                               unsigned int flags,
                                                               long namespaceType, PAFlag mask,
                                                               SVGIdType idType)
    : CXPStringTraitContainer(list, atom, defaultAttributeAtom,
                              flags | kDiscrete | kCanReferenceElement, namespaceType, mask,
                              XPString(), sizeof(CObjectReference), alignof(CObjectReference))
    , m_idType(idType)
{
    // Replaces the default set by the base constructor, which is a bare XPString. Values here are
    // read as CObjectReference, so the default has to be one too.
    setDefaultValue(&m_referenceDefault);
}

// Takes the text as it stands, without parseValue. The temporary reference carries only the text;
// its registration fields keep their initial values and are not read from a source.
bool CObjectReferenceTraitContainer::setTraitValueString(SVGTraitElement* element, void* value,
                                                         const XPString& text) const
{
    CObjectReference reference;
    reference.text = text;
    return setValueOpaque(element, value, &reference);
}

bool CObjectReferenceTraitContainer::setValueOpaque(SVGTraitElement* element, void* destination,
                                                    const void* source) const
{
    CObjectReference& stored = *static_cast<CObjectReference*>(destination);
    const XPString& text = static_cast<const CObjectReference*>(source)->text;
    if (stored.text == text)
        return false;
    // A detached element keeps its old text, to be parsed again when it
    // is inserted.
    if (!element || !element->isInDocument())
        return false;
    // Withdrawn while stored.text still holds the old id, and under the kind noted when the
    // registration was made. A text that never registered has a null pointer here and skips this.
    if (stored.registeredElement) {
        registerTraitReference(element, stored.text, stored.idType, false);
        stored.registeredElement = nullptr;
    }
    stored.text = text;
    // The pointer is set only if the document was really told. Going from "#a" to "b.svg" removes
    // "a", registers nothing and leaves the pointer null, so the next change has nothing to
    // withdraw.
    if (registerTraitReference(element, text, m_idType, true)) {
        stored.registeredElement = element;
        stored.idType = m_idType;
    }
    return true;
}

// Has to build the full structure, not just the text as the base class would: setValueOpaque reads
// registeredElement before it first writes it, so it must start out null.
void CObjectReferenceTraitContainer::initialize(void* value) const
{
    constructValue<CObjectReference>(value);
}

// Overridden together with initialize, because the value must be destroyed as the same type it was
// constructed as.
void CObjectReferenceTraitContainer::destroyTraitValue(void* value) const
{
    destroyValue<CObjectReference>(value);
}

// The text comes back as stored, with its leading '#', unlike the id given to the document. The
// reference points into the value and changes along with it.
const XPString& CObjectReferenceTraitContainer::getReferencedElementId(const void* value) const
{
    return static_cast<const CObjectReference*>(value)->text;
}

CXPStringCSSValueNoneOrURITraitContainer::CXPStringCSSValueNoneOrURITraitContainer(
    CTraitContainer*& list, int atom, int defaultAttributeAtom, unsigned int flags,
    long namespaceType, PAFlag mask, const XPString& defaultValue, SVGIdType idType)
    : CXPStringTraitContainer(list, atom, defaultAttributeAtom,
                              flags | kDiscrete | kCanReferenceElement, namespaceType, mask,
                              defaultValue)
    , m_idType(idType)
{
}

// Reads "url(#a)" as "#a", which setValueOpaque can then register under "a". Since unreadable
// input gives the same empty text as "none", setting it clears an earlier reference instead of
// keeping it.
XPString CXPStringCSSValueNoneOrURITraitContainer::parseValue(const XPString& text) const
{
    if (text == "none")
        return XPString();
    // The filter property's syntax serves every container of this class.
    const auto block = CTraitContainerSupport::parseAsProperty(kTraitAtomFilter, text, nullptr);
    const CSSValue* value = CTraitContainerSupport::singleValue(block.get());
    if (!value || value->getPrimitiveType() != CSS_URI)
        return XPString();
    return value->getStringValue();
}

bool CXPStringCSSValueNoneOrURITraitContainer::setValueOpaque(SVGTraitElement* element,
                                                              void* destination,
                                                              const void* source) const
{
    XPString& stored = *static_cast<XPString*>(destination);
    const XPString& text = *static_cast<const XPString*>(source);
    // Also keeps an unchanged reference from being removed and registered again.
    if (stored == text)
        return false;
    if (!element || !element->isInDocument())
        return false;
    // The order matters: the old id is taken from the stored text, so it must be withdrawn before
    // the assignment. The results are ignored because no note is kept; an empty or non-local text
    // makes either call do nothing.
    registerTraitReference(element, stored, m_idType, false);
    stored = text;
    registerTraitReference(element, stored, m_idType, true);
    return true;
}

const XPString& CXPStringCSSValueNoneOrURITraitContainer::getReferencedElementId(
    const void* value) const
{
    return *static_cast<const XPString*>(value);
}

// Containers that do not override this, such as the "none" or url(...) one, are animated as plain
// texts as well. Nothing here keeps or deletes the new animator.
CTraitAnimator* CXPStringTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                          unsigned int valueOffset) const
{
    return new CXPStringTraitAnimator(element, this, valueOffset);
}

CTraitAnimator* CObjectReferenceTraitContainer::getTraitAnimator(SVGTraitElement* element,
                                                                 unsigned int valueOffset) const
{
    return new CObjectReferenceTraitAnimator(element, this, valueOffset);
}
