/*
 * Keeps a block's declarations in a list of pointers that the block owns, and frees them itself
 * when they are replaced, removed or cleared. The script operations lower-case the name and then
 * use the exact lookups, so a declaration stored under a name with capitals is out of their reach.
 * Both property setters parse first and meet in applyParsedDeclaration, which changes the list
 * before the parent element recomputes that property. setCSSText passes the parent the whole text
 * instead, while appending, replacing and transferring declarations tell it nothing.
 */
#include "CSSStyleDeclaration.h"

#include "CSSPropertyDeclaration.h"
#include "CSSTextParser.h"
#include "CSSValue.h"
#include "ICSSStyleParentElement.h"
#include "XPContext.h"
#include "XPDocument.h"
#include "XPElement.h"
#include "XPStringUtils.h"

namespace {

// Works on a copy, since the caller's name is const and XPStringUtils::tolower changes its
// argument in place.
XPString lowerCased(const XPString& name)
{
    XPString lowered(name);
    XPStringUtils::tolower(lowered);
    return lowered;
}

} // namespace

CSSStyleDeclaration::CSSStyleDeclaration(const CSSStyleDeclaration& other) : CSSObject(other)
{
    try {
        for (unsigned long i = 0; i < other.getLength(); ++i)
            appendPropertyDeclaration(
                new CSSPropertyDeclaration(*other.getPropertyDeclaration(i)));
    } catch (...) {
        // No destructor runs for a copy that failed half-way.
        deleteListEntries();
        // Passed on so that the caller learns the copy failed; CSSStyleAttributeMemo, for one,
        // turns std::bad_alloc into a null result.
        throw;
    }
}

CSSStyleDeclaration::~CSSStyleDeclaration()
{
    retirePeers();
    deleteListEntries();
    // The context is reached through the owner element and its document, so that element must
    // still be alive when a block carrying data is deleted. With data but no owner there is nobody
    // to tell.
    if (m_externalContextData != nullptr && m_ownerElement != nullptr) {
        XPDocument* document = m_ownerElement->getXPOwnerDocument();
        XPContext* context = document ? document->getXPContext() : nullptr;
        if (context != nullptr)
            context->cssStyleDeclDeleted(m_externalContextData);
    }
    m_externalContextData = nullptr;
}

XPString CSSStyleDeclaration::getCSSText() const
{
    // Starts from the non-null empty text so that a block without declarations does not return a
    // null string.
    XPString text = XPString::emptyNonNullXPString();
    for (unsigned long i = 0; i < getLength(); ++i) {
        text += getPropertyDeclaration(i)->getCSSText();
        text += ";";
    }
    return text;
}

void CSSStyleDeclaration::setCSSText(const XPString& text)
{
    // Cleared before parsing, so a text that gives no block leaves this one empty rather than with
    // its old declarations.
    deleteListEntries();
    if (CSSStyleDeclaration* parsed = CSSTextParser::get().parseStyleAttribute(text)) {
        // The pointers move over to this block, so the delete that follows frees only the emptied
        // holder and not the declarations.
        transferAllPropertyDeclarationsFrom(parsed);
        delete parsed;
    }
    if (m_styleParentElement != nullptr)
        m_styleParentElement->setStyleAttribute(text);
}

XPString CSSStyleDeclaration::getPropertyValue(const XPString& name) const
{
    const CSSValue* value = getPropertyCSSValue(lowerCased(name));
    if (value == nullptr)
        return XPString::emptyNonNullXPString();
    return value->getCSSText();
}

// The result points into the block and is not the caller's to delete. Null means either that the
// property is absent or that its declaration has no value.
CSSValue* CSSStyleDeclaration::getPropertyCSSValue(const XPString& name) const
{
    const CSSPropertyDeclaration* declaration = getPropertyDeclaration(lowerCased(name));
    return declaration ? declaration->getCSSValue() : nullptr;
}

XPString CSSStyleDeclaration::removeProperty(const XPString& name)
{
    const XPString lowered = lowerCased(name);
    // Takes the declaration out of the list, so from here on this method has to delete it.
    CSSPropertyDeclaration* declaration = getPropertyDeclaration(lowered, true);
    if (declaration == nullptr)
        return XPString();
    const CSSValue* value = declaration->getCSSValue();
    // The text has to be read before the declaration is deleted.
    const XPString oldText = value ? value->getCSSText() : XPString();
    delete declaration;
    // Told only after the removal, so the element recomputes from a block that no longer has the
    // property.
    if (m_styleParentElement != nullptr)
        m_styleParentElement->recomputeProperty(lowered);
    return oldText;
}

XPString CSSStyleDeclaration::getPropertyPriority(const XPString& name) const
{
    const CSSPropertyDeclaration* declaration = getPropertyDeclaration(lowerCased(name));
    return declaration ? declaration->getPriority() : XPString::emptyNonNullXPString();
}

void CSSStyleDeclaration::setProperty(const XPString& name, const XPString& value,
                                      const XPString& priority)
{
    if (name.empty())
        return;
    const XPString lowered = lowerCased(name);
    // Parsing finishes before the block is touched. A null result ends in applyParsedDeclaration,
    // leaving the old declaration in place and the element untold.
    applyParsedDeclaration(lowered, CSSTextParser::parsePropertyDeclaration_Prop_Value_Priority(
                                        lowered, value, priority));
}

void CSSStyleDeclaration::setPropertyWithValueAndPriorityInSingleString(
    const XPString& name, const XPString& valueAndPriority)
{
    if (name.empty())
        return;
    const XPString lowered = lowerCased(name);
    applyParsedDeclaration(lowered, CSSTextParser::parsePropertyDeclaration_Prop_ValueAndPriority(
                                        lowered, valueAndPriority));
}

// Takes ownership of the declaration: it ends up in the list or is deleted here. The name must
// already be lower case, because it is compared exactly with the parsed one.
void CSSStyleDeclaration::applyParsedDeclaration(const XPString& name,
                                                 CSSPropertyDeclaration* declaration)
{
    if (declaration == nullptr)
        return;
    // A name carrying declaration text of its own ("fill:red;stroke") would
    // parse as some other property; storing that under the requested name
    // would leave two declarations of one property in the block.
    if (declaration->getProperty() != name) {
        delete declaration;
        return;
    }
    replaceOrAppendPropertyDeclaration(name, declaration);
    if (m_styleParentElement != nullptr)
        m_styleParentElement->recomputeProperty(name);
}

XPString CSSStyleDeclaration::item(unsigned long index) const
{
    const CSSPropertyDeclaration* declaration = getPropertyDeclaration(index);
    return declaration ? declaration->getProperty() : XPString::emptyNonNullXPString();
}

// Gives the first match, or -1. Appending does not look for duplicates, so of two entries with one
// name the later is found only once the earlier is gone.
long CSSStyleDeclaration::getPropertyDeclarationIndex(const XPString& name) const
{
    for (unsigned long i = 0; i < getLength(); ++i) {
        if (getPropertyDeclaration(i)->getProperty() == name)
            return static_cast<long>(i);
    }
    return -1;
}

CSSPropertyDeclaration* CSSStyleDeclaration::getPropertyDeclaration(const XPString& name,
                                                                    bool remove)
{
    const long index = getPropertyDeclarationIndex(name);
    if (index < 0)
        return nullptr;
    return getPropertyDeclaration(static_cast<unsigned long>(index), remove);
}

CSSPropertyDeclaration* CSSStyleDeclaration::getPropertyDeclaration(const XPString& name) const
{
    const long index = getPropertyDeclarationIndex(name);
    return index < 0 ? nullptr : getPropertyDeclaration(static_cast<unsigned long>(index));
}

CSSPropertyDeclaration* CSSStyleDeclaration::getPropertyDeclaration(unsigned long index,
                                                                    bool remove)
{
    if (index >= getLength())
        return nullptr;
    if (remove)
        return static_cast<CSSPropertyDeclaration*>(m_declarations.remove(index));
    return static_cast<CSSPropertyDeclaration*>(m_declarations.item(index));
}

// Has no range check of its own, unlike the overload with remove; item() counts on null for an
// index past the end.
CSSPropertyDeclaration* CSSStyleDeclaration::getPropertyDeclaration(unsigned long index) const
{
    return static_cast<CSSPropertyDeclaration*>(m_declarations.item(index));
}

// The name is matched exactly, without lower-casing: "Stroke-width" does not find "stroke-width"
// and gives false, with no notice sent.
bool CSSStyleDeclaration::deletePropertyDeclaration(const XPString& name, bool notify)
{
    CSSPropertyDeclaration* declaration = getPropertyDeclaration(name, true);
    if (declaration == nullptr)
        return false;
    delete declaration;
    if (notify && m_styleParentElement != nullptr)
        m_styleParentElement->recomputeProperty(name);
    return true;
}

void CSSStyleDeclaration::appendPropertyDeclaration(CSSPropertyDeclaration* declaration)
{
    if (declaration != nullptr)
        m_declarations.appendOwned(declaration);
}

// Keeps the position of a property already present: in fill, stroke-width a new fill stays at
// index 0. Any other name goes to the end.
void CSSStyleDeclaration::replaceOrAppendPropertyDeclaration(const XPString& name,
                                                             CSSPropertyDeclaration* declaration)
{
    if (declaration == nullptr)
        return;
    const long index = getPropertyDeclarationIndex(name);
    if (index < 0) {
        appendPropertyDeclaration(declaration);
        return;
    }
    // replace hands back the entry that was there, which the list no longer holds, so it must be
    // deleted here.
    delete static_cast<CSSPropertyDeclaration*>(
        m_declarations.replace(static_cast<unsigned long>(index), declaration));
}

void CSSStyleDeclaration::transferAllPropertyDeclarationsFrom(CSSStyleDeclaration* other)
{
    // Passing the block itself has to stop here, or the clearing below would delete the very
    // declarations to be moved.
    if (other == nullptr || other == this)
        return;
    // Declarations already here would be forgotten, not deleted.
    deleteListEntries();
    m_declarations.transferAllItemsFrom(other->m_declarations);
}

void CSSStyleDeclaration::deleteListEntries()
{
    m_declarations.deleteEntries<CSSPropertyDeclaration>();
}
