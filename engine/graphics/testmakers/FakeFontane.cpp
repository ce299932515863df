// A stand-in font engine for the tests: it records its start and stop, can
// be told to fail its start, and uses the memory object it is given once.
#include "MakerTestJournal.h"

#include <type_traits>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

BrixGetProcAddressPtr s_lookup = nullptr;

__attribute__((constructor)) void loaded()
{
    makertest::record("load libFontane");
}

} // namespace

FAKE_EXPORT int32_t WynInitialize(BrixGetProcAddressPtr lookup, WynMemObj* memory, int32_t version, int32_t options)
{
    makertest::record(makertest::binderRuns(lookup) ? "WynInitialize" : "WynInitialize without binder");
    if (makertest::isFailing("WynInitialize"))
        return 0;
    if (!memory || version != 2 || options != -1)
        return 0;
    void* block = memory->alloc(64, memory->clientData);
    if (!block)
        return 0;
    memory->release(block, memory->clientData);
    s_lookup = lookup;
    return 1;
}
static_assert(std::is_same_v<decltype(&WynInitialize), WynInitializePtr>, "WynInitialize prototype");

FAKE_EXPORT void WynTerminate(void)
{
    makertest::record(makertest::binderRuns(s_lookup) ? "WynTerminate" : "WynTerminate without binder");
    s_lookup = nullptr;
}
static_assert(std::is_same_v<decltype(&WynTerminate), WynTerminatePtr>, "WynTerminate prototype");
