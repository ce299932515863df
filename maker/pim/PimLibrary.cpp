// The two exported entry points: start the colour engine on the binder
// (registering every procedure of "PimInterface2") and stop it.
#include "PimProcedures.h"

#include <type_traits>

#define PIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

BrixGetProcAddressPtr s_lookup = nullptr;

template <class Procedure>
Procedure binderProcedure(BrixGetProcAddressPtr lookup, const char* name)
{
    return lookup ? reinterpret_cast<Procedure>(lookup(BRIX_CORE_SUITE, name, name)) : nullptr;
}

void unregisterSuite(BrixGetProcAddressPtr lookup)
{
    if (auto unregister = binderProcedure<BrixUnregisterInterfacePtr>(lookup, "BrixUnregisterInterface"))
        unregister(PIM_SUITE);
}

bool registerSuite(BrixGetProcAddressPtr lookup)
{
    auto registerProc = binderProcedure<BrixRegisterProcAddressPtr>(lookup, "BrixRegisterProcAddress");
    if (!registerProc)
        return false;
    try {
        for (const _t_BrixFTabRegEntry& row : pim::procedureRows()) {
            if (!registerProc(PIM_SUITE, row.name, row.type, row.proc))
                return false;
        }
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace

// Nonzero on success. A second start without a stop in between keeps the
// first.
PIM_EXPORT int32_t PimInitialize(BrixGetProcAddressPtr lookup, int32_t options)
{
    if (s_lookup)
        return 1;
    if (!lookup || !pim::startProcedures())
        return 0;
    if (!registerSuite(lookup)) {
        unregisterSuite(lookup);
        pim::stopProcedures();
        return 0;
    }
    s_lookup = lookup;
    return 1;
}
static_assert(std::is_same_v<decltype(&PimInitialize), PimInitializePtr>, "PimInitialize prototype");

// Takes the interface away; every handle still held is deleted and
// refused from then on.
PIM_EXPORT void PimTerminate(void)
{
    if (!s_lookup)
        return;
    unregisterSuite(s_lookup);
    s_lookup = nullptr;
    pim::stopProcedures();
}
static_assert(std::is_same_v<decltype(&PimTerminate), PimTerminatePtr>, "PimTerminate prototype");
