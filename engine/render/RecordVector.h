// A growable array of plain records: storage, a count and a capacity. It
// starts with one slot; growing to hold `needed` records makes the
// capacity needed + (capacity * 3 / 2 - capacity), fills the new slots
// with default records and copies the old ones over. Storage never
// shrinks; emptying sets the count to 0.
#ifndef RECORD_VECTOR_H
#define RECORD_VECTOR_H

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "XPMemory.h"

template <class Record>
class RecordVector {
    // Slots are raw storage: records are never destroyed, only overwritten.
    static_assert(std::is_trivially_destructible<Record>::value, "plain records only");

public:
    // Throws std::bad_alloc when not even the first slot can be had, so a
    // list always has a first slot to fall back on.
    RecordVector()
        : m_items(allocate(1))
        , m_count(0)
        , m_capacity(1)
    {
        if (!m_items)
            throw std::bad_alloc();
    }
    ~RecordVector() { svg_free(m_items); }
    RecordVector(const RecordVector&) = delete;
    RecordVector& operator=(const RecordVector&) = delete;

    int32_t count() const { return m_count; }
    int32_t capacity() const { return m_capacity; }
    bool empty() const { return m_count == 0; }
    Record& operator[](int32_t index) { return m_items[index]; }
    const Record& operator[](int32_t index) const { return m_items[index]; }
    Record& last() { return m_items[m_count - 1]; }

    void clear() { m_count = 0; }

    // False, with the list as it was, when the storage cannot grow.
    bool append(const Record& record)
    {
        if (m_count == m_capacity && !grow(int64_t(m_count) + 1))
            return false;
        m_items[m_count++] = record;
        return true;
    }

    // Room for `needed` records without growing again; false, with the
    // list as it was, when the storage cannot grow.
    bool reserve(int32_t needed)
    {
        return needed <= m_capacity || grow(needed);
    }

    // Later records move down by one; order is kept.
    void removeShifting(int32_t index)
    {
        for (int32_t i = index + 1; i < m_count; ++i)
            m_items[i - 1] = m_items[i];
        --m_count;
    }

    // The last record moves into the hole; order is not kept.
    void removeMovingLast(int32_t index)
    {
        m_items[index] = m_items[m_count - 1];
        --m_count;
    }

    // Exchanges storage, counts and capacities wholesale.
    void swap(RecordVector& other)
    {
        std::swap(m_items, other.m_items);
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
    }

private:
    static Record* allocate(int64_t slots)
    {
        if (slots <= 0 || uint64_t(slots) > SIZE_MAX / sizeof(Record))
            return nullptr;
        void* block = svg_malloc(sizeof(Record) * static_cast<std::size_t>(slots));
        if (!block)
            return nullptr;
        auto* items = static_cast<Record*>(block);
        for (int64_t i = 0; i < slots; ++i)
            new (items + i) Record();
        return items;
    }

    bool grow(int64_t needed)
    {
        int64_t capacity = needed + (int64_t(m_capacity) * 3 / 2 - m_capacity);
        if (capacity > INT32_MAX)
            capacity = INT32_MAX;
        if (capacity < needed)
            return false;
        Record* items = allocate(capacity);
        if (!items)
            return false;
        for (int32_t i = 0; i < m_count; ++i)
            items[i] = m_items[i];
        svg_free(m_items);
        m_items = items;
        m_capacity = static_cast<int32_t>(capacity);
        return true;
    }

    Record* m_items;
    int32_t m_count;
    int32_t m_capacity;
};

#endif // RECORD_VECTOR_H
