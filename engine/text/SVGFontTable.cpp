/*
 * Each family name maps to the head of a linked chain, so a walk from find meets the faces in the
 * order insert added them. The destructor follows the same chains, since the table owns the
 * entries.
 */
#include "SVGFontTable.h"

#include <new>

#include "SVGAbstractFont.h"

SVGFontTable::~SVGFontTable()
{
    for (unsigned long slot = 0; slot < m_chains.getSize(); ++slot) {
        auto* entry = static_cast<SVGFontTableEntry*>(m_chains.getValue(slot));
        while (entry) {
            SVGFontTableEntry* next = entry->next;
            if (entry->font)
                entry->font->release();
            delete entry;
            entry = next;
        }
    }
}

SVGFontTableEntry* SVGFontTable::insert(const XPString& family)
{
    auto* entry = new (std::nothrow) SVGFontTableEntry;
    if (!entry)
        return nullptr;
    entry->name = family;
    SVGFontTableEntry* last = find(family);
    if (last) {
        while (last->next)
            last = last->next;
        last->next = entry;
        return entry;
    }
    m_chains.put(family, entry);
    // Looking the head up again confirms that it was stored; an entry the table does not hold
    // would never be freed.
    if (find(family) != entry) {
        delete entry;
        return nullptr;
    }
    return entry;
}

SVGFontTableEntry* SVGFontTable::find(const XPString& family) const
{
    return static_cast<SVGFontTableEntry*>(m_chains.get(family));
}
