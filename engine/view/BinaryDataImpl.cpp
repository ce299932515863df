#include "BinaryDataImpl.h"

#include <cstring>

#include "SOMVariantConversion.h"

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
