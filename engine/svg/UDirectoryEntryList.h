// Stand-in for an element's list of per-instance drawing entries until the
// cache directory exists: an element makes one on request and deletes it
// with itself or when it leaves the document; it never holds an entry, so
// marking it changed does nothing.
#ifndef U_DIRECTORY_ENTRY_LIST_H
#define U_DIRECTORY_ENTRY_LIST_H

#include "XPMemory.h"

class UDirectoryEntryList : public XPAllocated {
public:
    UDirectoryEntryList() = default;
    UDirectoryEntryList(const UDirectoryEntryList&) = delete;
    UDirectoryEntryList& operator=(const UDirectoryEntryList&) = delete;
    virtual ~UDirectoryEntryList() = default;

    // Every instance of the element changed.
    virtual void markAsChanged() {}
};

#endif // U_DIRECTORY_ENTRY_LIST_H
