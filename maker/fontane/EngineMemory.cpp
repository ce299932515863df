/*
 * Routes allocations through the memory object the engine installs, both for direct callers and
 * for FreeType, whose callbacks sit in a static record. Both ways end in the same allocate and
 * release, so one installed object serves them all. EngineBytes wraps a single block with one
 * owner. Memory has to be installed before the first request and stay so until the last block is
 * back, since release does nothing without it.
 */
#include "EngineMemory.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace fontane {

const WynMemObj* EngineMemory::s_memory = nullptr;
int EngineMemory::s_freeTypeDepth = 0;
FT_MemoryRec_ EngineMemory::s_freeTypeMemory = {nullptr, &EngineMemory::freeTypeAllocate,
                                                &EngineMemory::freeTypeRelease, &EngineMemory::freeTypeReallocate};

void EngineMemory::install(const WynMemObj* memory)
{
    s_memory = memory;
}

void EngineMemory::uninstall()
{
    s_memory = nullptr;
}

void* EngineMemory::allocate(size_t size)
{
    if (!s_memory || !s_memory->alloc || size > UINT32_MAX)
        return nullptr;
    // The engine's account is 32-bit; a request of 0 bytes still gets a
    // block of its own.
    return s_memory->alloc(static_cast<uint32_t>(size == 0 ? 1 : size), s_memory->clientData);
}

void EngineMemory::release(void* block)
{
    if (block && s_memory && s_memory->release)
        s_memory->release(block, s_memory->clientData);
}

void* EngineMemory::freeTypeAllocate(FT_Memory, long size)
{
    if (size <= 0)
        return nullptr;
    // The depth is raised only around the allocation, so code the engine runs from inside alloc
    // sees insideFreeType as true. It is a counter so that nested requests do not clear it early.
    ++s_freeTypeDepth;
    void* block = allocate(static_cast<size_t>(size));
    --s_freeTypeDepth;
    return block;
}

void EngineMemory::freeTypeRelease(FT_Memory, void* block)
{
    release(block);
}

void* EngineMemory::freeTypeReallocate(FT_Memory memory, long currentSize, long newSize, void* block)
{
    // The engine's memory has no reallocation: a new block takes the
    // contents, and the old one goes only once that succeeded.
    void* grown = freeTypeAllocate(memory, newSize);
    if (!grown)
        return nullptr;
    if (block) {
        // Growing from 100 to 300 bytes copies 100; shrinking from 100 to 40 copies 40.
        const long kept = currentSize < newSize ? currentSize : newSize;
        if (kept > 0)
            std::memcpy(grown, block, static_cast<size_t>(kept));
        release(block);
    }
    return grown;
}

EngineBytes::EngineBytes(size_t size) : m_data(static_cast<unsigned char*>(EngineMemory::allocate(size)))
{
    // After a failed allocation the size stays 0, matching the null data.
    if (m_data)
        m_size = size;
}

EngineBytes::EngineBytes(EngineBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

EngineBytes& EngineBytes::operator=(EngineBytes&& other) noexcept
{
    // Without this check a self-move would release the block and then keep its pointer.
    if (this != &other) {
        EngineMemory::release(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

EngineBytes::~EngineBytes()
{
    EngineMemory::release(m_data);
}

} // namespace fontane
