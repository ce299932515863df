/*
 * Keeps a resizable byte buffer and lends it out through a table of two functions. Acquire hands
 * out the buffer's own pointer and raises a lock count. While that count is above zero setLength
 * leaves the buffer where it is, so a borrowed pointer stays valid. The release that brings the
 * count to zero calls cleanup, which may delete the object.
 */
#include "BinaryDataImpl.h"

#include <cstring>

#include "SOMVariantConversion.h"
#include "SVGCRC32.h"

namespace {

const SOMCoreBinaryInterface_s kCoreBinary = {
    &BinaryDataImpl::coreBinaryAcquire,
    &BinaryDataImpl::coreBinaryRelease,
};

} // namespace

BinaryDataImpl::~BinaryDataImpl()
{
    svg_free(m_data);
}

void BinaryDataImpl::cleanup()
{
    // A peer dropped during a loan leaves the object alive; coreBinaryRelease comes back here when
    // the loan ends.
    if (!hasPeers() && m_lockCount == 0)
        delete this;
}

const void* BinaryDataImpl::getCInterface(const char* name, int version)
{
    if (!name || std::strcmp(name, "core.binary") != 0 || version != 1)
        return nullptr;
    return &kCoreBinary;
}

bool BinaryDataImpl::coreBinaryAcquire(SOMObject* object, SOMBinary_s* out)
{
    BinaryDataImpl* block = dynamic_cast<BinaryDataImpl*>(object);
    if (!block || !out)
        return false;
    ++block->m_lockCount;
    *out = SOMBinary_s{block->m_data, block->m_length};
    return true;
}

void BinaryDataImpl::coreBinaryRelease(SOMObject* object, const void*, uint32_t)
{
    BinaryDataImpl* block = dynamic_cast<BinaryDataImpl*>(object);
    if (!block || block->m_lockCount == 0)
        return;
    if (--block->m_lockCount == 0)
        block->cleanup();
}

void BinaryDataImpl::setLength(unsigned long length)
{
    if (length == m_length || m_lockCount != 0 || length > kMaxLength)
        return;
    const auto newLength = static_cast<uint32_t>(length);
    uint8_t* bytes = nullptr;
    if (newLength != 0) {
        bytes = static_cast<uint8_t*>(svg_calloc(newLength, 1));
        if (!bytes)
            return;
        // Growing from 4 to 10 copies 4 bytes over the zeros; shrinking from 10 to 4 also copies
        // 4.
        if (m_data)
            std::memcpy(bytes, m_data, newLength < m_length ? newLength : m_length);
    }
    svg_free(m_data);
    m_data = bytes;
    m_length = newLength;
}

unsigned long BinaryDataImpl::getCrc32() const
{
    return SVGCRC32(m_data, m_length);
}

void BinaryDataImpl::set(long index, long value)
{
    if (index < 0 || static_cast<unsigned long>(index) >= m_length)
        return;
    // Lent blocks can be written too: the pointer does not move.
    m_data[index] = static_cast<uint8_t>(value & 0xFF);
}

long BinaryDataImpl::get(long index) const
{
    if (index < 0 || static_cast<unsigned long>(index) >= m_length)
        return -1;
    return m_data[index];
}
