// Memory from the binder's allocator, for objects the binder may free or
// that live in binder-owned lists.
#ifndef CBRIX_MEMORY_H
#define CBRIX_MEMORY_H

#include "BrixInterfaceTables.h"

class CBrixMemory {
public:
    // Null when the interface is not bound or the binder is out of memory.
    static void* Alloc(uint32_t size);
    // Null does nothing.
    static void Free(void* block);

    static bool Init();
    // The binder is stopping: blocks freed later must not reach it.
    static void Close();

    static _t_BrixMemoryInterface* fProcs;
};

#endif // CBRIX_MEMORY_H
