// An array of plain values in binder memory that grows by reallocating:
// a long path's points then grow in place (the C library moves a large
// block by remapping its pages) instead of being copied into fresh memory,
// and faulted in again, at every doubling. The first kInline values live
// in the array itself: a small shape's path then takes one block rather
// than three, and giving it back after a helper thread has read it pulls
// one cache line back from that thread's core rather than three.
#ifndef ZYG_GROWING_ARRAY_H
#define ZYG_GROWING_ARRAY_H

#include "BinderMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

namespace zyg {

template <class T, size_t kInline>
class GrowingArray {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");
    static_assert(kInline > 0, "the array keeps some values itself");

public:
    GrowingArray() = default;
    GrowingArray(const GrowingArray& other)
    {
        if (other.m_size == 0)
            return;
        if (other.m_size > kInline) {
            m_data = static_cast<T*>(binderAllocate(other.m_size * sizeof(T)));
            m_capacity = other.m_size;
        }
        std::memcpy(static_cast<void*>(m_data), other.m_data, other.m_size * sizeof(T));
        m_size = other.m_size;
    }
    GrowingArray& operator=(const GrowingArray&) = delete;
    ~GrowingArray()
    {
        if (!isInline())
            binderFree(m_data);
    }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    // The bytes of binder memory the values hold beyond the array itself.
    size_t blockBytes() const { return isInline() ? 0 : m_capacity * sizeof(T); }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T& back() { return m_data[m_size - 1]; }
    const T& back() const { return m_data[m_size - 1]; }

    // Room for count values; throws (keeping what is there) without memory.
    void reserve(size_t count)
    {
        if (count <= m_capacity)
            return;
        if (count > kMostValues)
            throw std::bad_alloc();
        if (isInline()) {
            T* block = static_cast<T*>(binderAllocate(count * sizeof(T)));
            if (m_size)
                std::memcpy(static_cast<void*>(block), m_data, m_size * sizeof(T));
            m_data = block;
        } else {
            m_data = static_cast<T*>(binderReallocate(m_data, count * sizeof(T)));
        }
        m_capacity = count;
    }
    void push_back(const T& value)
    {
        makeRoom(1);
        m_data[m_size++] = value;
    }
    void append(std::initializer_list<T> values)
    {
        makeRoom(values.size());
        for (const T& value : values)
            m_data[m_size++] = value;
    }
    // Drops the values from count on.
    void shrinkTo(size_t count)
    {
        if (count < m_size)
            m_size = count;
    }
    void clear() { m_size = 0; }

private:
    static constexpr size_t kMostValues = size_t(UINT32_MAX) / sizeof(T);

    T* inlineValues() const { return reinterpret_cast<T*>(const_cast<unsigned char*>(m_inline)); }
    bool isInline() const { return m_data == inlineValues(); }

    void makeRoom(size_t more)
    {
        if (m_capacity - m_size >= more)
            return;
        const size_t needed = m_size + more;
        reserve(needed > kMostValues / 2 ? needed : std::max(needed, m_capacity * 2));
    }

    alignas(T) unsigned char m_inline[kInline * sizeof(T)];
    T* m_data = inlineValues();
    size_t m_size = 0;
    size_t m_capacity = kInline;
};

} // namespace zyg

#endif // ZYG_GROWING_ARRAY_H
