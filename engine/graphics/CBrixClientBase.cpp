/*
 * Backs client objects with CBrixMemory, so the delete in destroy ends in CBrixMemory::Free.
 */
#include "CBrixClientBase.h"

#include "CBrixMemory.h"

void* CBrixClientBase::operator new(std::size_t size)
{
    // Alloc takes 32 bits: without this test a request for 0x100000010 bytes would be cut to 16.
    if (size > UINT32_MAX)
        throw std::bad_alloc();
    if (void* block = CBrixMemory::Alloc(static_cast<uint32_t>(size)))
        return block;
    throw std::bad_alloc();
}

void CBrixClientBase::operator delete(void* block) noexcept
{
    CBrixMemory::Free(block);
}

void BrixClientCallback::destroy(void* client)
{
    delete static_cast<CBrixClientBase*>(client);
}
