/*
 * Maps string keys to caller-owned pointers in one slot array. A key's hash, masked with capacity
 * - 1, picks the first slot; lookup walks down from there to the key or to an empty slot, and get
 * and put both rely on its answer. There is no array until the first put, so a null m_slots goes
 * with m_capacity 0 and readers test for that state. A new key that arrives when m_used has
 * reached m_threshold makes put call grow first, which replaces the array and so invalidates slot
 * numbers obtained earlier.
 */
#include "StringHashtable.h"

#include <cstring>

#include "XPMemory.h"
#include "XPString.h"

namespace {

// Callers pass powers of two; anything else is rounded up so that masking
// with capacity - 1 reaches every slot.
uint32_t powerOfTwoAtLeast(unsigned long n)
{
    if (n == 0)
        return StringHashtable::kDefaultCapacity;
    const unsigned long largest = 0x80000000ul;
    // Caps the result at the top bit. For a larger n the shift below would wrap capacity to 0 and
    // the loop would never end.
    if (n >= largest)
        return static_cast<uint32_t>(largest);
    uint32_t capacity = 1;
    // For 10 this goes 1, 2, 4, 8, 16 and stops; an exact power such as 8 is kept.
    while (capacity < n)
        capacity <<= 1;
    return capacity;
}

} // namespace

StringHashtable::StringHashtable(unsigned long initialCapacity, bool ownsKeys)
    : m_slots(nullptr),
      m_initialCapacity(powerOfTwoAtLeast(initialCapacity)),
      m_capacity(0),
      m_used(0),
      m_threshold(0),
      m_ownsKeys(ownsKeys)
{
}

StringHashtable::~StringHashtable()
{
    removeAll();
}

void StringHashtable::removeAll()
{
    // Owned keys go first, because their only pointers live in the array freed next.
    if (m_slots != nullptr && m_ownsKeys) {
        for (uint32_t i = 0; i < m_capacity; ++i)
            svg_free(m_slots[i].key);
    }
    svg_free(m_slots);
    m_slots = nullptr;
    // Zero sends the next put back to allocating m_initialCapacity slots, however far the table
    // had grown.
    m_capacity = 0;
    m_used = 0;
    m_threshold = 0;
}

uint32_t StringHashtable::hash(const char* key, unsigned long length)
{
    uint32_t h = 0;
    if (key == nullptr)
        return h;
    for (unsigned long i = 0; i < length && key[i] != '\0'; ++i) {
        // The byte counts as signed: bytes 0x80 to 0xFF add negative amounts.
        const int32_t byte = static_cast<signed char>(key[i]);
        // Unsigned arithmetic wraps modulo 2^32, so byte 0xFF, added as 0xFFFFFFFF, subtracts 1
        // without signed overflow.
        h = h * 33u + static_cast<uint32_t>(byte);
    }
    return h;
}

bool StringHashtable::keyMatches(const char* stored, const char* probe,
                                 unsigned long length) const
{
    unsigned long i = 0;
    for (; i < length && probe[i] != '\0'; ++i) {
        // A stored key shorter than the probe fails here, its NUL differing from the probe's byte,
        // so the loop does not read past its end.
        if (stored[i] != probe[i])
            return false;
    }
    // For probe "abc" with length 2, stored "ab" ends at index 2 and matches, while stored "abc"
    // has 'c' there and does not.
    return stored[i] == '\0';
}

bool StringHashtable::lookup(const char* key, unsigned long* slotOut,
                             unsigned long length) const
{
    unsigned long ignored = 0;
    if (slotOut == nullptr)
        slotOut = &ignored;
    const uint32_t h = hash(key, length);
    // Masks with the initial capacity because that is the size put will allocate.
    if (m_capacity == 0 || m_slots == nullptr) {
        *slotOut = h & (m_initialCapacity - 1);
        return false;
    }
    uint32_t slot = h & (m_capacity - 1);
    if (key == nullptr) {
        *slotOut = slot;
        return false;
    }
    // The table is at most half full, so an empty slot always ends the walk;
    // the bound only guards against a corrupted table.
    for (uint32_t probes = 0; probes < m_capacity; ++probes) {
        const char* stored = m_slots[slot].key;
        if (stored == nullptr) {
            *slotOut = slot;
            return false;
        }
        if (keyMatches(stored, key, length)) {
            *slotOut = slot;
            return true;
        }
        // Tests for 0 first, since subtracting from an unsigned 0 would give an index far outside
        // the array.
        slot = (slot == 0) ? m_capacity - 1 : slot - 1;
    }
    *slotOut = slot;
    return false;
}

void* StringHashtable::get(const char* key, unsigned long length) const
{
    if (key == nullptr)
        return nullptr;
    unsigned long slot = 0;
    if (!lookup(key, &slot, length))
        return nullptr;
    // A key stored with a null value also answers null; lookup tells that apart from an absent
    // key.
    return m_slots[slot].value;
}

void* StringHashtable::get(const XPString& key) const
{
    return get(key.c_str(), kWholeKey);
}

uint32_t StringHashtable::findSlot(const Slot* slots, uint32_t capacity, const char* key) const
{
    // Finds a free slot without comparing keys, so the key must not be in slots already. The loop
    // has no bound and needs at least one empty slot; grow provides that by doubling the array.
    uint32_t slot = hash(key, kWholeKey) & (capacity - 1);
    while (slots[slot].key != nullptr)
        slot = (slot == 0) ? capacity - 1 : slot - 1;
    return slot;
}

bool StringHashtable::grow()
{
    // Doubling 2^31 would wrap a 32-bit capacity to 0.
    if (m_capacity >= 0x80000000u)
        return false;
    const uint32_t capacity = m_capacity * 2;
    // Needs zeroed memory, since a null key is what marks a slot as empty. The old array stays in
    // place until this succeeds.
    Slot* slots = static_cast<Slot*>(svg_calloc(capacity, sizeof(Slot)));
    if (slots == nullptr)
        return false;
    // Moving in old slot order keeps the layout a function of insertion
    // order and capacity alone.
    for (uint32_t i = 0; i < m_capacity; ++i) {
        if (m_slots[i].key != nullptr)
            slots[findSlot(slots, capacity, m_slots[i].key)] = m_slots[i];
    }
    svg_free(m_slots);
    m_slots = slots;
    m_capacity = capacity;
    m_threshold = capacity / 2;
    return true;
}

void* StringHashtable::put(const char* key, void* value)
{
    if (key == nullptr)
        return nullptr;

    unsigned long slot = 0;
    bool found = false;
    if (m_capacity == 0 || m_slots == nullptr) {
        Slot* slots = static_cast<Slot*>(svg_calloc(m_initialCapacity, sizeof(Slot)));
        if (slots == nullptr)
            return nullptr;
        m_slots = slots;
        m_capacity = m_initialCapacity;
        m_threshold = m_capacity / 2;
        slot = hash(key, kWholeKey) & (m_capacity - 1);
    } else {
        found = lookup(key, &slot, kWholeKey);
        if (!found && m_used >= m_threshold) {
            if (!grow())
                return nullptr;
            // The slot found before growth belongs to the old array and mask, so it is looked up
            // again.
            lookup(key, &slot, kWholeKey);
        }
    }

    if (!found) {
        char* stored = const_cast<char*>(key);
        // Copies before touching the slot, so a failed copy leaves it empty and m_used unchanged.
        if (m_ownsKeys) {
            stored = svg_strdup(key);
            if (stored == nullptr)
                return nullptr;
        }
        m_slots[slot].key = stored;
        m_slots[slot].value = nullptr;
        ++m_used;
    }
    // A new key reads the null set above. For an existing key only the value changes: the key
    // pointer from the first put stays, even if the caller passed another buffer.
    void* previous = m_slots[slot].value;
    m_slots[slot].value = value;
    return previous;
}

void* StringHashtable::put(const XPString& key, void* value)
{
    return put(key.c_str(), value);
}

const char* StringHashtable::getKey(unsigned long slot) const
{
    if (m_slots == nullptr || slot >= m_capacity)
        return nullptr;
    return m_slots[slot].key;
}

void* StringHashtable::getValue(unsigned long slot) const
{
    if (m_slots == nullptr || slot >= m_capacity)
        return nullptr;
    return m_slots[slot].value;
}

void* StringHashtable::removeSlot(unsigned long slot)
{
    if (m_slots == nullptr || slot >= m_capacity)
        return nullptr;
    void* value = m_slots[slot].value;
    if (m_slots[slot].key != nullptr) {
        if (m_ownsKeys)
            svg_free(m_slots[slot].key);
        // An empty slot ends lookup's walk, so a key that had collided past this one is no longer
        // found by name, though index walks with getKey still reach it.
        m_slots[slot].key = nullptr;
        m_slots[slot].value = nullptr;
    }
    return value;
}
