/*
 * Keeps an array of entry pointers whose slots stay put: a removal leaves null behind, an
 * insertion fills the lowest hole first, and look-ups resume where the last one succeeded. The
 * same code serves a directory's children and an element's entries. holdsAsChild tells the two
 * roles apart, so that the right one of the entry's two slot numbers is read or written and so
 * that destruction takes the entry out of its other list before deleting it.
 */
#include "UDirectoryEntryList.h"

#include <algorithm>

#include "SVGElementImpl.h"
#include "UDirectory.h"
#include "XPGrowth.h"

UDirectoryEntryList::~UDirectoryEntryList()
{
    // Destroying one entry can empty other slots of this list (an element
    // drawn inside its own use instance has an entry in that instance's
    // directory), so every slot is read afresh.
    for (uint32_t slot = 0; slot < m_count; ++slot) {
        UDirectoryEntry* entry = m_items[slot];
        if (!entry)
            continue;
        // Cleared before the delete, so that nothing run by the entry's destructor can meet it
        // here again.
        m_items[slot] = nullptr;
        UDirectory* parent = entry->getParent();
        // A child leaves its element's list, if it has an element; an element's entry leaves its
        // directory's children.
        if (holdsAsChild(entry)) {
            if (SVGElementImpl* element = entry->getDrawNode()) {
                if (UDirectoryEntryList* entries = element->getUDirectoryEntryList())
                    entries->removeEntry(entry);
            }
        } else if (parent) {
            parent->getChildren().removeEntry(entry);
        }
        delete entry;
    }
    svg_free(m_items);
}

void UDirectoryEntryList::markAsChanged()
{
    for (uint32_t slot = 0; slot < m_count; ++slot) {
        if (UDirectoryEntry* entry = m_items[slot])
            entry->markAsChanged();
    }
}

void UDirectoryEntryList::markAsMoved()
{
    for (uint32_t slot = 0; slot < m_count; ++slot) {
        if (UDirectoryEntry* entry = m_items[slot])
            entry->markAsMoved();
    }
}

bool UDirectoryEntryList::holdsAsChild(const UDirectoryEntry* entry) const
{
    const UDirectory* parent = entry->getParent();
    // The role follows from the address alone: this is the children list only when it is the very
    // list inside the entry's directory.
    return parent && &parent->getChildren() == this;
}

uint32_t& UDirectoryEntryList::slotOf(UDirectoryEntry* entry) const
{
    return holdsAsChild(entry) ? entry->m_slotInDirectory : entry->m_slotInElementList;
}

bool UDirectoryEntryList::grow()
{
    const uint32_t capacity = m_items ? XPGrownCapacity(m_capacity) : kFirstCapacity;
    if (capacity == 0)
        return false;
    // Goes to a local first, so that a failure keeps the pointer to the present array.
    void* items = svg_realloc(m_items, sizeof(UDirectoryEntry*) * std::size_t(capacity));
    if (!items)
        return false;
    m_items = static_cast<UDirectoryEntry**>(items);
    m_capacity = capacity;
    return true;
}

bool UDirectoryEntryList::insertEntryInternal(UDirectoryEntry* entry)
{
    uint32_t slot = m_count;
    if (!m_compact) {
        // Emptied slots are filled before the list grows.
        slot = m_firstHole;
        while (slot < m_count && m_items[slot])
            ++slot;
        if (slot < m_count) {
            m_firstHole = slot + 1;
        } else {
            m_compact = true;
            m_firstHole = UINT32_MAX;
        }
    }
    if (slot == m_count) {
        if (m_count == m_capacity && !grow())
            return false;
        ++m_count;
    }
    m_items[slot] = entry;
    // The entry must already know its directory, since that decides which of its two slot fields
    // is written.
    slotOf(entry) = slot;
    return true;
}

void UDirectoryEntryList::removeEntry(UDirectoryEntry* entry)
{
    // Entries remember their slots, so that taking many entries out of a
    // long list (a document closing) does not search it each time.
    uint32_t slot = slotOf(entry);
    // The remembered slot counts only if the array confirms it; otherwise the list is searched,
    // and an entry it does not hold changes nothing.
    if (slot >= m_count || m_items[slot] != entry) {
        slot = 0;
        while (slot < m_count && m_items[slot] != entry)
            ++slot;
        if (slot == m_count)
            return;
    }
    m_items[slot] = nullptr;
    m_compact = false;
    m_firstHole = std::min(m_firstHole, slot);
}

template <class Matches>
UDirectoryEntry* UDirectoryEntryList::findFromSearchPosition(Matches matches)
{
    if (!m_items)
        return nullptr;
    if (m_searchPosition >= m_count)
        m_searchPosition = 0;
    const uint32_t start = m_searchPosition;
    for (uint32_t step = 0; step < m_count; ++step) {
        uint32_t slot = start + step;
        // Wraps round: with 5 slots and a start at 3, the order is 3, 4, 0, 1, 2.
        if (slot >= m_count)
            slot -= m_count;
        UDirectoryEntry* entry = m_items[slot];
        if (entry && matches(*entry)) {
            m_searchPosition = slot;
            return entry;
        }
    }
    return nullptr;
}

UDirectoryEntry* UDirectoryEntryList::findEntryInternal(const SVGElementImpl* element)
{
    return findFromSearchPosition(
        [element](const UDirectoryEntry& entry) { return entry.getDrawNode() == element; });
}

void UDirectoryEntryList::startNextSearchAt(UDirectoryEntry* entry)
{
    const uint32_t slot = slotOf(entry);
    if (slot < m_count && m_items[slot] == entry)
        m_searchPosition = slot;
}

UDirectoryEntry* UDirectoryEntryList::findEntryIn(const UDirectory* parent)
{
    return findFromSearchPosition(
        [parent](const UDirectoryEntry& entry) { return entry.getParent() == parent; });
}
