/*
 * Holds the engine's single connection to the component binder and sends procedure lookups through
 * it. A start stores the lookup function, collects the core procedures, binds four interfaces and
 * only then turns strict, which changes what later lookups answer for a missing procedure. The
 * table loaders build on those lookups or on the container's GetMethod, and the core wrappers call
 * through the copy kept in s_client. A start that fails at any step is wiped by forgetClient, so
 * partly bound tables do not survive it.
 */
#include "BrixClient.h"

#include "CBrixContainer.h"
#include "CBrixError.h"
#include "CBrixMemory.h"
#include "CBrixSharedBuff.h"
#include "CBrixStringAtom.h"
#include "LazyTerminate.h"

#include <cstdio>
#include <cstdlib>

BRIX_DESCRIBE_TABLE(_t_BrixCoreProcs, BRIX_CORE_PROCS)

namespace {

struct ClientState {
    // Doubles as the started flag. It is set at the beginning of a start, so BrixClientIsStarted
    // already answers true while the interfaces are being bound.
    BrixGetProcAddressPtr lookup = nullptr;
    // All null until the whole table has been found; the wrappers below test a pointer before
    // calling it.
    _t_BrixCoreProcs core{};
    // Set once start-up has finished: from then on a procedure the binder
    // lacks is looked up as BrixMissingFunction instead of null.
    bool strict = false;
};

ClientState s_client;

bool loadCoreProcedures(BrixGetProcAddressPtr lookup, _t_BrixCoreProcs& core)
{
    using Description = BrixTableDescription<_t_BrixCoreProcs>;
    // Collected here first, so core is filled only once every procedure has been found.
    void* procs[Description::kCount];
    for (unsigned i = 0; i < Description::kCount; ++i) {
        procs[i] = lookup(BRIX_CORE_SUITE, Description::kEntries[i].name, Description::kEntries[i].type);
        if (!procs[i])
            return false;
    }
    Description::fill(core, procs);
    return true;
}

// Leaves no trace of a client: the next start begins from nothing, with
// whatever lookup function it is given.
void forgetClient()
{
    // The class pointers and the table caches are reset along with the state, since a start may
    // fail after some interfaces were already bound through the lookup function being dropped.
    s_client = ClientState{};
    CBrixContainer::fProcs = nullptr;
    CBrixError::fProcs = nullptr;
    CBrixStringAtom::fProcs = nullptr;
    CBrixMemory::fProcs = nullptr;
    gBrixProcTableCache<_t_BrixContainerInterface>.markStale();
    gBrixProcTableCache<_t_BrixErrorInterface>.markStale();
    gBrixProcTableCache<_t_BrixStringInterface>.markStale();
    gBrixProcTableCache<_t_BrixMemoryInterface>.markStale();
}

bool startClient(BrixGetProcAddressPtr lookup)
{
    // Has to come before the interface loads: BrixGetProcAddress answers null as long as no lookup
    // function is stored.
    s_client.lookup = lookup;
    if (!loadCoreProcedures(lookup, s_client.core))
        return false;
    s_client.strict = false;
    if (CBrixContainer::fCPPCheck != 13)
        return false;
    if (!CBrixContainer::Init())
        return false;
    if (!CBrixError::Init() || !CBrixStringAtom::Init() || !CBrixMemory::Init())
        return false;
    // Not earlier, or an interface with gaps would load with BrixMissingFunction in them and pass
    // as complete. InitializeAll already runs under the strict rule; if it fails, forgetClient
    // clears the flag again.
    s_client.strict = true;
    return LazyTerminate::InitializeAll();
}

} // namespace

// Its address stands in for procedures of any signature, so it ends the process instead of
// returning to a caller that expects some other result.
void BrixMissingFunction()
{
    std::fputs("Kelvo Vistane: called a procedure that the component binder does not have\n", stderr);
    std::abort();
}

bool BrixClientInit(BrixGetProcAddressPtr lookup)
{
    if (s_client.lookup)
        return true;
    if (!lookup)
        return false;
    if (startClient(lookup))
        return true;
    forgetClient();
    return false;
}

void BrixClientTerminate()
{
    if (!s_client.lookup)
        return;
    // Runs while the lookup function and core procedures are still in place; the state is cleared
    // only afterwards.
    LazyTerminate::TerminateAll();
    s_client = ClientState{};
}

void BrixClientKill()
{
    LazyTerminate::KillAll();
    BrixDisarmCachedProcedures();
    s_client = ClientState{};
}

void BrixDisarmCachedProcedures()
{
    CBrixContainer::Close();
    CBrixStringAtom::Close();
    CBrixError::Close();
    CBrixSharedBuff::Close();
    CBrixMemory::Close();
}

bool BrixClientIsStarted()
{
    return s_client.lookup != nullptr;
}

void* BrixGetProcAddress(const char* suite, const char* name, const char* type)
{
    if (!s_client.lookup)
        return nullptr;
    void* proc = s_client.lookup(suite, name, type);
    if (!proc && s_client.strict)
        return BrixMissingFunctionAddress();
    return proc;
}

bool BrixLoadProcTable(const _t_BrixFTabEntry* description, unsigned int count, const char* suite, void** table)
{
    // Goes from the last entry to the first; the test before the decrement keeps the unsigned
    // index from wrapping. A count of 3 visits 2, 1, 0, and a count of 0 succeeds without a
    // lookup. On a failure the entries below i were never written, so the whole table is cleared.
    for (unsigned int i = count; i-- > 0;) {
        table[i] = BrixGetProcAddress(suite, description[i].name, description[i].type);
        if (!table[i]) {
            for (unsigned int j = 0; j < count; ++j)
                table[j] = nullptr;
            return false;
        }
    }
    return true;
}

bool BrixLoadMethodTable(const _t_BrixFTabEntry* description, unsigned int count, const BrixContainer* container,
                         void** table)
{
    for (unsigned int i = 0; i < count; ++i) {
        // Nulled before the call because success is judged by this slot alone: an unbound
        // container interface or a GetMethod that stores nothing counts as a missing method. The
        // lookup bypasses BrixGetProcAddress, so such a gap fails the load even after start-up.
        table[i] = nullptr;
        if (CBrixContainer::fProcs) {
            CBrixStringAtom name(description[i].name);
            CBrixStringAtom type(description[i].type);
            BrixCallHandleError(CBrixContainer::fProcs->GetMethod(&table[i], container, name.atom(), type.atom(), 1));
        }
        if (!table[i]) {
            for (unsigned int j = 0; j < count; ++j)
                table[j] = nullptr;
            return false;
        }
    }
    return true;
}

bool BrixRegisterProcTable(const _t_BrixFTabRegEntry* entries, unsigned int count, const char* suite)
{
    for (unsigned int i = 0; i < count; ++i) {
        // Entries accepted before a refused one are not unregistered here.
        if (!BrixRegisterProcAddress(suite, entries[i].name, entries[i].type, entries[i].proc))
            return false;
    }
    return true;
}

bool BrixRegisterProcAddress(const char* suite, const char* name, const char* type, void* proc)
{
    // The pointer is null before a start and after the state is reset, so the test is what makes
    // the call answer false without a client.
    return s_client.core.BrixRegisterProcAddress &&
           s_client.core.BrixRegisterProcAddress(suite, name, type, proc) != 0;
}

bool BrixUnregisterInterface(const char* suite)
{
    return s_client.core.BrixUnregisterInterface && s_client.core.BrixUnregisterInterface(suite) != 0;
}

uint32_t BrixGetUnregisterCount()
{
    return s_client.core.BrixGetUnregisterCount ? s_client.core.BrixGetUnregisterCount() : 0;
}

bool BrixIsMultiThreaded()
{
    return s_client.core.BrixIsMultiThreaded && s_client.core.BrixIsMultiThreaded() != 0;
}

void BrixReportError(const BrixError* error)
{
    if (s_client.core.BrixReportError)
        s_client.core.BrixReportError(error);
}

void BrixAssertNoObjects() {}
