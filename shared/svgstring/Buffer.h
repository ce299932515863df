// A growable array of plain items (bytes or UTF-16 units) in engine
// memory. Grow enlarges by half steps from at least 2 items and keeps the
// items already counted; setting the count is the caller's business.
#ifndef XP_BUFFER_H
#define XP_BUFFER_H

#include <cstdint>
#include <cstring>
#include <new>

#include "XPMemory.h"

template <typename Item>
class Buffer {
public:
    Buffer() : m_items(nullptr), m_capacity(0), m_count(0) {}
    ~Buffer() { svg_free(m_items); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    Item* items() { return m_items; }
    const Item* items() const { return m_items; }
    uint32_t capacity() const { return m_capacity; }
    uint32_t count() const { return m_count; }
    // The count never exceeds the capacity.
    void setCount(uint32_t count) { m_count = count <= m_capacity ? count : m_capacity; }

    // Makes room for at least n items; throws std::bad_alloc when the
    // memory is not there (the old items stay as they were).
    void Grow(uint32_t n)
    {
        uint64_t c = m_capacity < 2 ? 2 : m_capacity;
        while (c < n)
            c = c * 3 / 2;
        if (c > 0xFFFFFFFFu)
            c = n;
        Item* items = static_cast<Item*>(svg_malloc(static_cast<std::size_t>(c) * sizeof(Item)));
        if (!items)
            throw std::bad_alloc();
        if (m_count > 0)
            std::memcpy(items, m_items, m_count * sizeof(Item));
        svg_free(m_items);
        m_items = items;
        m_capacity = static_cast<uint32_t>(c);
    }

private:
    Item* m_items;
    uint32_t m_capacity;
    uint32_t m_count;
};

#endif // XP_BUFFER_H
