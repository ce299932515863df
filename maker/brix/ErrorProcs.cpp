// "BrixErrorInterface".
#include "BrixProcedures.h"
#include "Runtime.h"

namespace brix::procs {

BrixError* BrixNewErrorProc(const char* message, const char* component, int32_t id, int32_t flags, void* info)
{
    return gRuntime ? gRuntime->errors.make(message, component, id, flags, info) : nullptr;
}

BrixError* BrixGetCoreErrorProc(int32_t code)
{
    return gRuntime ? gRuntime->errors.core(code) : nullptr;
}

// 1 means the caller now holds a reference to give back with BrixErrorReleaseProc; 0 means none
// was taken.
int32_t BrixErrorAddRefProc(BrixError* error)
{
    return gRuntime && gRuntime->errors.addRef(error) ? 1 : 0;
}

void BrixErrorReleaseProc(BrixError* error)
{
    if (gRuntime)
        gRuntime->errors.release(error);
}

// Hands out the error's own atom without adding a reference, so the caller must not release it on
// the strength of this call.
BrixStringAtom* BrixErrorGetMessageProc(const BrixError* error)
{
    return gRuntime && gRuntime->errors.isLive(error) ? error->message : nullptr;
}

BrixStringAtom* BrixErrorGetComponentProc(const BrixError* error)
{
    return gRuntime && gRuntime->errors.isLive(error) ? error->component : nullptr;
}

// 0 is also the answer for an error that is not live; BrixGetErrorInfoProc tells the two cases
// apart by its return value.
int32_t BrixErrorGetIDProc(const BrixError* error)
{
    return gRuntime && gRuntime->errors.isLive(error) ? error->id : 0;
}

// Both outputs are optional and stay untouched when 0 is returned, so read them only after a 1.
int32_t BrixGetErrorInfoProc(const BrixError* error, int32_t* flags, void** info)
{
    if (!gRuntime || !gRuntime->errors.isLive(error))
        return 0;
    if (flags)
        *flags = error->flags;
    if (info)
        *info = error->info;
    return 1;
}

}  // namespace brix::procs
