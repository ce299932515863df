/*
 * Hashes and compares a run of bytes by content, so a look-up key that merely views the caller's
 * bytes matches a stored key with its own copy; a view must not outlive those bytes.
 */
#include "ByteRunKey.h"

#include <cstring>
#include <new>

ByteRunKey::ByteRunKey(uint32_t length, const unsigned char* data, bool owns)
    : m_length(length)
    , m_data(data)
    , m_owns(owns)
{
    if (!owns)
        return;
    // A zero-length copy still gets a block so Data() is never null.
    unsigned char* copy = static_cast<unsigned char*>(svg_malloc(length ? length : 1));
    if (!copy)
        throw std::bad_alloc();
    if (length > 0)
        std::memcpy(copy, data, length);
    m_data = copy;
}

ByteRunKey::~ByteRunKey()
{
    if (m_owns)
        svg_free(const_cast<unsigned char*>(m_data));
}

unsigned ByteRunKey::Hash(unsigned bucketCount) const
{
    if (bucketCount == 0)
        return 0;
    unsigned h = 0;
    // Reduced at every byte: 01 02 over 10 buckets gives 1, then 258 % 10 = 8.
    for (uint32_t i = 0; i < m_length; ++i)
        h = ((h << 8) | m_data[i]) % bucketCount;
    return h;
}

bool ByteRunKey::operator==(const HashItem& other) const
{
    const ByteRunKey* key = dynamic_cast<const ByteRunKey*>(&other);
    return key && key->m_length == m_length
        && (m_length == 0 || std::memcmp(key->m_data, m_data, m_length) == 0);
}
