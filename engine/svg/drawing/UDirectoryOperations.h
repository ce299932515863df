// The per-element cache directory (an element's drawing state in each
// place it is drawn) belongs to the rendering layer. The element base
// makes, marks and deletes its list of entries, and makes its plain
// entries, only through the operations that layer installs when the
// library loads. Until then an element has no list and makes no entries.
#ifndef U_DIRECTORY_OPERATIONS_H
#define U_DIRECTORY_OPERATIONS_H

class SVGDrawDocument;
class SVGElementImpl;
class SVGLayout;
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

    // The root of a drawing document's directory; null when memory runs
    // out. Deleted with deleteDirectory, with everything below it.
    UDirectory* (*newRootDirectory)(SVGDrawDocument* document);
    void (*deleteDirectory)(UDirectory* directory);
    // The element's entry in the directory, made when `create` and missing;
    // null when there is none or it cannot be made.
    UDirectoryEntry* (*findEntry)(UDirectory* directory, const SVGElementImpl* element,
                                  bool create);
    // The directory holding a directory (null for the root), and the
    // element that owns it (the use element of an instance; null for the
    // root and for mask and filter content).
    UDirectory* (*parentOf)(const UDirectory* directory);
    SVGElementImpl* (*drawNodeOf)(const UDirectory* directory);
    SVGLayout (*layoutOf)(const UDirectoryEntry* entry);
    void (*setLayoutOf)(UDirectoryEntry* entry, const SVGLayout& layout);
    // The directory of the content of the entry's mask, made on first
    // request; throws std::bad_alloc when memory runs out.
    UDirectory* (*maskDirectoryOf)(UDirectoryEntry* entry);

    // The table stays in use until another is installed; null uninstalls.
    static void install(const UDirectoryOperations* operations);
    static const UDirectoryOperations* installed();
};

#endif // U_DIRECTORY_OPERATIONS_H
