// A list of cache-directory entries with room to spare. Each directory
// keeps its children in one, and each element keeps its entries (one per
// directory it is drawn in) in another: every entry sits in exactly these
// two lists. Whichever of the two goes first, the directory or the
// element, takes the entry out of the other list and destroys it.
//
// Removing an entry empties its slot; emptied slots are filled again
// before the list grows, and the list never compacts, so slots stay put.
// Look-ups start where the last one succeeded: drawing meets children in
// the order they were entered, so the first slot tried usually holds the
// element sought.
#ifndef U_DIRECTORY_ENTRY_LIST_H
#define U_DIRECTORY_ENTRY_LIST_H

#include <cstdint>

#include "XPMemory.h"

class SVGElementImpl;
class UDirectory;
class UDirectoryEntry;

class UDirectoryEntryList : public XPAllocated {
public:
    UDirectoryEntryList() = default;
    UDirectoryEntryList(const UDirectoryEntryList&) = delete;
    UDirectoryEntryList& operator=(const UDirectoryEntryList&) = delete;
    // Every entry leaves its other list and is destroyed.
    virtual ~UDirectoryEntryList();

    // Marks every entry changed, in slot order.
    virtual void markAsChanged();
    // Marks every entry moved, in slot order.
    void markAsMoved();

    // Puts the entry into the first emptied slot, else after the last one;
    // false, with the list as it was, when it cannot grow.
    bool insertEntryInternal(UDirectoryEntry* entry);
    // Empties the slot that holds the entry; nothing when none does.
    void removeEntry(UDirectoryEntry* entry);
    // The entry whose element is `element`, or null.
    UDirectoryEntry* findEntryInternal(const SVGElementImpl* element);
    // The entry whose directory is `parent`, or null (an element's list
    // asked which of its entries sits in one directory).
    UDirectoryEntry* findEntryIn(const UDirectory* parent);
    // Makes the entry's slot where the next look-up starts, as though
    // this list had found it.
    void startNextSearchAt(UDirectoryEntry* entry);

    // Slots in use, emptied ones included.
    uint32_t getCount() const { return m_count; }
    uint32_t getCapacity() const { return m_capacity; }
    // Null for an emptied slot.
    UDirectoryEntry* getEntry(uint32_t slot) const { return m_items[slot]; }
    // Where the last look-up succeeded.
    uint32_t getSearchPosition() const { return m_searchPosition; }

private:
    // Slots of the first array. Most lists hold one or two entries (a use
    // instance's directory, an element drawn in one instance), and there
    // are as many lists as instances: a few slots, grown as the rest.
    static const uint32_t kFirstCapacity = 4;

    // Whether this list holds the entry as a child of its directory (or
    // else among its element's entries), and where the entry keeps its
    // slot in this list.
    bool holdsAsChild(const UDirectoryEntry* entry) const;
    uint32_t& slotOf(UDirectoryEntry* entry) const;
    bool grow();
    // The first entry from the last success on that matches, or null.
    template <class Matches>
    UDirectoryEntry* findFromSearchPosition(Matches matches);

    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    UDirectoryEntry** m_items = nullptr;
    uint32_t m_searchPosition = 0;
    // No slot below the count has been emptied since this was last set.
    bool m_compact = true;
    // While the list is not compact, no slot below this one is empty.
    uint32_t m_firstHole = UINT32_MAX;
};

#endif // U_DIRECTORY_ENTRY_LIST_H
