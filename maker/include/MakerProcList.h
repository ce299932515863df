/* Helpers that turn one list of procedures into everything both sides of a
 * maker interface need: pointer types, the procedure table, the
 * {name, type name} description and the count.
 *
 * A list is a macro taking one argument X and expanding to
 *     X(Name, TypeName, ReturnType, (parameters))
 * per procedure, in table order. The procedure-type name is the C spelling
 * of the versioned type string the binder matches exactly, so "TypeName"
 * appears once and the string is made from it. Each procedure gets the
 * pointer type TypeName##Ptr.
 */
#ifndef MAKER_PROC_LIST_H
#define MAKER_PROC_LIST_H

#include <stddef.h>
#include <stdint.h>

#define MAKER_PROC_POINTER_TYPE(Name, TypeName, Ret, Params) typedef Ret(*TypeName##Ptr) Params;
#define MAKER_PROC_TABLE_FIELD(Name, TypeName, Ret, Params) TypeName##Ptr Name;
#define MAKER_PROC_DESCRIPTION(Name, TypeName, Ret, Params) {#Name, #TypeName},
#define MAKER_PROC_COUNT_ONE(Name, TypeName, Ret, Params) +1

/* Declares the pointer types and the table struct of one interface. The
 * table is laid out as the array of procedure pointers the binder fills
 * by position. */
#define MAKER_DECLARE_INTERFACE(TableType, LIST) \
    LIST(MAKER_PROC_POINTER_TYPE)                \
    typedef struct TableType {                   \
        LIST(MAKER_PROC_TABLE_FIELD)             \
    } TableType;

/* Number of procedures of a list, as a constant expression. */
#define MAKER_PROC_COUNT(LIST) (0 LIST(MAKER_PROC_COUNT_ONE))

/* Position of a procedure in its table (the index the calling code uses). */
#define MAKER_PROC_POSITION(TableType, Name) (offsetof(TableType, Name) / sizeof(void*))

#ifdef __cplusplus
#define MAKER_CHECK_TABLE(TableType, LIST)                                        \
    static_assert(sizeof(TableType) == MAKER_PROC_COUNT(LIST) * sizeof(void*), \
                  #TableType " must be a plain array of procedure pointers");
#else
#define MAKER_CHECK_TABLE(TableType, LIST)                                         \
    _Static_assert(sizeof(TableType) == MAKER_PROC_COUNT(LIST) * sizeof(void*), \
                   #TableType " must be a plain array of procedure pointers");
#endif

/* One row of an interface description: procedure name and the exact
 * procedure-type name it is registered under. */
typedef struct _t_BrixFTabEntry {
    const char* name;
    const char* type;
} _t_BrixFTabEntry;

/* One row for registering a procedure (or a method of an object). */
typedef struct _t_BrixFTabRegEntry {
    const char* name;
    const char* type;
    void* proc;
} _t_BrixFTabRegEntry;

#endif
