// "BrixSharedBuffInterface".
#include "BrixProcedures.h"
#include "Runtime.h"

namespace brix::procs {

// Null data with a nonzero size gives zeroed memory that the buffer owns, and the deleter is then
// dropped; other data is used in place.
BrixSharedBuff* BrixSharedBuffNewBufferProc(uint32_t size, void* data, BrixBufferDeleterPtr deleter)
{
    return gRuntime ? gRuntime->buffers.make(size, data, deleter) : nullptr;
}

int32_t BrixSharedBuffAddRefProc(BrixSharedBuff* buffer)
{
    return gRuntime && gRuntime->buffers.addRef(buffer) ? 1 : 0;
}

void BrixSharedBuffReleaseProc(BrixSharedBuff* buffer)
{
    if (gRuntime)
        gRuntime->buffers.release(buffer);
}

void* BrixSharedBuffGetBufferProc(const BrixSharedBuff* buffer)
{
    // The live check comes first because the fields of a released buffer are gone. Null is also
    // the answer for a live buffer without data.
    return gRuntime && gRuntime->buffers.isLive(buffer) ? buffer->data : nullptr;
}

uint32_t BrixSharedBuffGetSizeProc(const BrixSharedBuff* buffer)
{
    return gRuntime && gRuntime->buffers.isLive(buffer) ? buffer->size : 0;
}

}  // namespace brix::procs
