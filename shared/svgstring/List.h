// A growable array of plain values (pointers in practice: List<Observer*>,
// List<Subject*>). Storage comes from the engine allocator and grows to
// 2 * capacity + 1 when full.
#ifndef LIST_H
#define LIST_H

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "XPMemory.h"

template <typename T>
class List {
    static_assert(std::is_trivially_copyable<T>::value, "List holds plain values");

public:
    explicit List(unsigned int capacity) : m_items(nullptr), m_capacity(0), m_count(0)
    {
        if (capacity > 0 && capacity <= kMaxCapacity) {
            m_items = static_cast<T*>(svg_malloc(sizeof(T) * capacity));
            if (m_items != nullptr)
                m_capacity = static_cast<int32_t>(capacity);
        }
    }

    ~List() { svg_free(m_items); }

    List(const List&) = delete;
    List& operator=(const List&) = delete;

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }

    // False when the array could not grow (the item is not added).
    bool Append(const T& item)
    {
        if (m_count >= m_capacity && !Realloc())
            return false;
        m_items[m_count++] = item;
        return true;
    }

    bool Includes(const T& item) const
    {
        for (int32_t i = 0; i < m_count; ++i) {
            if (m_items[i] == item)
                return true;
        }
        return false;
    }

    // Removes every item equal to item, scanning upwards once: an equal
    // item that slides into a vacated index is not examined again, so of
    // two adjacent equal items only the first goes.
    void Remove(const T& item)
    {
        for (int32_t i = 0; i < m_count; ++i) {
            if (m_items[i] == item)
                RemoveAt(i);
        }
    }

    void RemoveAt(long index)
    {
        if (index < 0 || index >= m_count)
            return;
        std::memmove(static_cast<void*>(m_items + index), m_items + index + 1,
                     sizeof(T) * static_cast<size_t>(m_count - index - 1));
        --m_count;
    }

    // Grows to 2 * capacity + 1; false when out of memory (or at the
    // largest capacity a 32-bit count can describe).
    bool Realloc()
    {
        if (m_capacity > (kMaxCapacity - 1) / 2)
            return false;
        int32_t capacity = 2 * m_capacity + 1;
        T* items = static_cast<T*>(svg_malloc(sizeof(T) * static_cast<size_t>(capacity)));
        if (items == nullptr)
            return false;
        if (m_count > 0)
            std::memcpy(static_cast<void*>(items), m_items, sizeof(T) * static_cast<size_t>(m_count));
        svg_free(m_items);
        m_items = items;
        m_capacity = capacity;
        return true;
    }

    // False (item untouched) when the list is empty.
    bool First(T& item) const { return Get(0, item); }
    // False (item untouched) when index is outside the list.
    bool Get(long index, T& item) const
    {
        if (index < 0 || index >= m_count)
            return false;
        item = m_items[index];
        return true;
    }

private:
    static const int32_t kMaxCapacity = 0x3FFFFFFF;

    T* m_items;
    int32_t m_capacity;
    int32_t m_count;
};

#endif // LIST_H
