// What the library gives back when it is unloaded, in an order that
// matters: the framework leaves the engine while the engine is still open,
// then the engine is closed, then the library's own memory is returned.
#include "EngineLibrary.h"
#include "EnginePackage.h"
#include "XPMemory.h"

namespace {

__attribute__((destructor)) void unloadPlover()
{
    EnginePackage::unregisterFramework();
    freeZevuzaVuzrary();
    freeMallocChunks();
}

} // namespace
