// The process-wide copy of one procedure interface's table.
//
// A request compares the binder's unregister count with the count at which
// the table was filled. When they differ (or the table was never filled)
// the interface is loaded into a scratch table, which replaces the cached
// one only when it is complete: holders of the table's address never see
// it half-filled or cleared. A failed load answers null and keeps the old
// count, so the next request tries again.
//
// Every table type has exactly one cache (gBrixProcTableCache<Table>); the
// interface's named functions GetGlobal...Procs and Construct...Procs are
// made by BRIX_DEFINE_PROC_INTERFACE.
#ifndef BRIX_PROC_TABLE_CACHE_H
#define BRIX_PROC_TABLE_CACHE_H

#include "BrixClient.h"

template <class Table>
class TBrixProcTableCache {
public:
    constexpr TBrixProcTableCache() = default;
    TBrixProcTableCache(const TBrixProcTableCache&) = delete;
    TBrixProcTableCache& operator=(const TBrixProcTableCache&) = delete;

    Table* get(bool (*construct)(Table*))
    {
        const uint32_t count = BrixGetUnregisterCount();
        if (m_filled && count == m_count)
            return &m_table;
        Table scratch{};
        if (!construct(&scratch))
            return nullptr;
        m_table = scratch;
        m_count = count;
        m_filled = true;
        return &m_table;
    }

    // The cached table, filled or not (for the binder's stop, which
    // disarms procedures in place).
    Table& table() { return m_table; }
    bool isFilled() const { return m_filled; }
    // The next request loads the table again whatever the count says.
    void markStale() { m_filled = false; }

private:
    Table m_table{};
    uint32_t m_count = 0;
    bool m_filled = false;
};

template <class Table>
inline TBrixProcTableCache<Table> gBrixProcTableCache;

// For the binder's stop: puts a procedure that does nothing in place of
// one that objects call when they die, in the bound table (when there is
// one), and has the next request load the table afresh.
template <class Table, class Procedure>
void BrixDisarmProcedure(Table* bound, Procedure Table::*field, Procedure noOp = BrixNoOpFunction<Procedure>)
{
    if (bound)
        bound->*field = noOp;
    gBrixProcTableCache<Table>.markStale();
}

#define BRIX_DECLARE_PROC_INTERFACE(Interface, TableType) \
    TableType* GetGlobal##Interface##Procs();             \
    bool Construct##Interface##Procs(TableType* table);

#define BRIX_DEFINE_PROC_INTERFACE(Interface, TableType, Suite)        \
    bool Construct##Interface##Procs(TableType* table)                 \
    {                                                                  \
        return BrixConstructProcs<TableType>(Suite, table);            \
    }                                                                  \
    TableType* GetGlobal##Interface##Procs()                           \
    {                                                                  \
        return gBrixProcTableCache<TableType>.get(&Construct##Interface##Procs); \
    }

#define BRIX_DECLARE_METHOD_INTERFACE(Interface, TableType) \
    bool Construct##Interface##Methods(const BrixContainer* container, TableType* table);

#define BRIX_DEFINE_METHOD_INTERFACE(Interface, TableType)                               \
    bool Construct##Interface##Methods(const BrixContainer* container, TableType* table) \
    {                                                                                    \
        return BrixConstructMethods<TableType>(container, table);                        \
    }

#endif // BRIX_PROC_TABLE_CACHE_H
