#include "CSSCascadeRecords.h"

#include "CSSAtoms.h"
#include "CSSPropertyDeclaration.h"
#include "XPStringUtils.h"

CSSStyleDeclarationContainer::CSSStyleDeclarationContainer(CSSStyleDeclaration* declaration,
                                                           unsigned long specificity,
                                                           OriginType origin)
    : m_declaration(declaration), m_specificity(static_cast<uint32_t>(specificity)),
      m_origin(origin)
{
}

unsigned long CSSStyleDeclarationContainer::WeightCalculationFromOriginAndPriority(
    unsigned long origin, const XPString& priority)
{
    if (priority.empty())
        return origin;
    XPString lowered(priority);
    XPStringUtils::tolower(lowered);
    if (lowered != CSSAtomText(kCSSAtomImportant))
        return origin;
    // An important user declaration outweighs an important document one.
    return origin == kUserOrigin ? 10 : origin + 4;
}

CSSStyleDeclarationContainerList::~CSSStyleDeclarationContainerList()
{
    m_containers.deleteEntries<CSSStyleDeclarationContainer>();
}

void CSSStyleDeclarationContainerList::append(CSSStyleDeclarationContainer* container)
{
    if (container != nullptr)
        m_containers.appendOwned(container);
}

CSSExtendedPropertyDeclaration::CSSExtendedPropertyDeclaration(
    CSSPropertyDeclaration* declaration, unsigned long specificity, unsigned short origin)
{
    reset(declaration, specificity, origin);
}

void CSSExtendedPropertyDeclaration::reset(CSSPropertyDeclaration* declaration,
                                           unsigned long specificity, unsigned short origin)
{
    m_declaration = declaration;
    m_specificity = static_cast<uint32_t>(specificity);
    m_origin = origin;
}

CSSShorthandExpansionList::~CSSShorthandExpansionList()
{
    m_declarations.deleteEntries<CSSPropertyDeclaration>();
}

void CSSShorthandExpansionList::append(CSSPropertyDeclaration* declaration)
{
    if (declaration != nullptr)
        m_declarations.appendOwned(declaration);
}

CSSPropertyDeclaration* CSSShorthandExpansionList::item(const XPString& name) const
{
    for (unsigned long i = 0; i < getLength(); ++i) {
        CSSPropertyDeclaration* declaration = item(i);
        if (declaration->getProperty() == name)
            return declaration;
    }
    return nullptr;
}

CSSExtendedPropertyDeclarationList::~CSSExtendedPropertyDeclarationList()
{
    m_entries.deleteEntries<CSSExtendedPropertyDeclaration>();
    m_expansions.deleteEntries<CSSShorthandExpansionList>();
}

void CSSExtendedPropertyDeclarationList::append(CSSExtendedPropertyDeclaration* entry)
{
    if (entry != nullptr)
        m_entries.appendOwned(entry);
}

void CSSExtendedPropertyDeclarationList::appendExpansion(CSSShorthandExpansionList* expansion)
{
    if (expansion != nullptr)
        m_expansions.appendOwned(expansion);
}

CSSExtendedPropertyDeclaration* CSSExtendedPropertyDeclarationList::item(
    const XPString& name) const
{
    for (unsigned long i = 0; i < getLength(); ++i) {
        CSSExtendedPropertyDeclaration* entry = item(i);
        if (entry->getDeclaration() != nullptr && entry->getDeclaration()->getProperty() == name)
            return entry;
    }
    return nullptr;
}
