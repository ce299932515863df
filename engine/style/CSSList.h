// The growable vector of untyped pointers that every CSS container is built
// on. It never owns what its entries point to: each owner deletes its own
// entries (last index first, so no removal shifts the rest).
#ifndef CSS_LIST_H
#define CSS_LIST_H

#include <cstdint>
#include <memory>

#include "XPMemory.h"

// Thrown for an index out of range. It carries the DOM index-size code so
// that scripts that run into it see the usual code.
struct CSSListIndexError {
    int32_t code = 1;
};

class CSSList : public XPAllocated {
public:
    CSSList() = default;
    ~CSSList();

    CSSList(const CSSList&) = delete;
    CSSList& operator=(const CSSList&) = delete;

    unsigned long getLength() const { return m_count; }
    unsigned long getCapacity() const { return m_capacity; }

    // Null when index >= getLength().
    void* item(unsigned long index) const;
    // index == getLength() appends; beyond it throws CSSListIndexError.
    void insert(void* entry, unsigned long index);
    void append(void* entry) { insert(entry, m_count); }
    // Throws CSSListIndexError when index >= getLength().
    void* remove(unsigned long index);
    // Removes the first equal entry; nothing when there is none.
    void remove(void* entry);
    // Throws CSSListIndexError when index >= getLength(); answers the old entry.
    void* replace(unsigned long index, void* entry);
    bool contains(void* entry) const;
    // Takes over other's array; other is left empty. Our own previous
    // entries are forgotten, not deleted.
    void transferAllItemsFrom(CSSList& other);

    // For owners whose entries are objects of one type. The entry is handed
    // over by the call: when the append fails it is deleted, not leaked.
    template <class T>
    void appendOwned(T* entry)
    {
        std::unique_ptr<T> owned(entry);
        append(entry);
        owned.release();
    }
    // Deletes every entry, last first, and leaves the list empty.
    template <class T>
    void deleteEntries()
    {
        while (m_count != 0)
            delete static_cast<T*>(remove(m_count - 1ul));
    }

    // Combinators and separators are single characters kept as entries.
    static void* charEntry(char c)
    {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<unsigned char>(c)));
    }
    static char entryChar(void* entry)
    {
        return static_cast<char>(static_cast<unsigned char>(reinterpret_cast<uintptr_t>(entry)));
    }

private:
    void** m_items = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
};

#endif // CSS_LIST_H
