// A counted array of one item type (lengths, numbers, texts, times) owned
// by a value in an element's value block: a pointer to the items and their
// count, nothing that points into the array object itself, so a block may
// move the array with its other values.
//
// Growing keeps the first items and starts new ones as T() (for lengths 0
// user units with the default flag, for times an indefinite time). Every
// operation that needs memory answers false and leaves the array as it was
// when memory runs out.
#ifndef SVG_OBJECT_ARRAY_H
#define SVG_OBJECT_ARRAY_H

#include <cstdint>
#include <new>
#include <utility>

#include "XPMemory.h"

template <class T>
class SVGObjectArray {
public:
    SVGObjectArray() = default;
    // Empty when memory runs out.
    SVGObjectArray(const SVGObjectArray& other) { assign(other); }
    SVGObjectArray& operator=(const SVGObjectArray&) = delete;
    ~SVGObjectArray() { clear(); }

    uint32_t getCount() const { return m_count; }
    bool empty() const { return m_count == 0; }
    T& operator[](uint32_t index) { return m_items[index]; }
    const T& operator[](uint32_t index) const { return m_items[index]; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_count; }

    bool resize(uint32_t count)
    {
        if (count == m_count)
            return true;
        if (count == 0) {
            clear();
            return true;
        }
        if (count > UINT32_MAX / sizeof(T))
            return false;
        T* items = static_cast<T*>(svg_malloc(sizeof(T) * count));
        if (!items)
            return false;
        const uint32_t kept = count < m_count ? count : m_count;
        for (uint32_t i = 0; i < kept; ++i)
            new (items + i) T(std::move(m_items[i]));
        for (uint32_t i = kept; i < count; ++i)
            new (items + i) T();
        clear();
        m_items = items;
        m_count = count;
        return true;
    }

    bool assign(const SVGObjectArray& other)
    {
        if (&other == this)
            return true;
        SVGObjectArray copy;
        if (other.m_count) {
            copy.m_items = static_cast<T*>(svg_malloc(sizeof(T) * other.m_count));
            if (!copy.m_items)
                return false;
            for (uint32_t i = 0; i < other.m_count; ++i)
                new (copy.m_items + i) T(other.m_items[i]);
            copy.m_count = other.m_count;
        }
        swap(copy);
        return true;
    }

    void swap(SVGObjectArray& other)
    {
        std::swap(m_items, other.m_items);
        std::swap(m_count, other.m_count);
    }

    void clear()
    {
        for (uint32_t i = 0; i < m_count; ++i)
            m_items[i].~T();
        svg_free(m_items);
        m_items = nullptr;
        m_count = 0;
    }

    bool operator==(const SVGObjectArray& other) const
    {
        if (m_count != other.m_count)
            return false;
        for (uint32_t i = 0; i < m_count; ++i) {
            if (!(m_items[i] == other.m_items[i]))
                return false;
        }
        return true;
    }
    bool operator!=(const SVGObjectArray& other) const { return !(*this == other); }

private:
    T* m_items = nullptr;
    uint32_t m_count = 0;
};

#endif // SVG_OBJECT_ARRAY_H
