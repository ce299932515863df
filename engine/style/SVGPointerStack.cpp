/*
 * Keeps pointers in one heap array, last in, first out, and frees only that array, never what the
 * entries point to.
 */
#include "SVGPointerStack.h"

#include <cstring>
#include <new>

SVGPointerStack::~SVGPointerStack()
{
    svg_free(m_entries);
}

void SVGPointerStack::push(const void* entry)
{
    if (m_count == m_capacity) {
        if (m_capacity > UINT32_MAX - 4)
            throw std::bad_alloc();
        const uint32_t grown = m_capacity + 4;
        // The new block is filled before the old one is freed, so a failed allocation loses
        // nothing. The fifth push moves four entries into room for eight.
        void** entries = static_cast<void**>(svg_malloc(grown * sizeof(void*)));
        if (entries == nullptr)
            throw std::bad_alloc();
        if (m_count != 0)
            std::memcpy(entries, m_entries, m_count * sizeof(void*));
        svg_free(m_entries);
        m_entries = entries;
        m_capacity = grown;
    }
    m_entries[m_count++] = const_cast<void*>(entry);
}

void* SVGPointerStack::pop()
{
    if (m_count == 0)
        return nullptr;
    return m_entries[--m_count];
}

void* SVGPointerStack::topOfStack() const
{
    return m_count == 0 ? nullptr : m_entries[m_count - 1];
}
