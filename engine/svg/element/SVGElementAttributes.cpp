// Keeping an element consistent when its attributes change after it was
// built (from a script or the DOM), its id in the document's registry,
// and event attributes such as onclick turned into DOM listeners.
#include "SVGElementImpl.h"

#include <memory>

#include "CSSPropertyDeclaration.h"
#include "CSSStyleDeclaration.h"
#include "CTraitContainer.h"
#include "SVGAttributeWalk.h"
#include "SVGChangeBracket.h"
#include "SVGContext.h"
#include "SVGDocumentAtoms.h"
#include "TraitAtoms.h"
#include "XPAtom.h"
#include "XPNamedNodeMap.h"

namespace {

// An event attribute: the event type it listens for, whether it is read
// when the element is built and when it changes, and whether the
// extension namespace may carry it then too.
struct EventAttribute {
    const char* name;
    const char* eventType;
    bool atConstruction;
    bool onChange;
    bool extensionAtConstruction;
    bool extensionOnChange;
};

const EventAttribute kEventAttributes[] = {
    // Timing events are taken only when the element is built; later
    // changes of them are the animation's own attributes.
    {"onbegin", "begin", true, false, false, false},
    {"onend", "end", true, false, false, false},
    {"onrepeat", "repeat", true, false, false, false},
    {"onclick", "click", true, true, false, false},
    {"onmousedown", "mousedown", true, true, false, false},
    {"onmousemove", "mousemove", true, true, false, false},
    {"onmouseout", "mouseout", true, true, false, false},
    {"onmouseover", "mouseover", true, true, false, false},
    {"onmouseup", "mouseup", true, true, false, false},
    {"onkeydown", "keydown", true, true, true, true},
    {"onkeypress", "keypress", true, true, true, true},
    {"onkeyup", "keyup", true, true, true, true},
    {"onactivate", "DOMActivate", true, true, true, false},
    {"onfocusin", "DOMFocusIn", true, true, true, false},
    {"onfocusout", "DOMFocusOut", true, true, true, false},
    {"onload", "SVGLoad", true, true, false, false},
};

const EventAttribute* findEventAttribute(const XPString& localName)
{
    if (localName.length() < 3 || localName[0] != 'o' || localName[1] != 'n')
        return nullptr;
    for (const EventAttribute& attribute : kEventAttributes) {
        if (localName.compare(attribute.name) == 0)
            return &attribute;
    }
    return nullptr;
}

XPString localNameOf(const XPString& qualifiedName)
{
    const XPString::size_type colon = qualifiedName.rfind(':');
    return colon == XPString::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

// The atom an attribute's traits are matched by: the local name among the
// plain atoms (the extension namespace's atoms for its names); -1 for
// other namespaces.
long attributeAtom(ENamespaceType type, const XPString& localName)
{
    switch (type) {
    case kNamespaceTypeAnonymous:
    case kNamespaceTypeXML:
    case kNamespaceTypeXLink:
        return XPAtom::stringID(localName);
    case kNamespaceTypeKelvo:
        return XPAtom::kelvoNSStringID(localName);
    default:
        return XPAtom::kNotAnAtom;
    }
}

// The failed-condition bit of a conditional-processing attribute, or 0.
unsigned int conditionBit(long atom)
{
    switch (atom) {
    case kAtomRequiredFeatures:
        return SVGElementImpl::kFailedRequiredFeatures;
    case kAtomRequiredExtensions:
        return SVGElementImpl::kFailedRequiredExtensions;
    case kAtomSystemLanguage:
        return SVGElementImpl::kFailedSystemLanguage;
    default:
        return 0;
    }
}

} // namespace

// --- Ids ----------------------------------------------------------------------

void SVGElementImpl::setId(const XPString& id)
{
    if (id == m_id)
        return;
    const bool registered = isInDocument();
    if (registered && !m_id.empty())
        removeNamedElement();
    m_id = id;
    if (registered && !m_id.empty())
        addNamedElement();
    setElementChanged(true, true);
}

void SVGElementImpl::setIdAttribute(const XPString& id)
{
    setAttribute(XPAtom::atom(kTraitAtomId), id);
}

// --- Attribute changes --------------------------------------------------------

void SVGElementImpl::attributeChangedNS(const XPNamespace* ns, const XPString& name,
                                        const XPString& value, bool removed)
{
    // A default attribute the values write for themselves needs no
    // answer.
    if (isWritingDefaultAttribute() || !isInAnySVGOrDerizEDINamespace())
        return;
    SVGChangeBracket bracket(getSVGContext());
    const XPString effective = removed ? XPString::emptyNonNullXPString() : value;
    const ENamespaceType type = ns ? ns->getType() : kNamespaceTypeAnonymous;
    const XPString localName = type == kNamespaceTypeAnonymous ? name : localNameOf(name);
    const long atom = attributeAtom(type, localName);

    PresentationAttribute presentation;
    bool handled = false;
    if (findPresentationAttribute(type, name, atom, presentation))
        handled = presentationAttributeChanged(presentation, effective);
    else if (type == kNamespaceTypeAnonymous)
        handled = plainAttributeChanged(name, atom, effective, removed);
    else
        handled = namespacedAttributeChanged(type, localName, atom, effective);
    if (handled)
        traitValueChanged(kBaseValues, static_cast<int>(atom));
}

bool SVGElementImpl::presentationAttributeChanged(const PresentationAttribute& attribute,
                                                  const XPString& value)
{
    if (value.empty()) {
        if (!m_presentationStyle)
            return false;
        m_presentationStyle->deletePropertyDeclaration(attribute.property, false);
    } else {
        // A value that is no valid declaration counts as no attribute, as
        // it would had the element been built with it.
        std::unique_ptr<CSSPropertyDeclaration> declaration(
            parsePresentationAttribute(attribute.property, value));
        if (declaration && !m_presentationStyle)
            setPresentationStyle(new CSSStyleDeclaration());
        if (declaration) {
            m_presentationStyle->replaceOrAppendPropertyDeclaration(attribute.property,
                                                                    declaration.get());
            declaration.release();
        } else if (m_presentationStyle) {
            m_presentationStyle->deletePropertyDeclaration(attribute.property, false);
        }
    }
    recomputePropertyWithoutModifyingStyleAttribute(attribute.property);
    return true;
}

bool SVGElementImpl::plainAttributeChanged(const XPString& name, long atom,
                                           const XPString& value, bool removed)
{
    if (atom == kTraitAtomId) {
        const XPString previous = m_id;
        setId(value);
        // Selectors naming the id may match the element or below it.
        if (m_id != previous)
            recascadeBranch();
        return true;
    }
    if (atom == kAtomClass) {
        recascadeBranch();
        return true;
    }
    if (atom == kAtomStyle) {
        // The element's own declaration wrote the text: it is in step.
        if (m_inStyleUpdate)
            return false;
        parseStyleAttribute();
        recascadeBranch();
        return true;
    }
    if (const unsigned int bit = conditionBit(atom)) {
        updateConditionFlag(bit, value, removed);
        return true;
    }
    if (const EventAttribute* event = findEventAttribute(name)) {
        if (!event->onChange)
            return false;
        setEventHandler(XPString(event->eventType), value);
        return true;
    }
    const CTraitContainer* descriptor =
        atom >= 0 ? getTraitList().getTraitContainer(static_cast<int>(atom), false) : nullptr;
    if (!descriptor || descriptor->getNamespaceType() != kNamespaceTypeAnonymous)
        return false;
    CTraitList& traits = getTraitList();
    return removed ? traits.traitRemoved(this, static_cast<int>(atom), false)
                   : traits.setTraitValue(this, static_cast<int>(atom), false, value);
}

bool SVGElementImpl::namespacedAttributeChanged(ENamespaceType type, const XPString& localName,
                                                long atom, const XPString& value)
{
    const CTraitContainer* descriptor =
        atom >= 0 ? getTraitList().getTraitContainer(static_cast<int>(atom), false) : nullptr;
    if (descriptor && descriptor->getNamespaceType() == type) {
        // The value in force is read again, from whichever version of the
        // namespace gives it: removing the attribute in one version keeps
        // a value given in another.
        const XPNamedNodeMap* attributes = getXPAttributes();
        CTraitList& traits = getTraitList();
        if (!attributes || !attributes->hasXPNamedItemNS(type, -1, localName))
            return traits.traitRemoved(this, static_cast<int>(atom), false);
        return traits.setTraitValue(this, static_cast<int>(atom), false,
                                    attributes->getXPNamedItemValueNS(type, -1, localName, nullptr));
    }
    if (type != kNamespaceTypeKelvo)
        return false;
    const EventAttribute* event = findEventAttribute(localName);
    if (!event || !event->extensionOnChange)
        return false;
    setEventHandler(XPString(event->eventType), value);
    return true;
}

// --- Event attributes ---------------------------------------------------------

void SVGElementImpl::parseEventHandlers()
{
    SVGVisitAttributes(*this, [this](ENamespaceType type, const XPNameValuePair& attribute) {
        if (attribute.m_value.empty()
            || (type != kNamespaceTypeAnonymous && type != kNamespaceTypeKelvo))
            return;
        const bool extension = type == kNamespaceTypeKelvo;
        const EventAttribute* event =
            findEventAttribute(extension ? localNameOf(attribute.m_name) : attribute.m_name);
        if (event && (extension ? event->extensionAtConstruction : event->atConstruction))
            setEventHandler(XPString(event->eventType), attribute.m_value);
    });
}

void SVGElementImpl::readAttributesAtConstruction()
{
    const XPNamedNodeMap* attributes = getXPAttributes();
    if (attributes && attributes->getFirstAttr()) {
        m_id = getAttribute(XPAtom::atom(kTraitAtomId));
        parseStyleText(getAttribute(XPAtom::atom(kAtomStyle)));
        parseEventHandlers();
        return;
    }
    // A parsed element's attributes are records only. One pass over them
    // finds the first record of each name, as getAttribute would, and
    // tells whether any record could be an event attribute at all: one
    // without a namespace only by a name beginning "on", one in the
    // extension namespace is left to the full search, others never are.
    const XPString* id = nullptr;
    const XPString* style = nullptr;
    bool mayHaveEventAttribute = false;
    const int32_t count = attributes ? attributes->getPairCount() : 0;
    if (count > 0) {
        // A name's length rules out most records before any comparison.
        const XPString& idName = XPAtom::atom(kTraitAtomId);
        const XPString& styleName = XPAtom::atom(kAtomStyle);
        const XPString::size_type idLength = idName.length();
        const XPString::size_type styleLength = styleName.length();
        for (int32_t i = 0; i < count; ++i) {
            const XPNameValuePair& pair = attributes->getPair(i);
            const XPString& name = pair.m_name;
            const XPString::size_type length = name.length();
            if (!id && length == idLength && name == idName) {
                id = &pair.m_value;
            } else if (!style && length == styleLength && name == styleName) {
                style = &pair.m_value;
            } else if (!mayHaveEventAttribute) {
                const ENamespaceType type =
                    pair.m_namespace ? pair.m_namespace->getType() : kNamespaceTypeAnonymous;
                mayHaveEventAttribute = type == kNamespaceTypeKelvo
                    || (type == kNamespaceTypeAnonymous && length > 2 && name[0] == 'o'
                        && name[1] == 'n');
            }
        }
    }
    if (id && !id->empty())
        m_id = *id;
    else
        m_id = XPString::emptyNonNullXPString();
    if (style)
        parseStyleText(*style);
    if (mayHaveEventAttribute)
        parseEventHandlers();
}

void SVGElementImpl::parseEventHandler(const XPString& attribute, const XPString& eventType)
{
    const XPString script = getAttribute(attribute);
    if (!script.empty())
        setEventHandler(eventType, script);
}

void SVGElementImpl::setEventHandler(const XPString& eventType, const XPString& script)
{
    if (script.empty()) {
        setDefaultEventListener(eventType, nullptr);
        return;
    }
    SVGContext* context = getSVGContext();
    if (XPEventListener* listener =
            context ? context->createEventListener(this, eventType, script) : nullptr)
        setDefaultEventListener(eventType, listener);
}
