// A byte block that scripts and the host can create (class "BinaryData")
// and hand over wherever a method takes a binary argument: the object model
// borrows its bytes through the C interface "core.binary" without copying.
// Scripts grow or shrink it and read and write it byte by byte; bad
// indexes and lengths are ignored rather than reported, so a script cannot
// break a block another part of the engine has borrowed.
#ifndef BINARY_DATA_IMPL_H
#define BINARY_DATA_IMPL_H

#include <cstdint>

#include "SOMObject.h"
#include "SOMRecords.h"
#include "XPMemory.h"

class BinaryDataImpl : public SOMObjectImpl, public XPAllocated {
public:
    enum { kClassId = 128 };

    BinaryDataImpl() = default;
    BinaryDataImpl(const BinaryDataImpl&) = delete;
    BinaryDataImpl& operator=(const BinaryDataImpl&) = delete;

    int getClass() const override { return kClassId; }
    // Deletes the object once no framework holds it and its bytes are not
    // lent out.
    void cleanup() override;

    // The class's C-interface getter: the "core.binary" table for exactly
    // that name and version 1, else null.
    static const void* getCInterface(const char* name, int version);

    // "core.binary": lends the bytes (always true for a byte block) and
    // keeps them valid until the matching release; false for any other
    // object.
    static bool coreBinaryAcquire(SOMObject* object, SOMBinary_s* out);
    // Ends one loan; the last one runs the object's clean-up. A release
    // without a loan does nothing.
    static void coreBinaryRelease(SOMObject* object, const void* data, uint32_t length);

    uint32_t getLockCount() const { return m_lockCount; }

    // Script members. A new length keeps the bytes both lengths share and
    // fills the rest with zeros; it is ignored while the bytes are lent,
    // above kMaxLength, or when the memory cannot be had.
    void setLength(unsigned long length);
    unsigned long getLength() const { return m_length; }
    // The CRC-32 of the bytes, as zlib computes it.
    unsigned long getCrc32() const;
    // The low eight bits of the value into the byte at the index; an index
    // outside the block does nothing.
    void set(long index, long value);
    // The byte at the index as 0 to 255, or -1 outside the block.
    long get(long index) const;

    // The largest length a block takes: a script asking for more is
    // treated as if the memory had run out, not allowed to exhaust it.
    static const uint32_t kMaxLength = 64u * 1024u * 1024u;

private:
    ~BinaryDataImpl() override;

    uint8_t* m_data = nullptr;
    uint32_t m_length = 0;
    uint32_t m_lockCount = 0;
};

#endif // BINARY_DATA_IMPL_H
