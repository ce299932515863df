// The drawing state of one element in one drawing context. An element can
// be drawn in several places: in the document tree, inside every use
// instance that reaches it and as content of masks and filters. State that
// depends on the place (device bounds, layout status, the keys of cached
// coverage runs and paint servers, a saved filter result) lives in one
// entry per place, held by the directory of that place (UDirectory.h) and
// listed by the element.
#ifndef U_DIRECTORY_ENTRY_H
#define U_DIRECTORY_ENTRY_H

#include <cstdint>

#include "SVGCacheKey.h"
#include "SVGDrawnItemKeys.h"
#include "SVGElementImpl.h"
#include "SVGInt16Rect.h"
#include "SVGLayout.h"
#include "XPMemory.h"

class SVGIndirectReferenceUDirectory;
class SVGSavedFilterOffscreen;
class UDirectory;

// The entry keeps the render-cache keys of what its instance draws.
class UDirectoryEntry : public XPAllocated, public SVGDrawnItemKeys {
public:
    // Changed, with empty bounds, layout status 0 and no cached items.
    UDirectoryEntry(UDirectory* parent, SVGElementImpl* drawNode);
    UDirectoryEntry(const UDirectoryEntry&) = delete;
    UDirectoryEntry& operator=(const UDirectoryEntry&) = delete;

    // Sets the changed flag and layout status 0, takes the entry's runs
    // and paint servers out of the render cache and marks its mask and
    // filter directories changed. A saved filter result stays.
    virtual void markAsChanged();
    // The context is drawn at another place (a glyph drawn again for its
    // next character): device state goes as with markAsChanged, while
    // what was laid out in user space may stay.
    virtual void markAsMoved() { markAsChanged(); }
    // Takes the cached items out, destroys the mask and filter directories
    // and the saved filter result. The entry leaves no list here: the list
    // that destroys it takes it out of the other.
    virtual ~UDirectoryEntry();

    // Makes the element base reach the directory through the operations
    // it calls (UDirectoryOperations.h); done once at library load.
    static void installOperations();

    // The directory that holds the entry; null for the root.
    UDirectory* getParent() const { return m_parent; }
    // The slots it holds in its directory's children and its element's
    // entries.
    uint32_t getSlotInDirectory() const { return m_slotInDirectory; }
    uint32_t getSlotInElementList() const { return m_slotInElementList; }
    // The element; null for mask and filter directories and the root.
    SVGElementImpl* getDrawNode() const { return m_drawNode; }

    SVGInt16Rect* getBoundsDev() { return &m_boundsDev; }
    const SVGInt16Rect* getBoundsDev() const { return &m_boundsDev; }
    SVGLayoutStatusValue getLayoutStatus() const { return m_layoutStatus; }
    SVGLayout getLayout() const;
    void setLayout(const SVGLayout& layout);
    bool isChanged() const { return m_changed; }
    void markAsUnchanged() { m_changed = false; }

    // Null when none was saved.
    SVGSavedFilterOffscreen* getSavedFilterOffscreen() const;
    // The entry owns the result from here on; a previous one is freed.
    // Throws std::bad_alloc (having freed the result) when memory runs
    // out.
    void setSavedFilterOffscreen(SVGSavedFilterOffscreen* offscreen);
    // The directories of the content of this entry's mask and filter, made
    // on first request beside the entry (in its parent directory). Throw
    // std::bad_alloc when memory runs out.
    SVGIndirectReferenceUDirectory* getMaskUDirectory();
    SVGIndirectReferenceUDirectory* getFilterUDirectory();

private:
    friend class UDirectoryEntryList;

    // What few entries need, made on first need.
    struct Attachments : public XPAllocated {
        SVGIndirectReferenceUDirectory* maskDirectory = nullptr;
        SVGIndirectReferenceUDirectory* filterDirectory = nullptr;
        SVGSavedFilterOffscreen* savedFilterOffscreen = nullptr;
    };

    Attachments& attachments();
    // Takes the four cached items out of the element's render cache.
    void dropCachedItems();

    SVGElementImpl* m_drawNode;
    UDirectory* m_parent;
    SVGInt16Rect m_boundsDev;
    Attachments* m_attachments = nullptr;
    bool m_changed = true;
    SVGLayoutStatusValue m_layoutStatus = 0;
    // Where the entry sits in its directory's children and in its
    // element's entries, so that leaving them needs no search.
    uint32_t m_slotInDirectory = 0;
    uint32_t m_slotInElementList = 0;
};

#endif // U_DIRECTORY_ENTRY_H
