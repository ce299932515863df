/*
 * Passes block requests to the bound memory table and turns a null answer, or no binding, into
 * std::bad_alloc.
 */
#include "BinderMemory.h"

#include <cassert>

namespace zyg {

namespace {

// One flag per thread, never cleared once set.
thread_local bool t_drawingHelper = false;

} // namespace

void markDrawingHelperThread()
{
    t_drawingHelper = true;
}

void* binderAllocate(size_t size)
{
    assert(!t_drawingHelper);
    // The binder takes 32-bit sizes: unchecked, a request for 4294967312 bytes would be cast down
    // to 16 and yield a block far too small.
    void* block = size <= std::numeric_limits<uint32_t>::max() && gBinder.bound
                      ? gBinder.memory.Alloc(static_cast<uint32_t>(size))
                      : nullptr;
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* binderReallocate(void* block, size_t size)
{
    assert(!t_drawingHelper);
    void* moved = size <= std::numeric_limits<uint32_t>::max() && gBinder.bound
                      ? gBinder.memory.Realloc(block, static_cast<uint32_t>(size))
                      : nullptr;
    if (!moved)
        throw std::bad_alloc();
    return moved;
}

void binderFree(void* block) noexcept
{
    assert(!t_drawingHelper);
    if (block && gBinder.bound)
        gBinder.memory.Free(block);
}

} // namespace zyg
