// An index from hashes to small values (record indices or pointers) for a
// collection that keeps its own keys: only each entry's hash and value are
// stored, a lookup hands the values filed under a hash to the caller, and
// the caller compares its own key. No key text is copied, and entries that
// share a hash, or a key, all stay findable. Lookups visit entries in no
// particular order: a caller that needs the first or the newest match picks
// it among the values it is handed.
//
// Open addressing with linear probing; the slot array doubles at half load.
// When memory runs out the index empties itself and says so (insert answers
// false), so its owner can fall back to searching its entries one by one.
#ifndef XP_HASH_INDEX_H
#define XP_HASH_INDEX_H

#include <cstddef>
#include <cstdint>

#include "XPMemory.h"

class XPString;

class XPHashIndex : public XPAllocated {
public:
    using Value = uintptr_t;

    XPHashIndex() = default;
    ~XPHashIndex();
    XPHashIndex(const XPHashIndex&) = delete;
    XPHashIndex& operator=(const XPHashIndex&) = delete;

    static uint32_t hash(const char* text, std::size_t length);
    static uint32_t hash(const XPString& text);
    // The slot, among 2^bits (1 to 63), of a small table keyed by an
    // address: neighbouring blocks differ in a few middle bits, which a
    // multiplicative hash spreads over the top ones.
    static std::size_t addressSlot(const void* address, unsigned bits)
    {
        const uint64_t spread = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(spread >> (64 - bits));
    }

    // False when memory ran out: the index is then empty.
    bool insert(uint32_t hash, Value value);
    // Removes one entry with this hash and value; false when there is none.
    bool remove(uint32_t hash, Value value);
    void clear();
    std::size_t size() const { return m_count; }

    // Calls visit(value) for every entry filed under the hash (and maybe a
    // few filed under others: callers compare keys anyway); stops early when
    // visit answers false.
    template <typename Visit>
    void forEach(uint32_t hash, Visit&& visit) const
    {
        if (m_count == 0)
            return;
        for (std::size_t i = hash & m_mask; m_slots[i].used; i = (i + 1) & m_mask) {
            if (m_slots[i].hash == hash && !visit(m_slots[i].value))
                return;
        }
    }

private:
    struct Slot {
        Value value;
        uint32_t hash;
        bool used;
    };

    bool grow();
    void place(Slot* slots, std::size_t mask, uint32_t hash, Value value);

    Slot* m_slots = nullptr;
    std::size_t m_mask = 0;  // capacity - 1
    std::size_t m_count = 0;
};

#endif // XP_HASH_INDEX_H
