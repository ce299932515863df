// For tests built from libZyg's sources without the binder: the library's
// memory is the process's own.
#include "BinderMemory.h"

#include <cstdlib>
#include <new>

namespace zyg {

void* binderAllocate(size_t size)
{
    if (void* block = std::malloc(size))
        return block;
    throw std::bad_alloc();
}

void* binderReallocate(void* block, size_t size)
{
    if (void* moved = std::realloc(block, size ? size : 1))
        return moved;
    throw std::bad_alloc();
}

void binderFree(void* block) noexcept
{
    std::free(block);
}

} // namespace zyg
