// A string-keyed table of untyped pointers with open addressing. It is the
// one algorithm behind XPHashtable (document model) and SVGHashtable (the
// rest of the engine):
//   - hash h = h * 33 + byte, the byte taken as signed, 32-bit wrapping;
//   - a collision probes the next lower slot, wrapping from 0 to the top;
//   - the slot array is made at the first put with the initial capacity
//     (a power of two) and doubled when a new key arrives at half load.
// Keys are NUL-terminated byte strings. Values are never freed here. When
// the table does not own its keys the caller keeps every key text alive for
// the table's lifetime; otherwise the table keeps private copies.
// Failures (out of memory) show as a null result and leave the table as it
// was; nothing is thrown.
#ifndef STRING_HASHTABLE_H
#define STRING_HASHTABLE_H

#include <cstdint>

class XPString;

class StringHashtable {
public:
    // As a key length: the key runs up to its NUL.
    static const unsigned long kWholeKey = static_cast<unsigned long>(-1);
    // The initial capacity used when the constructor is given 0.
    static const uint32_t kDefaultCapacity = 64;

    struct Slot {
        char* key;  // null for an empty slot
        void* value;
    };

    StringHashtable(unsigned long initialCapacity, bool ownsKeys);
    virtual ~StringHashtable();

    StringHashtable(const StringHashtable&) = delete;
    StringHashtable& operator=(const StringHashtable&) = delete;

    // Reads at most length bytes and stops at a NUL.
    static uint32_t hash(const char* key, unsigned long length);

    // True with the key's slot, or false with the empty slot where the key
    // would go (before the first put: the slot it would take in a new array).
    bool lookup(const char* key, unsigned long* slotOut, unsigned long length) const;

    // The value, or null when absent (and for a null key). With a length n
    // the stored key must be the probe's first n bytes and end there.
    void* get(const char* key, unsigned long length = kWholeKey) const;
    void* get(const XPString& key) const;

    // Stores value under key and returns the previous value (null for a new
    // key, for a null key and when memory ran out).
    void* put(const char* key, void* value);
    // A null string puts the empty key.
    void* put(const XPString& key, void* value);

    // Walking the table by slot index: getSize is 0 before the first put.
    unsigned long getSize() const { return m_capacity; }
    const char* getKey(unsigned long slot) const;
    // The value held in a slot (null for an empty or out-of-range slot).
    void* getValue(unsigned long slot) const;

    // The number of keys stored.
    unsigned long getCount() const { return m_used; }

protected:
    // Empties one slot without re-probing its neighbours (see XPHashtable).
    void* removeSlot(unsigned long slot);
    // Forgets every key (freeing owned copies) and the slot array, leaving
    // the table as it was before the first put. Values are the caller's.
    void removeAll();

private:
    bool keyMatches(const char* stored, const char* probe, unsigned long length) const;
    uint32_t findSlot(const Slot* slots, uint32_t capacity, const char* key) const;
    bool grow();

    Slot* m_slots;
    uint32_t m_initialCapacity;
    uint32_t m_capacity;
    uint32_t m_used;
    uint32_t m_threshold;
    bool m_ownsKeys;
};

#endif // STRING_HASHTABLE_H
