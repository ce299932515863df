// The per-element cache directory (an element's drawing state in each
// place it is drawn) belongs to the rendering layer. The element base
// makes, marks and deletes its list of entries, and makes its plain
// entries, only through the operations that layer installs when the
// library loads. Until then an element has no list and makes no entries.
#ifndef U_DIRECTORY_OPERATIONS_H
#define U_DIRECTORY_OPERATIONS_H

class SVGElementImpl;
class UDirectory;
class UDirectoryEntry;
class UDirectoryEntryList;

struct UDirectoryOperations {
    // An empty list; null when memory runs out.
    UDirectoryEntryList* (*newEntryList)();
    // Deletes the list and every entry in it. Never given null.
    void (*deleteEntryList)(UDirectoryEntryList* list);
    // Every entry in the list changed. Never given null.
    void (*markEntryListChanged)(UDirectoryEntryList* list);
    // A plain entry of the element in the directory; null when memory runs
    // out.
    UDirectoryEntry* (*newEntry)(UDirectory* directory, SVGElementImpl* element);

    // The table stays in use until another is installed; null uninstalls.
    static void install(const UDirectoryOperations* operations);
    static const UDirectoryOperations* installed();
};

#endif // U_DIRECTORY_OPERATIONS_H
