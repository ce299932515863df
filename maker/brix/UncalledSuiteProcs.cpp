// "BrixFilterInterface", "BrixProgressInterface" and "BrixCacheInterface".
// No client of this binder makes filters, progress objects or cache items,
// so these answer as a binder without such objects would: makers fail with
// "not supported" (deleting any client they were handed, whose ownership
// passed with the call), queries find nothing. Cache ids are real.
#include "BrixProcedures.h"
#include "Runtime.h"

namespace brix::procs {

namespace {

// The error object belongs to the runtime's error table, so while gRuntime is null there is none
// to hand out and the result is null.
BrixError* unsupported()
{
    return gRuntime ? gRuntime->errors.core(kBrixCoreErrorUnsupported) : nullptr;
}

// Common ending of the calls below that would hand back an object. T is deduced from the
// out-pointer, so filters, progress objects and cache purges share it, and calls that take no
// client leave the last two arguments out.
template <typename T>
BrixError* refuse(T** result, void* client = nullptr, BrixClientDeletePtr destroy = nullptr)
{
    // The out-pointer is cleared so that a caller who reads it despite the error finds null and
    // not an uninitialised value; a null out-pointer is tolerated.
    if (result)
        *result = nullptr;
    // Only the deleter is checked. The client goes to it exactly as handed over, even when it is
    // null, and must not be touched after this.
    if (destroy)
        destroy(client);
    return unsupported();
}

}  // namespace

BrixError* BrixFilterNewNullDataSinkV2Proc(BrixFilter** result)
{
    return refuse(result);
}

// The write callback is left unnamed because it is never called; of the caller's functions only
// the deleter runs, once, before this returns.
BrixError* BrixFilterNewClientDataSinkV2Proc(BrixFilter** result, void* client, BrixClientWritePtr,
                                             BrixClientDeletePtr destroy)
{
    return refuse(result, client, destroy);
}

// The target filter is neither read nor referenced, so it stays entirely the caller's.
BrixError* BrixFilterNewIdentityFilterV2Proc(BrixFilter** result, BrixFilter*)
{
    return refuse(result);
}

// The deleter is the last parameter, after the write callback and two action callbacks of the same
// type. It alone must reach refuse, or the client would never be freed.
BrixError* BrixFilterNewClientFilterV2Proc(BrixFilter** result, void* client, BrixFilter*, BrixClientWritePtr,
                                           BrixClientActionPtr, BrixClientActionPtr, BrixClientDeletePtr destroy)
{
    return refuse(result, client, destroy);
}

BrixError* BrixFilterNewFilterJPEGV2Proc(BrixFilter** result, void* client, BrixFilter*, BrixClientWritePtr,
                                         BrixClientActionPtr, BrixClientActionPtr, BrixClientJPEGImageParamsPtr,
                                         BrixClientJPEGCompressionParamsPtr, BrixClientDeletePtr destroy)
{
    return refuse(result, client, destroy);
}

// No count is kept, so this and the empty release below need no pairing.
int32_t BrixFilterAddRefV2Proc(BrixFilter*)
{
    return 0;
}

void BrixFilterReleaseProc(BrixFilter*) {}

BrixError* BrixFilterWriteV2Proc(BrixFilter*, const void*, uint32_t)
{
    return unsupported();
}

// The answer is 0 without looking at the pointer, so null and stale values can be asked about too.
int32_t BrixFilterIsFilterProc(const BrixFilter*)
{
    return 0;
}

BrixError* BrixFilterCloseProc(BrixFilter*)
{
    return unsupported();
}

const char* BrixFilterGetPostScriptFilterProc(const BrixFilter*)
{
    return nullptr;
}

BrixError* BrixFilterSetDataSinkV2Proc(BrixFilter*, BrixFilter*)
{
    return unsupported();
}

// Goes through refuse, not unsupported, because there is an out-pointer to clear; the same holds
// for the chain state query.
BrixError* BrixFilterPeekTargetProc(const BrixFilter*, BrixFilter** target)
{
    return refuse(target);
}

BrixError* BrixFilterJPEGSetImageParametersProc(BrixFilter*, uint32_t, uint32_t, uint16_t)
{
    return unsupported();
}

BrixError* BrixFilterJPEGSetCompressionParametersProc(BrixFilter*, uint32_t)
{
    return unsupported();
}

BrixError* BrixFilterGetChainStateV2Proc(const BrixFilter*, BrixFilter** state)
{
    return refuse(state);
}

BrixError* BrixFilterResetChainStateProc(BrixFilter*)
{
    return unsupported();
}

BrixError* BrixProgressNewNullProgressProc(BrixProgress** result)
{
    return refuse(result);
}

// The update callback is dropped unused, while the client is deleted before the error comes back.
BrixError* BrixProgressNewClientProgressProc(BrixProgress** result, void* client, BrixClientProgressUpdatePtr,
                                             BrixClientDeletePtr destroy)
{
    return refuse(result, client, destroy);
}

int32_t BrixProgressAddRefProc(BrixProgress*)
{
    return 0;
}

void BrixProgressReleaseProc(BrixProgress*) {}

uint8_t BrixProgressUpdateProc(BrixProgress*, uint32_t, uint32_t)
{
    return 0;
}

// Ids come from a counter in the runtime, so they are distinct until 32 bits wrap around. 0 is
// returned only when there is no runtime, which lets callers tell it from an id.
uint32_t BrixCacheNewCacheIDProc(void)
{
    if (!gRuntime)
        return 0;
    // After 0xFFFFFFFF the increment gives 0, which is stored as 1 instead, so the wrap never
    // yields the value kept for failure.
    if (++gRuntime->lastCacheID == 0)
        gRuntime->lastCacheID = 1;
    return gRuntime->lastCacheID;
}

int32_t BrixCacheAddRefProc(BrixCacheItem*)
{
    return 0;
}

void BrixCacheReleaseProc(BrixCacheItem*) {}

BrixError* BrixCacheAttachProc(BrixCacheItem*, uint32_t)
{
    return unsupported();
}

BrixError* BrixCacheAddProc(BrixCacheItem** result, uint32_t, void* client, uint32_t, BrixCacheItemDeletePtr destroy)
{
    // The item's deleter takes a flag besides the item; the item was never
    // in a cache, so it is deleted plainly (flag 0).
    if (destroy)
        destroy(client, 0);
    // No client or deleter is passed on: the client is already gone, and handing it over again
    // would delete it twice.
    return refuse(result);
}

void BrixCacheMarkNoPurgeProc(BrixCacheItem*) {}

void BrixCacheMarkPurgeProc(BrixCacheItem*) {}

uint32_t BrixCacheGetCacheTimeProc(void)
{
    return 0;
}

uint32_t BrixCurrentCacheSizeProc(void)
{
    return 0;
}

BrixError* BrixCacheNewCachePurgeProc(BrixCachePurge** result)
{
    return refuse(result);
}

// A loop that runs for as long as this is nonzero ends at its first call.
int32_t BrixCachePurgeNextBlockProc(BrixCachePurge*)
{
    return 0;
}

void BrixCacheDeleteCachePurgeProc(BrixCachePurge*) {}

}  // namespace brix::procs
