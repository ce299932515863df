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
    while (m_containers.getLength() != 0)
        delete static_cast<CSSStyleDeclarationContainer*>(
            m_containers.remove(m_containers.getLength() - 1));
}

void CSSStyleDeclarationContainerList::append(CSSStyleDeclarationContainer* container)
{
    if (container == nullptr)
        return;
    try {
        m_containers.append(container);
    } catch (...) {
        delete container;
        throw;
    }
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
    while (m_declarations.getLength() != 0)
        delete static_cast<CSSPropertyDeclaration*>(
            m_declarations.remove(m_declarations.getLength() - 1));
}

void CSSShorthandExpansionList::append(CSSPropertyDeclaration* declaration)
{
    if (declaration == nullptr)
        return;
    try {
        m_declarations.append(declaration);
    } catch (...) {
        delete declaration;
        throw;
    }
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
    while (m_entries.getLength() != 0)
        delete static_cast<CSSExtendedPropertyDeclaration*>(
            m_entries.remove(m_entries.getLength() - 1));
    while (m_expansions.getLength() != 0)
        delete static_cast<CSSShorthandExpansionList*>(
            m_expansions.remove(m_expansions.getLength() - 1));
}

void CSSExtendedPropertyDeclarationList::append(CSSExtendedPropertyDeclaration* entry)
{
    if (entry == nullptr)
        return;
    try {
        m_entries.append(entry);
    } catch (...) {
        delete entry;
        throw;
    }
}

void CSSExtendedPropertyDeclarationList::appendExpansion(CSSShorthandExpansionList* expansion)
{
    if (expansion == nullptr)
        return;
    try {
        m_expansions.append(expansion);
    } catch (...) {
        delete expansion;
        throw;
    }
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
