// The operations through which the element base makes, marks and deletes
// its entry list and makes its plain entries.
#include "UDirectoryEntry.h"

#include <new>

#include "UDirectoryEntryList.h"
#include "UDirectoryOperations.h"

namespace {

UDirectoryEntryList* newEntryList()
{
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

const UDirectoryOperations s_operations = {&newEntryList, &deleteEntryList, &markEntryListChanged,
                                           &newEntry};

} // namespace

void UDirectoryEntry::installOperations()
{
    UDirectoryOperations::install(&s_operations);
}
