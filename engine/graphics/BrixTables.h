// Typed procedure tables from the interface lists of the maker's header.
//
// The binder hands out untyped procedure pointers; every table the engine
// keeps is the header's typed struct, filled field by field from those
// pointers, so each procedure is called through exactly the type it was
// registered with. A procedure the binder lacks after start-up becomes a
// stand-in of the field's own type that stops the process with a message
// (see BrixMissingFunction).
#ifndef BRIX_TABLES_H
#define BRIX_TABLES_H

#include "MakerInterfaces.h"

// Stops the process: the engine called a procedure that the binder did
// not have when the table was loaded. Our own maker libraries register
// every procedure, so this means a broken installation.
[[noreturn]] void BrixMissingFunction();

// The untyped form of BrixMissingFunction as the lookup and the table
// loaders hand it out; the typed tables never contain it.
inline void* BrixMissingFunctionAddress()
{
    return reinterpret_cast<void*>(&BrixMissingFunction);
}

template <class Procedure>
struct BrixMissingProcedure;

template <class Result, class... Args>
struct BrixMissingProcedure<Result (*)(Args...)> {
    static Result call(Args...) { BrixMissingFunction(); }
};

// A procedure of the given type that does nothing: put into cached tables
// in place of procedures of a binder that has stopped.
template <class Procedure>
struct BrixNoOpProcedure;

template <class... Args>
struct BrixNoOpProcedure<void (*)(Args...)> {
    static void call(Args...) {}
};

// The do-nothing procedure of a table field's type.
template <class Procedure>
inline constexpr Procedure BrixNoOpFunction = &BrixNoOpProcedure<Procedure>::call;

template <class Procedure>
Procedure brixTypedProcedure(void* untyped)
{
    if (untyped == BrixMissingFunctionAddress())
        return &BrixMissingProcedure<Procedure>::call;
    return reinterpret_cast<Procedure>(untyped);
}

// The description of one interface ({procedure name, procedure-type name}
// in table order) and the typed fill of its table. Specialised for every
// table type by BRIX_DESCRIBE_TABLE.
template <class Table>
struct BrixTableDescription;

#define BRIX_TABLE_ASSIGN(Name, TypeName, Ret, Params) \
    table.Name = brixTypedProcedure<TypeName##Ptr>(procs[index++]);

#define BRIX_DESCRIBE_TABLE(TableType, LIST)                                                   \
    template <>                                                                                \
    struct BrixTableDescription<TableType> {                                                   \
        static constexpr _t_BrixFTabEntry kEntries[] = {LIST(MAKER_PROC_DESCRIPTION)};         \
        static constexpr unsigned kCount = MAKER_PROC_COUNT(LIST);                             \
        static void fill(TableType& table, void* const* procs)                                 \
        {                                                                                      \
            unsigned index = 0;                                                                \
            LIST(BRIX_TABLE_ASSIGN)                                                            \
        }                                                                                      \
    };                                                                                         \
    static_assert(sizeof(TableType) == MAKER_PROC_COUNT(LIST) * sizeof(void*),                 \
                  #TableType " is not laid out as its list");

#endif // BRIX_TABLES_H
