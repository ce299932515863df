// "BrixMemoryInterface".
#include "BrixProcedures.h"
#include "Runtime.h"

namespace brix::procs {

void* BrixMemAllocProc(uint32_t size)
{
    return gRuntime ? gRuntime->memory.allocate(size) : nullptr;
}

// A size of 0 does not free: the block lives on with size 0 and still has to go to
// BrixMemFreeProc.
void* BrixMemReallocProc(void* block, uint32_t size)
{
    return gRuntime ? gRuntime->memory.reallocate(block, size) : nullptr;
}

void BrixMemFreeProc(void* block)
{
    if (gRuntime)
        gRuntime->memory.free(block);
}

// 0 can also be the true size of a live block.
uint32_t BrixMemGetBlockSizeProc(const void* block)
{
    return gRuntime ? gRuntime->memory.size(block) : 0;
}

}  // namespace brix::procs
