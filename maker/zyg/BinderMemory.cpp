#include "BinderMemory.h"

namespace zyg {

void* binderAllocate(size_t size)
{
    void* block = size <= std::numeric_limits<uint32_t>::max() && gBinder.bound
                      ? gBinder.memory.Alloc(static_cast<uint32_t>(size))
                      : nullptr;
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* binderReallocate(void* block, size_t size)
{
    void* moved = size <= std::numeric_limits<uint32_t>::max() && gBinder.bound
                      ? gBinder.memory.Realloc(block, static_cast<uint32_t>(size))
                      : nullptr;
    if (!moved)
        throw std::bad_alloc();
    return moved;
}

void binderFree(void* block) noexcept
{
    if (block && gBinder.bound)
        gBinder.memory.Free(block);
}

} // namespace zyg
