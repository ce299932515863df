// Everything one start of the binder owns. It exists from BrixInitialize3
// to BrixTerminate; every procedure fails cleanly while it does not.
#ifndef BRIX_RUNTIME_H
#define BRIX_RUNTIME_H

#include "AtomTable.h"
#include "ContainerStore.h"
#include "ErrorStore.h"
#include "MemoryBlocks.h"
#include "MemoryTally.h"
#include "ProcRegistry.h"
#include "SharedBuffers.h"

namespace brix {

struct Runtime {
    // Declared so that the stores are destroyed before the atoms they hold,
    // and the memory before its tally.
    MemoryTally tally;
    AtomTable atoms;
    ErrorStore errors{atoms};
    ContainerStore containers{atoms, errors};
    MemoryBlocks memory{tally};
    SharedBuffers buffers{tally};
    ProcRegistry procs;
    BrixErrorReportPtr reportError = nullptr;
    int32_t startCounter = 0;
    uint32_t lastCacheID = 0;
};

extern Runtime* gRuntime;

}  // namespace brix

#endif
