// The records one cascade computation works with: the matching declaration
// blocks with their origin and specificity, and per property the winning
// declaration. They live for one computation only.
#ifndef CSS_CASCADE_RECORDS_H
#define CSS_CASCADE_RECORDS_H

#include <cstdint>

#include "CSSList.h"
#include "XPHashIndex.h"
#include "XPMemory.h"
#include "XPString.h"

class CSSPropertyDeclaration;
class CSSStyleDeclaration;

class CSSStyleDeclarationContainer : public XPAllocated {
public:
    enum OriginType { kUserOrigin = 2, kDocumentOrigin = 3 };

    // The block is not owned.
    CSSStyleDeclarationContainer(CSSStyleDeclaration* declaration, unsigned long specificity,
                                 OriginType origin);

    CSSStyleDeclaration* getDeclaration() const { return m_declaration; }
    unsigned long getSpecificity() const { return m_specificity; }
    OriginType getOrigin() const { return m_origin; }

    // 2 user, 3 document, 7 important document, 10 important user.
    static unsigned long WeightCalculationFromOriginAndPriority(unsigned long origin,
                                                                const XPString& priority);

private:
    CSSStyleDeclaration* m_declaration;
    uint32_t m_specificity;
    OriginType m_origin;
};

class CSSStyleDeclarationContainerList : public XPAllocated {
public:
    CSSStyleDeclarationContainerList() = default;
    CSSStyleDeclarationContainerList(const CSSStyleDeclarationContainerList&) = delete;
    CSSStyleDeclarationContainerList& operator=(const CSSStyleDeclarationContainerList&) = delete;
    // Deletes the containers, not the blocks they point to.
    ~CSSStyleDeclarationContainerList();

    // Takes ownership.
    void append(CSSStyleDeclarationContainer* container);
    unsigned long getLength() const { return m_containers.getLength(); }
    CSSStyleDeclarationContainer* item(unsigned long index) const
    {
        return static_cast<CSSStyleDeclarationContainer*>(m_containers.item(index));
    }

private:
    CSSList m_containers;
};

class CSSExtendedPropertyDeclaration : public XPAllocated {
public:
    // The declaration is not owned.
    CSSExtendedPropertyDeclaration(CSSPropertyDeclaration* declaration, unsigned long specificity,
                                   unsigned short origin, long propertyId = -1);
    void reset(CSSPropertyDeclaration* declaration, unsigned long specificity,
               unsigned short origin);

    CSSPropertyDeclaration* getDeclaration() const { return m_declaration; }
    unsigned long getSpecificity() const { return m_specificity; }
    unsigned short getOrigin() const { return m_origin; }
    // The id the entry was made with for its property; -1 when none was
    // given. Declarations that replace the first are of the same property.
    long getPropertyId() const { return m_propertyId; }

private:
    CSSPropertyDeclaration* m_declaration;
    long m_propertyId;
    uint32_t m_specificity;
    uint16_t m_origin;
};

// The declarations one shorthand declaration expands into; owned.
class CSSShorthandExpansionList : public XPAllocated {
public:
    CSSShorthandExpansionList() = default;
    CSSShorthandExpansionList(const CSSShorthandExpansionList&) = delete;
    CSSShorthandExpansionList& operator=(const CSSShorthandExpansionList&) = delete;
    ~CSSShorthandExpansionList();

    void append(CSSPropertyDeclaration* declaration);
    unsigned long getLength() const { return m_declarations.getLength(); }
    CSSPropertyDeclaration* item(unsigned long index) const
    {
        return static_cast<CSSPropertyDeclaration*>(m_declarations.item(index));
    }
    // The first declaration of that exact property, or null.
    CSSPropertyDeclaration* item(const XPString& name) const;

private:
    CSSList m_declarations;
};

class CSSExtendedPropertyDeclarationList : public XPAllocated {
public:
    CSSExtendedPropertyDeclarationList() = default;
    CSSExtendedPropertyDeclarationList(const CSSExtendedPropertyDeclarationList&) = delete;
    CSSExtendedPropertyDeclarationList& operator=(const CSSExtendedPropertyDeclarationList&) =
        delete;
    // Deletes the entries, then the expansions with their declarations.
    ~CSSExtendedPropertyDeclarationList();

    // Both take ownership.
    void append(CSSExtendedPropertyDeclaration* entry);
    void appendExpansion(CSSShorthandExpansionList* expansion);
    unsigned long getLength() const { return m_entries.getLength(); }
    CSSExtendedPropertyDeclaration* item(unsigned long index) const
    {
        return static_cast<CSSExtendedPropertyDeclaration*>(m_entries.item(index));
    }
    // The first entry whose declaration is of that exact property, or null.
    // An entry is found under the property it was appended with: reset it
    // only with declarations of that property (as the cascade does).
    CSSExtendedPropertyDeclaration* item(const XPString& name) const;

private:
    void indexEntry(unsigned long index) const;

    CSSList m_entries;
    CSSList m_expansions;
    // Entry positions by property name, made once a search would visit more
    // entries than the index costs: a block may hold thousands of
    // declarations. Without it (or when its allocation fails) the entries
    // are searched one by one.
    mutable XPHashIndex* m_byProperty = nullptr;
};

#endif // CSS_CASCADE_RECORDS_H
