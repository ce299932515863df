/*
 * Keeps the records that one cascade computation collects and looks them up by property name. The
 * lists take ownership of what is appended, drop null pointers and delete their contents when they
 * go, while the records themselves only borrow the declarations they point to. Name lookup on the
 * extended list scans short lists and builds a hash index inside the const item() once the list is
 * long enough; append() then keeps that index in step. Losing the index costs speed, not
 * correctness, because the scan gives the same answer.
 */
#include "CSSCascadeRecords.h"

#include <new>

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
    // The priority is matched without regard to case, on a copy because the argument is const.
    // With origin 3, "IMPORTANT" gives 3 + 4 = 7, while "urgent" leaves the weight at 3.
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
    CSSPropertyDeclaration* declaration, unsigned long specificity, unsigned short origin,
    long propertyId)
    : m_propertyId(propertyId)
{
    reset(declaration, specificity, origin);
}

// Leaves m_propertyId alone, so an entry keeps its id however often its declaration is replaced.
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

namespace {

// Lists shorter than this are searched entry by entry.
constexpr unsigned long kIndexedFrom = 8;

} // namespace

CSSExtendedPropertyDeclarationList::~CSSExtendedPropertyDeclarationList()
{
    // Entries may point at declarations that the expansions own, so the expansions go last.
    delete m_byProperty;
    m_entries.deleteEntries<CSSExtendedPropertyDeclaration>();
    m_expansions.deleteEntries<CSSShorthandExpansionList>();
}

void CSSExtendedPropertyDeclarationList::append(CSSExtendedPropertyDeclaration* entry)
{
    if (entry == nullptr)
        return;
    m_entries.appendOwned(entry);
    // Must follow the append, since indexEntry() reads the entry back by its position.
    indexEntry(getLength() - 1);
}

// Does nothing while there is no index. An entry without a declaration is left out, just as the
// scan in item() passes over it. If an insertion fails the whole index is dropped, because a
// partial one would miss entries; the next search by name tries to build it again.
void CSSExtendedPropertyDeclarationList::indexEntry(unsigned long index) const
{
    const CSSPropertyDeclaration* declaration = item(index)->getDeclaration();
    if (m_byProperty && declaration != nullptr
        && !m_byProperty->insert(XPHashIndex::hash(declaration->getProperty()), index)) {
        delete m_byProperty;
        m_byProperty = nullptr;
    }
}

void CSSExtendedPropertyDeclarationList::appendExpansion(CSSShorthandExpansionList* expansion)
{
    if (expansion != nullptr)
        m_expansions.appendOwned(expansion);
}

CSSExtendedPropertyDeclaration* CSSExtendedPropertyDeclarationList::item(
    const XPString& name) const
{
    // Compares the real name, since different names can share a hash.
    const auto matches = [&](unsigned long i) {
        const CSSPropertyDeclaration* declaration = item(i)->getDeclaration();
        return declaration != nullptr && declaration->getProperty() == name;
    };
    if (m_byProperty == nullptr && getLength() >= kIndexedFrom) {
        m_byProperty = new (std::nothrow) XPHashIndex();
        // The pointer is tested on each round because indexEntry() deletes the index when an
        // insertion fails.
        for (unsigned long i = 0; m_byProperty != nullptr && i < getLength(); ++i)
            indexEntry(i);
    }
    if (m_byProperty == nullptr) {
        for (unsigned long i = 0; i < getLength(); ++i) {
            if (matches(i))
                return item(i);
        }
        return nullptr;
    }
    // Entries are never removed, so their positions order the candidates.
    unsigned long first = getLength();
    // Keeps the lowest matching position, so the order in which candidates are visited does not
    // matter: with matches at 9 and 4 the result is entry 4, as in a scan. If nothing matches,
    // first stays at getLength() and the result is null.
    m_byProperty->forEach(XPHashIndex::hash(name), [&](XPHashIndex::Value value) {
        if (value < first && matches(value))
            first = value;
        return true;
    });
    return first < getLength() ? item(first) : nullptr;
}
