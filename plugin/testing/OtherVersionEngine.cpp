// An engine that says it is another version: it opens the real engine and
// answers a copy of its package descriptor with a different version text.
// Everything else of the descriptor is the real engine's.
#include <dlfcn.h>

#include "SOMRecords.h"

namespace {

typedef const SOMEntryPoints_s* (*GetEntryPointsProc)(int version);

} // namespace

extern "C" __attribute__((visibility("default"))) const SOMEntryPoints_s* SOMPackageGetEntryPoints(int version)
{
    static void* s_engine = dlopen(REAL_ENGINE_PATH, RTLD_NOW);
    static SOMEntryPoints_s s_descriptor;
    if (!s_engine)
        return nullptr;
    const auto entry = reinterpret_cast<GetEntryPointsProc>(dlsym(s_engine, "SOMPackageGetEntryPoints"));
    const SOMEntryPoints_s* real = entry ? entry(version) : nullptr;
    if (!real)
        return nullptr;
    s_descriptor = *real;
    s_descriptor.version = "3.01z87";
    return &s_descriptor;
}
