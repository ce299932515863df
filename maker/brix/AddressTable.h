// A table keyed by addresses: open addressing with linear probing,
// Fibonacci hashing of the address, entries moved back on removal (no
// tombstones), never more than three quarters full. The binder knows every
// object and block it handed out through one of these, so a stale or
// foreign pointer is recognised without being read; a drawing makes and
// drops objects by the hundred thousand, and a table that took memory of
// its own for each entry would add an allocation to every one of them.
//
// Entry is a plain struct whose first member is `const void* key`; a null
// key marks an empty slot.
#ifndef BRIX_ADDRESS_TABLE_H
#define BRIX_ADDRESS_TABLE_H

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace brix {

template <class Entry>
class AddressTable {
public:
    static constexpr size_t kNotFound = SIZE_MAX;

    // The table takes no memory until its first entry, then firstSlots
    // (a power of two), doubling as it fills.
    explicit AddressTable(size_t firstSlots) : m_firstSlots(firstSlots) {}
    AddressTable(const AddressTable&) = delete;
    AddressTable& operator=(const AddressTable&) = delete;

    // The slot holding key, or kNotFound.
    size_t find(const void* key) const
    {
        if (!key || m_slots.empty())
            return kNotFound;
        const size_t mask = m_slots.size() - 1;
        for (size_t slot = home(key);; slot = (slot + 1) & mask) {
            if (m_slots[slot].key == key)
                return slot;
            if (!m_slots[slot].key)
                return kNotFound;
        }
    }
    bool contains(const void* key) const { return find(key) != kNotFound; }
    Entry& at(size_t slot) { return m_slots[slot]; }
    const Entry& at(size_t slot) const { return m_slots[slot]; }
    size_t size() const { return m_count; }

    // Room for one more entry; false when the table cannot grow.
    bool makeRoom()
    {
        if ((m_count + 1) * 4 <= m_slots.size() * 3)
            return true;
        const size_t slots = m_slots.empty() ? m_firstSlots : m_slots.size() * 2;
        std::vector<Entry> old;
        try {
            old.resize(slots);
        } catch (const std::bad_alloc&) {
            return false;
        }
        old.swap(m_slots);
        m_count = 0;
        for (const Entry& entry : old) {
            if (entry.key)
                insert(entry);
        }
        return true;
    }
    // Enters an entry whose key is not in the table yet; makeRoom() has
    // made room for it.
    void insert(const Entry& entry)
    {
        const size_t mask = m_slots.size() - 1;
        size_t slot = home(entry.key);
        while (m_slots[slot].key)
            slot = (slot + 1) & mask;
        m_slots[slot] = entry;
        ++m_count;
    }
    // makeRoom() and insert(); false (and nothing entered) without memory.
    bool add(const Entry& entry)
    {
        if (!makeRoom())
            return false;
        insert(entry);
        return true;
    }
    void eraseAt(size_t slot)
    {
        // Later entries of the same run move back into the hole when their
        // home does not lie between the hole and them, so that every search
        // still meets them before an empty slot.
        const size_t mask = m_slots.size() - 1;
        size_t hole = slot;
        for (size_t next = (hole + 1) & mask; m_slots[next].key; next = (next + 1) & mask) {
            const size_t wanted = home(m_slots[next].key);
            if (((next - wanted) & mask) >= ((next - hole) & mask)) {
                m_slots[hole] = m_slots[next];
                hole = next;
            }
        }
        m_slots[hole] = Entry{};
        --m_count;
    }
    // False when key is not in the table.
    bool erase(const void* key)
    {
        const size_t slot = find(key);
        if (slot == kNotFound)
            return false;
        eraseAt(slot);
        return true;
    }
    // Every slot, empty ones (null keys) among them.
    const std::vector<Entry>& slots() const { return m_slots; }
    // Empties the table and hands over its slots, so that what they name can
    // be destroyed by code that looks in the table again.
    std::vector<Entry> takeSlots()
    {
        std::vector<Entry> taken;
        taken.swap(m_slots);
        m_count = 0;
        return taken;
    }

private:
    size_t home(const void* key) const
    {
        // The table's size is a power of two.
        const uint64_t hashed = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return size_t(hashed >> 20) & (m_slots.size() - 1);
    }

    std::vector<Entry> m_slots;
    size_t m_count = 0;
    size_t m_firstSlots;
};

// The objects of one kind a store has handed out and not yet destroyed.
struct LiveEntry {
    const void* key = nullptr;
};

class LiveObjects {
public:
    LiveObjects() : m_table(kFirstSlots) {}

    bool contains(const void* object) const { return m_table.contains(object); }
    // False (and not listed) without memory.
    bool add(const void* object) { return m_table.add(LiveEntry{object}); }
    void remove(const void* object) { m_table.erase(object); }
    // Calls visit(object) for each listed object. The list is emptied first,
    // so that visit may destroy the object (and remove it, which finds
    // nothing).
    template <class Visit>
    void takeEach(Visit&& visit)
    {
        for (const LiveEntry& entry : m_table.takeSlots()) {
            if (entry.key)
                visit(entry.key);
        }
    }

private:
    static constexpr size_t kFirstSlots = 64;

    AddressTable<LiveEntry> m_table;
};

}  // namespace brix

#endif
