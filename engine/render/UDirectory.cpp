#include "UDirectory.h"

#include <new>

void UDirectory::markAsChanged()
{
    UDirectoryEntry::markAsChanged();
    m_children.markAsChanged();
}

UDirectoryEntry* UDirectory::findEntry(const SVGElementImpl* element, int flags)
{
    if (UDirectoryEntry* entry = m_children.findEntryInternal(element))
        return entry;
    if (!(flags & kCreate))
        return nullptr;
    UDirectoryEntryList* entries = element->getUDirectoryEntryList();
    if (!entries)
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
