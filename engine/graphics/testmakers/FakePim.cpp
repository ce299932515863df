// A stand-in colour engine for the tests: its start registers every
// procedure of "PimInterface2" with the binder (each records its name and
// answers 0), its stop takes them away again; both are recorded.
#include "MakerTestJournal.h"

#include <type_traits>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

BrixGetProcAddressPtr s_lookup = nullptr;

// Runs when the library is loaded, before any call into it, so the journal shows loading and
// starting as separate events.
__attribute__((constructor)) void loaded()
{
    makertest::record("load libPim");
}

// Expands to one function per row of the procedure list, named after the row's type with Fake
// appended. The row table below casts each one to its pointer type, so a signature that differs
// from the list fails to compile.
#define FAKE_PIM_PROCEDURE(Name, TypeName, Ret, Params) \
    Ret TypeName##Fake Params                          \
    {                                                  \
        makertest::record("Pim " #Name);               \
        return makertest::zero<Ret>();                                  \
    }
PIM_INTERFACE2_PROCS(FAKE_PIM_PROCEDURE)
#undef FAKE_PIM_PROCEDURE

#define FAKE_PIM_ROW(Name, TypeName, Ret, Params) \
    {#Name, #TypeName, reinterpret_cast<void*>(static_cast<TypeName##Ptr>(&TypeName##Fake))},
const _t_BrixFTabRegEntry kProcedures[] = {PIM_INTERFACE2_PROCS(FAKE_PIM_ROW)};
#undef FAKE_PIM_ROW

// Gives null while no lookup is stored, which is the case before a start gets past its failure
// check and after PimTerminate. The name is passed as the type too.
template <class Procedure>
Procedure binderProcedure(const char* name)
{
    return s_lookup ? reinterpret_cast<Procedure>(s_lookup(BRIX_CORE_SUITE, name, name)) : nullptr;
}

} // namespace

FAKE_EXPORT int32_t PimInitialize(BrixGetProcAddressPtr lookup, int32_t options)
{
    makertest::record(makertest::binderRuns(lookup) ? "PimInitialize" : "PimInitialize without binder");
    if (makertest::isFailing("PimInitialize"))
        return 0;
    // Has to come before binderProcedure, which reads s_lookup.
    s_lookup = lookup;
    auto registerProc = binderProcedure<BrixRegisterProcAddressPtr>("BrixRegisterProcAddress");
    // The first refused row ends the start with 0. Rows registered before it stay with the binder,
    // and s_lookup stays set, so PimTerminate can still remove them.
    for (const _t_BrixFTabRegEntry& row : kProcedures) {
        if (!registerProc || !registerProc(PIM_SUITE, row.name, row.type, row.proc))
            return 0;
    }
    return 1;
}
static_assert(std::is_same_v<decltype(&PimInitialize), PimInitializePtr>, "PimInitialize prototype");

FAKE_EXPORT void PimTerminate(void)
{
    makertest::record(makertest::binderRuns(s_lookup) ? "PimTerminate" : "PimTerminate without binder");
    // Removes the whole suite in one call, and needs s_lookup, so it comes before the reset.
    if (auto unregister = binderProcedure<BrixUnregisterInterfacePtr>("BrixUnregisterInterface"))
        unregister(PIM_SUITE);
    s_lookup = nullptr;
}
static_assert(std::is_same_v<decltype(&PimTerminate), PimTerminatePtr>, "PimTerminate prototype");
