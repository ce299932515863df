// The exported entry points: start the binder (registering its own suites)
// and stop it, and the tally of the memory it holds.
#include "BrixProcedures.h"
#include "Runtime.h"
#include "UnregisterCount.h"

#include <new>
#include <type_traits>

#define BRIX_EXPORT extern "C" __attribute__((visibility("default")))

namespace brix {

Runtime* gRuntime = nullptr;

namespace {

int32_t s_lastStartCounter = 0;

#define BRIX_PROC_ROW(Name, TypeName, Ret, Params) \
    {#Name, #TypeName, reinterpret_cast<void*>(static_cast<TypeName##Ptr>(&procs::TypeName))},

const _t_BrixFTabRegEntry kCoreRows[] = {BRIX_CORE_PROCS(BRIX_PROC_ROW)};
const _t_BrixFTabRegEntry kContainerRows[] = {BRIX_CONTAINER_PROCS(BRIX_PROC_ROW)};
const _t_BrixFTabRegEntry kErrorRows[] = {BRIX_ERROR_PROCS(BRIX_PROC_ROW)};
const _t_BrixFTabRegEntry kStringRows[] = {BRIX_STRING_PROCS(BRIX_PROC_ROW)};
const _t_BrixFTabRegEntry kMemoryRows[] = {BRIX_MEMORY_PROCS(BRIX_PROC_ROW)};
const _t_BrixFTabRegEntry kSharedBuffRows[] = {BRIX_SHARED_BUFF_PROCS(BRIX_PROC_ROW)};
const _t_BrixFTabRegEntry kStreamFactoryRows[] = {BRIX_STREAM_FACTORY_PROCS(BRIX_PROC_ROW)};
const _t_BrixFTabRegEntry kFilterRows[] = {BRIX_FILTER_PROCS(BRIX_PROC_ROW)};
const _t_BrixFTabRegEntry kProgressRows[] = {BRIX_PROGRESS_PROCS(BRIX_PROC_ROW)};
const _t_BrixFTabRegEntry kCacheRows[] = {BRIX_CACHE_PROCS(BRIX_PROC_ROW)};

#undef BRIX_PROC_ROW

struct OwnSuite {
    const char* name;
    const _t_BrixFTabRegEntry* rows;
    size_t count;
};

template <size_t N>
constexpr OwnSuite suite(const char* name, const _t_BrixFTabRegEntry (&rows)[N])
{
    return OwnSuite{name, rows, N};
}

const OwnSuite kOwnSuites[] = {
    suite(BRIX_CORE_SUITE, kCoreRows),
    suite(BRIX_CONTAINER_SUITE, kContainerRows),
    suite(BRIX_ERROR_SUITE, kErrorRows),
    suite(BRIX_STRING_SUITE, kStringRows),
    suite(BRIX_MEMORY_SUITE, kMemoryRows),
    suite(BRIX_SHARED_BUFF_SUITE, kSharedBuffRows),
    suite(BRIX_STREAM_FACTORY_SUITE, kStreamFactoryRows),
    suite(BRIX_FILTER_SUITE, kFilterRows),
    suite(BRIX_PROGRESS_SUITE, kProgressRows),
    suite(BRIX_CACHE_SUITE, kCacheRows),
};

bool registerOwnSuites(Runtime& runtime)
{
    for (const OwnSuite& own : kOwnSuites)
        for (size_t i = 0; i < own.count; ++i)
            if (runtime.procs.add(own.name, own.rows[i].name, own.rows[i].type, own.rows[i].proc) ==
                ProcRegistry::Outcome::Refused)
                return false;
    return true;
}

}  // namespace
}  // namespace brix

BRIX_EXPORT BrixGetProcAddressPtr BrixInitialize3(void* host1, void* host2, void* subAlloc1, void* subAlloc2,
                                                  void* subAlloc3, void* subAlloc4, BrixErrorReportPtr reportError,
                                                  int32_t startCounter)
{
    using brix::gRuntime;
    // A host whose client start failed after the binder came up starts it
    // again without stopping it in between; it gets the running binder.
    if (gRuntime) {
        gRuntime->reportError = reportError;
        gRuntime->startCounter = startCounter;
        return &brix::lookupProcedure;
    }
    auto* runtime = new (std::nothrow) brix::Runtime();
    if (!runtime)
        return nullptr;
    if (!runtime->errors.makeCoreErrors() || !brix::registerOwnSuites(*runtime)) {
        delete runtime;
        return nullptr;
    }
    runtime->reportError = reportError;
    runtime->startCounter = startCounter;
    gRuntime = runtime;
    return &brix::lookupProcedure;
}

BRIX_EXPORT int32_t BrixTerminate(void)
{
    using brix::gRuntime;
    if (!gRuntime)
        return brix::s_lastStartCounter;
    brix::Runtime* runtime = gRuntime;
    gRuntime = nullptr;
    brix::s_lastStartCounter = runtime->startCounter;
    delete runtime;
    // Everything registered is gone: caches filled before must reload.
    brix::noteUnregistration();
    return brix::s_lastStartCounter;
}

// What the binder holds for its callers now and the most it has held at
// once (MemoryTally.h), 0 while it is stopped; restart nonzero starts the
// peak again from what is held now, after reading it. Not one of the
// binder's interfaces: a program of this build counts with it what a piece
// of work needs on its way.
BRIX_EXPORT void BrixMemoryTally(uint64_t* held, uint64_t* peak, int32_t restart)
{
    const brix::MemoryTally* tally = brix::gRuntime ? &brix::gRuntime->tally : nullptr;
    if (held)
        *held = tally ? tally->held : 0;
    if (peak)
        *peak = tally ? tally->peak : 0;
    if (restart && brix::gRuntime)
        brix::gRuntime->tally.restartPeak();
}

static_assert(std::is_same_v<decltype(&BrixInitialize3), BrixInitialize3Ptr>, "BrixInitialize3 signature");
static_assert(std::is_same_v<decltype(&BrixTerminate), BrixTerminatePtr>, "BrixTerminate signature");
static_assert(std::is_same_v<decltype(&brix::lookupProcedure), BrixGetProcAddressPtr>, "lookup signature");
