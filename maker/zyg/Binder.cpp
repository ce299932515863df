/*
 * Looks up the binder's procedures by name into tables and keeps them in one global, through which
 * the error functions and the shared buffer holder call the binder. bindBinder has to succeed
 * first: until then the bound flag is false, the error functions give null, and a HeldBuffer reads
 * as null data of size 0 and releases nothing. They test the flag before using a table because its
 * procedure pointers start out null.
 */
#include "Binder.h"

namespace zyg {

Binder gBinder;

namespace {

// The field's own name, turned into a string, is what gets looked up, so renaming a field changes
// the request. One null result leaves complete false for good, though the rest of the list is
// still looked up.
#define ZYG_LOAD_PROCEDURE(Name, TypeName, Ret, Params)                                        \
    table.Name = reinterpret_cast<TypeName##Ptr>(lookup(suite, #Name, #TypeName));            \
    complete = complete && table.Name != nullptr;

#define ZYG_DEFINE_LOADER(function, Table, LIST)                                               \
    bool function(BrixGetProcAddressPtr lookup, const char* suite, Table& table)               \
    {                                                                                          \
        bool complete = true;                                                                  \
        LIST(ZYG_LOAD_PROCEDURE)                                                               \
        return complete;                                                                       \
    }

ZYG_DEFINE_LOADER(loadCore, _t_BrixCoreProcs, BRIX_CORE_PROCS)
ZYG_DEFINE_LOADER(loadContainer, _t_BrixContainerInterface, BRIX_CONTAINER_PROCS)
ZYG_DEFINE_LOADER(loadError, _t_BrixErrorInterface, BRIX_ERROR_PROCS)
ZYG_DEFINE_LOADER(loadString, _t_BrixStringInterface, BRIX_STRING_PROCS)
ZYG_DEFINE_LOADER(loadMemory, _t_BrixMemoryInterface, BRIX_MEMORY_PROCS)
ZYG_DEFINE_LOADER(loadSharedBuff, _t_BrixSharedBuffInterface, BRIX_SHARED_BUFF_PROCS)

#undef ZYG_DEFINE_LOADER
#undef ZYG_LOAD_PROCEDURE

} // namespace

bool bindBinder(BrixGetProcAddressPtr lookup)
{
    // Filled as a local copy, so a lookup that fails halfway leaves gBinder exactly as it was, an
    // earlier binding included.
    Binder binder;
    if (!lookup || !loadCore(lookup, BRIX_CORE_SUITE, binder.core) ||
        !loadContainer(lookup, BRIX_CONTAINER_SUITE, binder.container) ||
        !loadError(lookup, BRIX_ERROR_SUITE, binder.error) ||
        !loadString(lookup, BRIX_STRING_SUITE, binder.string) ||
        !loadMemory(lookup, BRIX_MEMORY_SUITE, binder.memory) ||
        !loadSharedBuff(lookup, BRIX_SHARED_BUFF_SUITE, binder.sharedBuff))
        return false;
    binder.lookup = lookup;
    // Calls through the container table, so it has to come after the loads have succeeded.
    binder.primaryOffset = binder.container.GetOffsetToPrimaryInstance();
    binder.bound = true;
    gBinder = binder;
    return true;
}

BrixError* unsupportedError()
{
    return gBinder.bound ? gBinder.error.GetCoreError(kBrixCoreErrorUnsupported) : nullptr;
}

BrixError* badParameterError()
{
    return gBinder.bound ? gBinder.error.GetCoreError(kBrixCoreErrorBadParameter) : nullptr;
}

BrixError* outOfMemoryError()
{
    return gBinder.bound ? gBinder.error.GetCoreError(kBrixCoreErrorOutOfMemory) : nullptr;
}

BrixError* drawnAtLimitError()
{
    return gBinder.bound ? gBinder.error.NewError("drawn at a limit: dashes as their average coverage", "Zyg",
                                                  kZygErrorDrawnAtLimit, 0, nullptr)
                         : nullptr;
}

HeldBuffer::~HeldBuffer()
{
    if (m_buffer && gBinder.bound)
        gBinder.sharedBuff.Release(m_buffer);
}

void* HeldBuffer::data() const
{
    return m_buffer && gBinder.bound ? gBinder.sharedBuff.GetBuffer(m_buffer) : nullptr;
}

uint32_t HeldBuffer::size() const
{
    return m_buffer && gBinder.bound ? gBinder.sharedBuff.GetSize(m_buffer) : 0;
}

} // namespace zyg
