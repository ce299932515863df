// A byte block that scripts and the host can create (class "BinaryData")
// and hand over wherever a method takes a binary argument: the object model
// borrows its bytes through the C interface "core.binary" without copying.
// So far the object itself: it starts empty, and its script methods come
// with the rest of the view subsystem.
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

private:
    ~BinaryDataImpl() override;

    uint8_t* m_data = nullptr;
    uint32_t m_length = 0;
    uint32_t m_lockCount = 0;
};

#endif // BINARY_DATA_IMPL_H
