// A stand-in graphics manager for the tests: it records its start and
// stop, can be told to fail its start, and registers nothing.
#include "MakerTestJournal.h"

#include <type_traits>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

BrixGetProcAddressPtr s_lookup = nullptr;

__attribute__((constructor)) void loaded()
{
    makertest::record("load libZyg");
}

} // namespace

#ifndef FAKE_ZYG_WITHOUT_INITIALIZE
FAKE_EXPORT int32_t ZygInitialize(BrixGetProcAddressPtr lookup)
{
    makertest::record(makertest::binderRuns(lookup) ? "ZygInitialize" : "ZygInitialize without binder");
    if (makertest::isFailing("ZygInitialize"))
        return 0;
    s_lookup = lookup;
    return 1;
}
static_assert(std::is_same_v<decltype(&ZygInitialize), ZygInitializePtr>, "ZygInitialize prototype");
#endif

FAKE_EXPORT void ZygTerminate(void)
{
    makertest::record(makertest::binderRuns(s_lookup) ? "ZygTerminate" : "ZygTerminate without binder");
    s_lookup = nullptr;
}
static_assert(std::is_same_v<decltype(&ZygTerminate), ZygTerminatePtr>, "ZygTerminate prototype");
