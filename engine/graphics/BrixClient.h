// The engine's side of the component binder: starting the client on the
// binder's lookup function, finding procedures by name, loading whole
// procedure and method tables, and stopping.
//
// Start-up binds the container, error, string and memory interfaces. While
// it runs, a procedure the binder lacks makes a table load fail; once it
// has finished, the lookup answers BrixMissingFunction for such a
// procedure instead, so tables load and only calling that procedure fails.
#ifndef BRIX_CLIENT_H
#define BRIX_CLIENT_H

#include "BrixTables.h"

// Starts the client on the lookup function. True at once when a client is
// already started (whatever is passed); false for a null function, a
// binder without one of its five core procedures, or an interface that
// cannot be loaded completely. A failed start leaves nothing behind: the
// next start begins afresh.
bool BrixClientInit(BrixGetProcAddressPtr lookup);
// Flushes every cached method table and forgets the lookup function.
void BrixClientTerminate();
// For a binder that is already gone: abandons the cached method tables
// without calling it and disarms the procedures objects call when they die.
void BrixClientKill();
// Puts procedures that do nothing in place of the ones objects call when
// they die (container, error and shared-buffer Release, DeleteStringAtom,
// memory Free), in every such table that is bound, so that objects
// destroyed after the binder has stopped never call into it.
void BrixDisarmCachedProcedures();
bool BrixClientIsStarted();

// Null when no client is started; BrixMissingFunction for a procedure the
// binder lacks once start-up has finished.
void* BrixGetProcAddress(const char* suite, const char* name, const char* type);

// All or nothing: every entry found, or all count entries null and false.
bool BrixLoadProcTable(const _t_BrixFTabEntry* description, unsigned int count, const char* suite,
                       void** table);
bool BrixLoadMethodTable(const _t_BrixFTabEntry* description, unsigned int count,
                         const BrixContainer* container, void** table);
// Registers each entry in order; false at the first one refused.
bool BrixRegisterProcTable(const _t_BrixFTabRegEntry* entries, unsigned int count, const char* suite);

// The core procedures; without a client they do nothing and answer 0.
bool BrixRegisterProcAddress(const char* suite, const char* name, const char* type, void* proc);
bool BrixUnregisterInterface(const char* suite);
uint32_t BrixGetUnregisterCount();
bool BrixIsMultiThreaded();
void BrixReportError(const BrixError* error);
void BrixAssertNoObjects();

// Typed forms of the two table loads, for tables described with
// BRIX_DESCRIBE_TABLE. The table is written only when the load succeeds
// and cleared when it fails. load(entries, count, procs) fills the
// untyped procedures.
template <class Table, class Load>
bool BrixConstructTable(Table* table, Load&& load)
{
    using Description = BrixTableDescription<Table>;
    void* procs[Description::kCount];
    if (!table)
        return false;
    if (!load(Description::kEntries, Description::kCount, procs)) {
        *table = Table{};
        return false;
    }
    Description::fill(*table, procs);
    return true;
}

template <class Table>
bool BrixConstructProcs(const char* suite, Table* table)
{
    return BrixConstructTable(table, [suite](const _t_BrixFTabEntry* entries, unsigned count, void** procs) {
        return BrixLoadProcTable(entries, count, suite, procs);
    });
}

template <class Table>
bool BrixConstructMethods(const BrixContainer* container, Table* table)
{
    return BrixConstructTable(table, [container](const _t_BrixFTabEntry* entries, unsigned count, void** procs) {
        return BrixLoadMethodTable(entries, count, container, procs);
    });
}

#endif // BRIX_CLIENT_H
