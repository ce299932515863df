// The element's CSS properties from their four sources: the presentation
// attributes and the style attribute (turned into declarations here), the
// document's author sheets and the user sheet. The cascade weighs them
// and each winning value is stored through the property's converter.
#include "SVGElementImpl.h"

#include <memory>

#include "CSSCascade.h"
#include "CSSCascadeRecords.h"
#include "CSSParser.h"
#include "CSSParserState.h"
#include "CSSPropertyDeclaration.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "CTraitContainer.h"
#include "SVGAttributeWalk.h"
#include "SVGChangeBracket.h"
#include "SVGDocument.h"
#include "SVGDocumentAtoms.h"
#include "SVGScopedFlag.h"
#include "XPAtom.h"
#include "XPBranchWalk.h"
#include "XPHashIndex.h"
#include "XPStringUtils.h"
#include "XPZString.h"

namespace {

// Style-attribute and presentation-attribute problems go to the status
// line at this priority.
const unsigned long kAttributeErrorPriority = 10;

// The namespace code of the plain CSS properties; they are written as
// attributes in no namespace. Extension properties carry the extension
// namespace's code, as their attributes do.
const ENamespaceType kCSSPropertyNamespace = static_cast<ENamespaceType>(1);

XPString lowerCased(const XPString& text)
{
    XPString lowered(text);
    XPStringUtils::tolower(lowered);
    return lowered;
}

bool startsWithURL(const XPString& text, XPString::size_type at)
{
    if (at + 4 > text.length() || text[at + 3] != '(')
        return false;
    return (text[at] | 0x20) == 'u' && (text[at + 1] | 0x20) == 'r' && (text[at + 2] | 0x20) == 'l';
}

// Whether a presentation attribute's value would end its declaration or
// block: a ";", "{" or "}" outside a string, an unquoted url() and an
// escape. Such a value could carry declarations of other properties.
bool holdsDeclarationBreak(const XPString& value)
{
    const XPString::size_type length = value.length();
    for (XPString::size_type i = 0; i < length; ++i) {
        const char c = value[i];
        if (c == '\\') {
            ++i;
        } else if (c == '"' || c == '\'') {
            for (++i; i < length && value[i] != c; ++i) {
                if (value[i] == '\\')
                    ++i;
            }
        } else if (startsWithURL(value, i)) {
            XPString::size_type j = value.find_first_not_of(" \t\r\n\f", i + 4);
            // A quoted address is read as a string by the loop.
            if (j == XPString::npos || value[j] == '"' || value[j] == '\'') {
                i += 3;
                continue;
            }
            for (; j < length && value[j] != ')'; ++j) {
                if (value[j] == '\\')
                    ++j;
            }
            i = j;
        } else if (c == ';' || c == '{' || c == '}') {
            return true;
        }
    }
    return false;
}

// The declarations of a style attribute's text (or a presentation
// attribute's) for an element of the document, which knows texts it saw.
CSSStyleDeclaration* parseDeclarations(SVGDocument* document, const XPString& text,
                                       XPZString& error)
{
    return document ? document->parseStyleAttribute(text, error)
                    : CSSParser::parseStyleAttribute(text, error);
}

} // namespace

// --- Declarations -----------------------------------------------------------

CSSStyleDeclaration* SVGElementImpl::getStyle()
{
    if (!m_style)
        m_style = makeStyleDeclaration(nullptr);
    return m_style;
}

const CSSStyleDeclaration* SVGElementImpl::getStyle() const
{
    return const_cast<SVGElementImpl*>(this)->getStyle();
}

void SVGElementImpl::parseStyleAttribute()
{
    if (m_style && m_style->getLength() > 0) {
        m_style->deleteListEntries();
        resetAllPropertiesToDefaultValues();
        setElementChanged(true, true);
    }
    parseStyleText(getAttribute(XPAtom::atom(kAtomStyle)));
}

void SVGElementImpl::parseStyleText(const XPString& text)
{
    if (text.empty())
        return;
    SVGDocument* document = getSVGOwnerDocument();
    // A text the document has parsed without a message before is copied
    // from that parse, which leaves no message to make room for.
    std::unique_ptr<CSSStyleDeclaration> parsed(
        document ? document->copyOfParsedStyleAttribute(text) : nullptr);
    if (!parsed) {
        XPZString error;
        parsed.reset(parseDeclarations(document, text, error));
        if (CSSParser::leftMessage(error))
            setDefaultStatus(error.unicode_str(), kAttributeErrorPriority);
    }
    if (!parsed || parsed->getLength() == 0)
        return;
    if (!m_style) {
        parsed->setStyleParentElement(this);
        parsed->setXPOwnerElement(this);
        m_style = parsed.release();
        return;
    }
    m_style->transferAllPropertyDeclarationsFrom(parsed.get());
}

bool SVGElementImpl::findPresentationAttribute(ENamespaceType type, const XPString& name,
                                               long atom, PresentationAttribute& out) const
{
    ENamespaceType propertyNamespace = type;
    if (type == kNamespaceTypeAnonymous) {
        // Most attributes name no property: the name is kept only for one
        // that does.
        out.id = atom >= 0 ? atom : XPAtom::stringID(name);
        propertyNamespace = kCSSPropertyNamespace;
    } else if (type == kNamespaceTypeKelvo) {
        const XPString::size_type colon = name.rfind(':');
        out.property = colon == XPString::npos ? name : name.substr(colon + 1);
        out.id = XPAtom::kelvoNSStringID(out.property);
    } else {
        return false;
    }
    // The shorthands belong to no group: they would hide the longhands'
    // own attributes.
    out.descriptor = getPropertyDescriptor(out.id);
    const bool accepted = out.descriptor && !out.descriptor->traitIsShorthand()
        && out.descriptor->getNamespaceType() == propertyNamespace
        && out.descriptor->traitMatchesPresentationAttributeFlags(m_presentationAttributeFlags);
    if (accepted && type == kNamespaceTypeAnonymous)
        out.property = name;
    return accepted;
}

CSSPropertyDeclaration* SVGElementImpl::parsePresentationAttribute(const XPString& property,
                                                                   const XPString& value) const
{
    // The plain forms most values take (a hex colour, often a different one
    // on each element, a number, a keyword) need no parse.
    if (CSSPropertyDeclaration* plain = CSSParser::parsePlainDeclaration(property, value))
        return plain;
    XPZString error;
    std::unique_ptr<CSSStyleDeclaration> parsed;
    if (!holdsDeclarationBreak(value)) {
        XPString text(property);
        text += ':';
        text += value;
        SVGDocument* document = getSVGOwnerDocument();
        // A text that parsed into one declaration of the property before
        // needs a copy of that declaration only.
        if (std::unique_ptr<CSSPropertyDeclaration> known{
                document ? document->copyOfParsedDeclaration(text) : nullptr}) {
            if (known->getProperty() == property)
                return known.release();
        }
        parsed.reset(parseDeclarations(document, text, error));
    }
    const bool accepted = parsed && parsed->getLength() == 1
        && parsed->getPropertyDeclaration(0ul)->getProperty() == property;
    if (!CSSParser::leftMessage(error) && !accepted)
        error = CSSParser::messageForError(kCSSErrBadDeclaration);
    if (CSSParser::leftMessage(error))
        setDefaultStatus(error.unicode_str(), kAttributeErrorPriority);
    return accepted ? parsed->getPropertyDeclaration(0ul, true) : nullptr;
}

void SVGElementImpl::setAndParseAllowedPresentationAttributes(unsigned long allowedGroups)
{
    m_presentationAttributeFlags = allowedGroups;
    setPresentationStyle(nullptr);
    if (allowedGroups == 0)
        return;
    std::unique_ptr<CSSStyleDeclaration> built;
    SVGVisitAttributes(*this, [&](ENamespaceType type, const XPNameValuePair& entry) {
        // Most attributes are known atoms that name no property: their atom
        // alone rules them out, as the full look-up would.
        if (entry.m_value.empty()
            || (type == kNamespaceTypeAnonymous && entry.m_atomID >= 0
                && !getPropertyDescriptor(entry.m_atomID)))
            return;
        PresentationAttribute attribute;
        if (!findPresentationAttribute(type, entry.m_name, entry.m_atomID, attribute))
            return;
        std::unique_ptr<CSSPropertyDeclaration> declaration(
            parsePresentationAttribute(attribute.property, entry.m_value));
        if (!declaration)
            return;
        if (!built)
            built.reset(new CSSStyleDeclaration());
        built->replaceOrAppendPropertyDeclaration(attribute.property, declaration.get());
        declaration.release();
    });
    setPresentationStyle(built.release());
}

void SVGElementImpl::setPresentationStyle(CSSStyleDeclaration* declaration)
{
    if (declaration == m_presentationStyle)
        return;
    delete m_presentationStyle;
    m_presentationStyle = declaration;
    if (m_presentationStyle) {
        m_presentationStyle->setStyleParentElement(nullptr);
        m_presentationStyle->setXPOwnerElement(this);
    }
}

// --- The cascade --------------------------------------------------------------

long SVGElementImpl::getPropertyStringID(const XPString& name)
{
    // The names the cascade asks about are a few shared strings (attribute
    // names, the texts a document's parses keep), asked for on every
    // element. The id last found for a string is taken again once the
    // atom's text proves equal to the name, which is cheaper than hashing
    // it; equal texts have one id whatever the string's history.
    struct KnownName {
        const char* text;
        long id;
    };
    constexpr unsigned kKnownBits = 6;
    static KnownName s_known[1u << kKnownBits];
    const char* text = name.c_str();
    KnownName& known = s_known[XPHashIndex::addressSlot(text, kKnownBits)];
    if (known.text == text && XPAtom::atom(known.id) == name)
        return known.id;
    const long plain = XPAtom::stringID(name);
    if (getPropertyDescriptor(plain)) {
        known = {text, plain};
        return plain;
    }
    const long extension = XPAtom::kelvoNSStringID(name);
    if (getPropertyDescriptor(extension))
        return extension;
    return plain != XPAtom::kNotAnAtom ? plain : extension;
}

void SVGElementImpl::getCascadedPropertyDeclarations(CSSExtendedPropertyDeclarationList* result,
                                                     const XPString* property) const
{
    CSSStyleDeclarationContainerList list;
    if (SVGDocument* document = getSVGOwnerDocument())
        document->getSelectingDeclarations(&list, this, m_style, m_presentationStyle);
    else
        CSSCascade::appendSelectingDeclarations(list, this, m_style, m_presentationStyle, nullptr,
                                                nullptr, XPString());
    executeCascade(list, result, property);
}

const CSSValue* SVGElementImpl::getCascadedPropertyCSSValue(
    CSSExtendedPropertyDeclarationList& result, const XPString& property) const
{
    getCascadedPropertyDeclarations(&result, &property);
    const CSSExtendedPropertyDeclaration* entry = nullptr;
    if (result.getLength() == 1)
        entry = result.item(0ul);
    else if (result.getLength() > 1)
        entry = result.item(lowerCased(property));
    return entry && entry->getDeclaration() ? entry->getDeclaration()->getCSSValue() : nullptr;
}

void SVGElementImpl::executeCascade(CSSStyleDeclarationContainerList& list,
                                    CSSExtendedPropertyDeclarationList* result,
                                    const XPString* property)
{
    if (!result)
        return;
    const long asked = property ? getPropertyStringID(lowerCased(*property)) : -1;
    for (unsigned long i = 0; i < list.getLength(); ++i) {
        CSSStyleDeclarationContainer* container = list.item(i);
        const CSSStyleDeclaration* block = container->getDeclaration();
        for (unsigned long j = 0; block && j < block->getLength(); ++j) {
            CSSPropertyDeclaration* declaration = block->getPropertyDeclaration(j);
            const long id = getPropertyStringID(declaration->getProperty());
            const CTraitContainer* descriptor = getPropertyDescriptor(id);
            if (property && (!descriptor || !descriptor->affectsPropertyCascade(asked)))
                continue;
            if (!descriptor) {
                executeOnePropertyCascade(result, container, declaration->getProperty(),
                                          declaration);
                continue;
            }
            if (!descriptor->traitIsShorthand()) {
                cascadeKnownProperty(result, container, id, declaration);
                continue;
            }
            std::unique_ptr<CSSShorthandExpansionList> expansion(
                descriptor->expandShorthand(declaration));
            if (!expansion)
                continue;
            result->appendExpansion(expansion.get());
            CSSShorthandExpansionList* longhands = expansion.release();
            for (unsigned long k = 0; k < longhands->getLength(); ++k)
                executeOnePropertyCascade(result, container, longhands->item(k)->getProperty(),
                                          longhands->item(k));
        }
    }
}

void SVGElementImpl::executeOnePropertyCascade(CSSExtendedPropertyDeclarationList* result,
                                               CSSStyleDeclarationContainer* container,
                                               const XPString&,
                                               CSSPropertyDeclaration* declaration)
{
    cascadeKnownProperty(result, container, -1, declaration);
}

void SVGElementImpl::cascadeKnownProperty(CSSExtendedPropertyDeclarationList* result,
                                          CSSStyleDeclarationContainer* container, long id,
                                          CSSPropertyDeclaration* declaration)
{
    if (result && container)
        CSSCascade::cascadeDeclaration(*result, *container, declaration, id);
}

// --- Storing the winners ----------------------------------------------------

void SVGElementImpl::resetAllPropertiesToDefaultValues()
{
    getTraitList().setAllPropertyDefaults(this);
}

void SVGElementImpl::setCascadedProperties()
{
    resetAllPropertiesToDefaultValues();
    // Nothing selects an element without declarations of its own in a
    // document without sheets: its cascade would find no winner.
    if (!m_style && !m_presentationStyle) {
        const SVGDocument* document = getSVGOwnerDocument();
        if (!document || !document->hasStyleSheets())
            return;
    }
    CSSExtendedPropertyDeclarationList result;
    getCascadedPropertyDeclarations(&result, nullptr);
    storeCascadeWinners(result);
}

namespace {

// The property id of a cascade winner with a value to store; -1 for none.
long winnerPropertyId(const CSSExtendedPropertyDeclaration& entry)
{
    const CSSPropertyDeclaration* declaration = entry.getDeclaration();
    if (!declaration || !declaration->getCSSValue())
        return -1;
    // The cascade found the id of a known property already.
    if (entry.getPropertyId() >= 0)
        return entry.getPropertyId();
    return SVGElementImpl::getPropertyStringID(declaration->getProperty());
}

} // namespace

void SVGElementImpl::storeCascadeWinners(const CSSExtendedPropertyDeclarationList& result)
{
    // The winners' values go into room made for all of them at once rather
    // than growing the blocks for each; winners past the first few (rare)
    // get theirs one by one.
    const size_t kRoomFor = 16;
    const CTraitContainer* containers[kRoomFor];
    size_t count = 0;
    for (unsigned long i = 0; i < result.getLength() && count < kRoomFor; ++i) {
        const long id = winnerPropertyId(*result.item(i));
        // An inherited value needs no slot.
        if (id >= 0 && !result.item(i)->getDeclaration()->getCSSValue()->isInheritValue())
            containers[count++] = getPropertyDescriptor(id);
    }
    CTraitList::SlotRoom room(getTraitList(), containers, count);
    for (unsigned long i = 0; i < result.getLength(); ++i) {
        const long id = winnerPropertyId(*result.item(i));
        if (id >= 0)
            setInternalProperty(id, *result.item(i)->getDeclaration()->getCSSValue());
    }
}

void SVGElementImpl::recascadeSelfAndChildrenWithoutMarkingAsChanged()
{
    for (XPNode* node = this; node; node = XPNextInBranch(node, this, true)) {
        if (SVGElementImpl* element = toSVGElementImpl(node))
            element->setCascadedProperties();
    }
}

void SVGElementImpl::recascadeBranch()
{
    recascadeSelfAndChildrenWithoutMarkingAsChanged();
    setElementChanged(true, true);
}

void SVGElementImpl::storeCascadedValue(long id, const CSSValue* value)
{
    if (value) {
        setInternalProperty(id, *value);
        return;
    }
    const CTraitContainer* descriptor = getPropertyDescriptor(id);
    if (!descriptor)
        return;
    SVGChangeBracket bracket(getSVGContext());
    if (descriptor->setDefault(this, kBaseValues))
        storedPropertyChanged(id);
}

void SVGElementImpl::recomputePropertyWithoutModifyingStyleAttribute(const XPString& name)
{
    const XPString property = lowerCased(name);
    const long id = getPropertyStringID(property);
    const CTraitContainer* descriptor = getPropertyDescriptor(id);
    if (!descriptor)
        return;
    CSSExtendedPropertyDeclarationList result;
    if (!descriptor->traitIsShorthand()) {
        storeCascadedValue(id, getCascadedPropertyCSSValue(result, property));
        return;
    }
    bool reset = false;
    {
        SVGChangeBracket bracket(getSVGContext());
        reset = descriptor->setAllToDefault(this, kBaseValues);
    }
    if (reset)
        setElementChanged(true, true);
    getCascadedPropertyDeclarations(&result, &property);
    storeCascadeWinners(result);
}

// --- Script changes of the style declaration ---------------------------------

void SVGElementImpl::setStyleAttribute(const XPString& text)
{
    {
        SVGScopedFlag update(m_inStyleUpdate);
        setElementChanged(true, true);
        setAttribute(XPAtom::atom(kAtomStyle), text);
    }
    recascadeBranch();
}

void SVGElementImpl::recomputeProperty(const XPString& name)
{
    recomputePropertyWithoutModifyingStyleAttribute(name);
    if (!m_style)
        return;
    SVGScopedFlag update(m_inStyleUpdate);
    setAttribute(XPAtom::atom(kAtomStyle), m_style->getCSSText());
}
