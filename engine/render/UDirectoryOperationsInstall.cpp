// The operations through which the element base makes, marks and deletes
// its entry list and makes its plain entries.
#include "UDirectoryEntry.h"

#include <new>

#include "RootUDirectoryEntry.h"
#include "SVGUseUDirectoryEntry.h"
#include "UDirectoryEntryList.h"
#include "UDirectoryOperations.h"

namespace {

UDirectoryEntryList* newEntryList()
{
    // A failed allocation comes back as null here instead of as an exception.
    return new (std::nothrow) UDirectoryEntryList();
}

void deleteEntryList(UDirectoryEntryList* list)
{
    delete list;
}

void markEntryListChanged(UDirectoryEntryList* list)
{
    list->markAsChanged();
}

UDirectoryEntry* newEntry(UDirectory* directory, SVGElementImpl* element)
{
    return new (std::nothrow) UDirectoryEntry(directory, element);
}

UDirectory* newRootDirectory(SVGDrawDocument* document)
{
    return new (std::nothrow) RootUDirectoryEntry(document);
}

void deleteDirectory(UDirectory* directory)
{
    delete directory;
}

UDirectoryEntry* findEntry(UDirectory* directory, const SVGElementImpl* element, bool create)
{
    // Without create the flags are 0, not kDoNotCreate, which leaves the choice to the directory:
    // the root then only looks up, while a use instance's directory still makes a missing entry.
    return directory->findEntry(element, create ? UDirectory::kCreate : 0);
}

UDirectory* parentOf(const UDirectory* directory)
{
    return directory->getParent();
}

SVGElementImpl* drawNodeOf(const UDirectory* directory)
{
    return directory->getDrawNode();
}

SVGLayout layoutOf(const UDirectoryEntry* entry)
{
    return entry->getLayout();
}

void setLayoutOf(UDirectoryEntry* entry, const SVGLayout& layout)
{
    entry->setLayout(layout);
}

UDirectory* maskDirectoryOf(UDirectoryEntry* entry)
{
    // Makes the directory on the first call and may throw std::bad_alloc, unlike the nothrow
    // makers above.
    return entry->getMaskUDirectory();
}

// Filled by position, so the order must match the members of UDirectoryOperations. Static storage
// keeps the pointer handed to install valid afterwards.
const UDirectoryOperations s_operations = {
    &newEntryList, &deleteEntryList, &markEntryListChanged, &newEntry,   &newRootDirectory,
    &deleteDirectory, &findEntry,   &parentOf,           &drawNodeOf, &layoutOf,
    &setLayoutOf,     &maskDirectoryOf};

} // namespace

void UDirectoryEntry::installOperations()
{
    UDirectoryOperations::install(&s_operations);
}
