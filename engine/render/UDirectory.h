// One level of the cache directory: a drawing context (the document, a use
// instance, the content of a mask or filter) holding one entry per element
// drawn in it. A directory is itself an entry in its parent directory, so
// the levels form a tree; marking a directory changed marks everything
// below it, and destroying it destroys its children.
#ifndef U_DIRECTORY_H
#define U_DIRECTORY_H

#include "UDirectoryEntry.h"
#include "UDirectoryEntryList.h"

class UDirectory : public UDirectoryEntry {
public:
    // Flags of findEntry.
    enum FindFlags {
        kCreate = 1,     // make the entry when there is none
        kDoNotCreate = 2 // never make one, even where making is the rule
    };

    // The directory's own entry part, then its children.
    void markAsChanged() override;
    // The directory's own entry part changed, its children moved.
    void markAsMoved() override;
    // The children go first, then the directory's own entry part.
    ~UDirectory() override = default;
    // The element's entry among the children. With kCreate a missing one
    // is made by the element and entered into the element's list and the
    // children; null when there is none, or when it cannot be made or
    // entered into both lists (it is then in neither).
    virtual UDirectoryEntry* findEntry(const SVGElementImpl* element, int flags);

    UDirectoryEntryList& getChildren() { return m_children; }
    const UDirectoryEntryList& getChildren() const { return m_children; }

protected:
    UDirectory(UDirectory* parent, SVGElementImpl* drawNode)
        : UDirectoryEntry(parent, drawNode)
    {
    }

private:
    UDirectoryEntryList m_children;
};

#endif // U_DIRECTORY_H
