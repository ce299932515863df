/*
 * Forwards allocation and release to the binder's memory interface; until Init has bound it, Alloc
 * gives null and Free does nothing.
 */
#include "CBrixMemory.h"

_t_BrixMemoryInterface* CBrixMemory::fProcs = nullptr;

void* CBrixMemory::Alloc(uint32_t size)
{
    return fProcs ? fProcs->Alloc(size) : nullptr;
}

void CBrixMemory::Free(void* block)
{
    if (block && fProcs)
        fProcs->Free(block);
}

bool CBrixMemory::Init()
{
    fProcs = GetGlobalBrixMemoryInterfaceProcs();
    return fProcs != nullptr;
}

void CBrixMemory::Close()
{
    BrixDisarmProcedure(fProcs, &_t_BrixMemoryInterface::Free);
}
