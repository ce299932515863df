/*
 * Gives each host class in the list its two engine-facing members: getHandle, which makes the
 * engine wrapper when one is first needed, and dispatchCallback, which turns a method id into a
 * call of the matching abstract member. The dispatch steps through the class's method table and
 * its import entries side by side, so row n of the one must describe entry n of the other.
 */
#include "BaseHostSupports.h"

#include "HostCallDecoding.h"
#include "ViewerImports.h"

// Each row of a table answers the id the engine resolved for the row's
// entry in the import list (0, never matched, when the engine lacks it).
#define PLOVER_HOST_DISPATCH_MEMBER(member, Result, Params)               \
    if (entries[index].id != 0 && method == entries[index].id) {          \
        HostCrossing::call(*this, &Self::member, argc, argv, result);     \
        return;                                                           \
    }                                                                     \
    ++index;

// A wrapper is made only while no handle is stored, so a failed attempt is repeated at the next
// request. In the dispatch each row that does not match raises the index by one: the third row is
// compared with entries[2]. A match returns at once, and an id that matches no row reaches the
// throw with the result untouched. The casts to void keep a class with an empty table free of
// warnings about unused names.
#define PLOVER_HOST_DEFINE_CLASS(Class, viewerClass, TABLE)                                          \
    SOMHandle_s Class::getHandle()                                                                   \
    {                                                                                                \
        if (!currentHandle())                                                                        \
            createWrapper(viewerClassId(viewerClass));                                               \
        return currentHandle();                                                                      \
    }                                                                                                \
    void Class::dispatchCallback(int method, int argc, const SOMVariant_s* argv, SOMVariant_s* result) \
    {                                                                                                \
        using Self [[maybe_unused]] = Class;                                                                        \
        const SOMImportMethod_s* entries = viewerMethods(viewerClass);                               \
        int index = 0;                                                                               \
        TABLE(PLOVER_HOST_DISPATCH_MEMBER)                                                           \
        (void)entries;                                                                               \
        (void)index;                                                                                 \
        (void)argc;                                                                                  \
        (void)argv;                                                                                  \
        (void)result;                                                                                \
        (void)method;                                                                                \
        throw HostCrossing::refused();                                                               \
    }

PLOVER_HOST_CLASSES(PLOVER_HOST_DEFINE_CLASS)
