#include "UDirectory.h"

#include <new>

void UDirectory::markAsChanged()
{
    UDirectoryEntry::markAsChanged();
    m_children.markAsChanged();
}

void UDirectory::markAsMoved()
{
    UDirectoryEntry::markAsChanged();
    m_children.markAsMoved();
}

UDirectoryEntry* UDirectory::findEntry(const SVGElementImpl* element, int flags)
{
    // Every entry sits both among its directory's children and among its
    // element's entries: the shorter list is searched, so that entering
    // each of many children (use instances in one group) or drawing one
    // element in many directories (what they refer to) does not search
    // all the others each time.
    UDirectoryEntryList* entries = element->getUDirectoryEntryList();
    UDirectoryEntry* found = nullptr;
    if (entries && entries->getCount() < m_children.getCount()) {
        found = entries->findEntryIn(this);
        if (found)
            m_children.startNextSearchAt(found);
    } else {
        found = m_children.findEntryInternal(element);
    }
    if (found)
        return found;
    if (!(flags & kCreate) || !entries)
        return nullptr;
    UDirectoryEntry* entry = nullptr;
    try {
        entry = const_cast<SVGElementImpl*>(element)->createUDirectoryEntry(this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!entry)
        return nullptr;
    // An entry in one list only would outlive the owner of the other: the
    // element's list would keep an entry whose directory is gone, or the
    // directory one whose element is gone.
    if (!entries->insertEntryInternal(entry)) {
        delete entry;
        return nullptr;
    }
    if (!m_children.insertEntryInternal(entry)) {
        entries->removeEntry(entry);
        delete entry;
        return nullptr;
    }
    return entry;
}
