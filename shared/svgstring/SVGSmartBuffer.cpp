/*
 * Grows a byte buffer by moving its content to a larger block and freeing the old one, so a
 * pointer from GetData holds only until an Append that has to grow. A failed Append leaves the
 * content and sizes untouched.
 */
#include "SVGSmartBuffer.h"

#include <cstring>

#include "XPMemory.h"

SVGSmartBuffer::SVGSmartBuffer() : m_data(nullptr), m_length(0), m_capacity(0) {}

SVGSmartBuffer::~SVGSmartBuffer()
{
    svg_free(m_data);
}

bool SVGSmartBuffer::Append(const char* bytes, unsigned long n)
{
    if (n == 0)
        return true;
    if (bytes == nullptr)
        return false;
    const uint64_t needed = static_cast<uint64_t>(m_length) + n;
    // n is also tested by itself, because a 64-bit n could wrap the sum round to a small value.
    if (n > UINT32_MAX || needed > UINT32_MAX)
        return false;
    if (needed > m_capacity) {
        uint64_t capacity = needed + 8000;
        // Half again wins once needed passes 16000: 28011 gives 42016, against 36011.
        const uint64_t oneAndHalf = needed * 3 / 2;
        if (oneAndHalf > capacity)
            capacity = oneAndHalf;
        if (capacity > UINT32_MAX)
            capacity = UINT32_MAX;
        char* data = static_cast<char*>(svg_malloc(static_cast<size_t>(capacity)));
        if (data == nullptr)
            return false;
        if (m_length > 0)
            std::memcpy(data, m_data, m_length);
        svg_free(m_data);
        m_data = data;
        m_capacity = static_cast<uint32_t>(capacity);
    }
    std::memcpy(m_data + m_length, bytes, n);
    m_length = static_cast<uint32_t>(needed);
    return true;
}
