/*
 * Keeps the entries in one array whose first m_count slots are in use. Only insert() allocates,
 * and removing closes the gap without giving memory back. Index checks come before any change, so
 * a call that throws leaves the list as it was.
 */
#include "CSSList.h"

#include <cstring>
#include <new>

#include "XPGrowth.h"

CSSList::~CSSList()
{
    svg_free(m_items);
}

void* CSSList::item(unsigned long index) const
{
    return index < m_count ? m_items[index] : nullptr;
}

void CSSList::insert(void* entry, unsigned long index)
{
    if (index > m_count)
        throw CSSListIndexError();
    if (m_count == m_capacity) {
        const uint32_t capacity = XPGrownCapacity(m_capacity);
        if (capacity == 0)
            throw std::bad_alloc();
        void** items = static_cast<void**>(svg_malloc(capacity * sizeof(void*)));
        if (items == nullptr)
            throw std::bad_alloc();
        // The old array is freed only after the new one is filled, so a failed allocation loses
        // nothing.
        if (m_count != 0)
            std::memcpy(items, m_items, m_count * sizeof(void*));
        svg_free(m_items);
        m_items = items;
        m_capacity = capacity;
    }
    // Runs from the end down, so no entry is overwritten before it has moved: inserting at 1 into
    // a, b, c moves c, then b.
    for (unsigned long i = m_count; i > index; --i)
        m_items[i] = m_items[i - 1];
    m_items[index] = entry;
    ++m_count;
}

void* CSSList::remove(unsigned long index)
{
    if (index >= m_count)
        throw CSSListIndexError();
    void* entry = m_items[index];
    for (unsigned long i = index + 1; i < m_count; ++i)
        m_items[i - 1] = m_items[i];
    --m_count;
    return entry;
}

void CSSList::remove(void* entry)
{
    for (unsigned long i = 0; i < m_count; ++i) {
        if (m_items[i] == entry) {
            remove(i);
            return;
        }
    }
}

void* CSSList::replace(unsigned long index, void* entry)
{
    if (index >= m_count)
        throw CSSListIndexError();
    void* old = m_items[index];
    m_items[index] = entry;
    return old;
}

bool CSSList::contains(void* entry) const
{
    for (unsigned long i = 0; i < m_count; ++i) {
        if (m_items[i] == entry)
            return true;
    }
    return false;
}

void CSSList::transferAllItemsFrom(CSSList& other)
{
    // Without this test the list would free its own array and then lose it.
    if (&other == this)
        return;
    svg_free(m_items);
    m_items = other.m_items;
    m_count = other.m_count;
    m_capacity = other.m_capacity;
    other.m_items = nullptr;
    other.m_count = 0;
    other.m_capacity = 0;
}
