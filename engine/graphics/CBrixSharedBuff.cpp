/*
 * Makes and counts the binder's shared buffers. NewBuffer binds the interface itself, while AddRef
 * and Release only use a table that is already bound.
 */
#include "CBrixSharedBuff.h"

#include "CBrixMemory.h"

_t_BrixSharedBuffInterface* CBrixSharedBuff::fProcs = nullptr;

bool CBrixSharedBuff::Init()
{
    fProcs = GetGlobalBrixSharedBuffInterfaceProcs();
    return fProcs != nullptr;
}

void CBrixSharedBuff::Close()
{
    BrixDisarmProcedure(fProcs, &_t_BrixSharedBuffInterface::Release);
}

BrixSharedBuff* CBrixSharedBuff::NewBuffer(uint32_t size, void* data, BrixBufferDeleterPtr deleter)
{
    BrixSharedBuff* buffer = Init() ? fProcs->NewBuffer(size, data, deleter) : nullptr;
    // Reached both when Init fails and when the factory returns null; data without a deleter stays
    // with the caller.
    if (!buffer && data && deleter)
        deleter(data);
    return buffer;
}

bool CBrixSharedBuff::AddRef(BrixSharedBuff* buffer)
{
    return buffer && fProcs && fProcs->AddRef(buffer) != 0;
}

void CBrixSharedBuff::Release(BrixSharedBuff* buffer)
{
    if (buffer && fProcs)
        fProcs->Release(buffer);
}

void BrixDeleteSharedBuff(void* data)
{
    CBrixMemory::Free(data);
}
