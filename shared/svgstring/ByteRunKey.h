// A run of bytes as the key of a chained hash table: either a view of the
// caller's bytes (for look-ups) or a private copy (for stored items).
#ifndef BYTE_RUN_KEY_H
#define BYTE_RUN_KEY_H

#include "HashItem.h"
#include "XPMemory.h"

#include <cstdint>

class ByteRunKey : public HashItem, public XPAllocated {
public:
    // With owns true the key copies the bytes and frees its copy later.
    ByteRunKey(uint32_t length, const unsigned char* data, bool owns);
    ByteRunKey(const ByteRunKey&) = delete;
    ByteRunKey& operator=(const ByteRunKey&) = delete;
    ~ByteRunKey() override;

    unsigned Hash(unsigned bucketCount) const override;
    bool operator==(const HashItem& other) const override;

    uint32_t Length() const { return m_length; }
    const unsigned char* Data() const { return m_data; }

private:
    uint32_t m_length;
    const unsigned char* m_data;
    bool m_owns;
};

#endif // BYTE_RUN_KEY_H
