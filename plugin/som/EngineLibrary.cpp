/*
 * Opens the engine library on demand and keeps it in one static handle, which the descriptor
 * lookup and the closing function share. A lookup opens the library if needed, finds its entry
 * point by name and asks that for the descriptor.
 */
#include "EngineLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ViewerLocation.h"

namespace {

const char kEngineFile[] = "libTamber.so";
const char kEntryPointName[] = "SOMPackageGetEntryPoints";
const char kExpectedVersion[] = "3.01z88";

typedef const SOMEntryPoints_s* (*GetEntryPointsProc)(int version);

void* s_engine = nullptr;
bool s_versionWarned = false;

void warnOnceAboutVersion(const SOMEntryPoints_s* descriptor)
{
    if (s_versionWarned)
        return;
    // Compared as texts: a descriptor's version may be shorter than ours,
    // and reading a fixed number of bytes would run past its end.
    const char* found = descriptor->version;
    if (found && std::strcmp(found, kExpectedVersion) == 0)
        return;
    std::fprintf(stderr, "%s (%s) loaded doesn't match expected version: %s\n", kEngineFile,
                 found ? found : "", kExpectedVersion);
    // Set only on a mismatch; a matching version is compared again at each call.
    s_versionWarned = true;
}

} // namespace

void* DLL_LoadLibrary(const char* name, bool inInstallationDirectory)
{
    if (!name)
        return nullptr;
    if (!inInstallationDirectory)
        return dlopen(name, RTLD_NOW);
    // The first call asks for the size, the second fills the buffer. The name is appended as it
    // is, so the directory text must end with its own slash.
    std::size_t length = 0;
    getViewerLocation(nullptr, &length);
    std::vector<char> directory(length);
    getViewerLocation(directory.data(), &length);
    const std::string path = std::string(directory.data()) + name;
    void* library = dlopen(path.c_str(), RTLD_NOW);
    if (!library) {
        // Reading dlerror clears its text, so it is read once and kept.
        const char* error = dlerror();
        std::fprintf(stderr, "%s\n", error ? error : path.c_str());
    }
    return library;
}

const SOMEntryPoints_s* getEntryPoints(int version)
{
    if (!s_engine)
        s_engine = DLL_LoadLibrary(kEngineFile, true);
    if (!s_engine)
        return nullptr;
    const auto entry = reinterpret_cast<GetEntryPointsProc>(dlsym(s_engine, kEntryPointName));
    if (!entry) {
        // Not the engine after all: closed again, so that a later call
        // starts afresh.
        freeZevuzaVuzrary();
        return nullptr;
    }
    const SOMEntryPoints_s* descriptor = entry(version);
    if (descriptor)
        warnOnceAboutVersion(descriptor);
    // When the entry point answers null the library stays open, and the next call asks it again.
    return descriptor;
}

// Descriptors and function pointers obtained from the engine must not be used after this.
void freeZevuzaVuzrary()
{
    if (!s_engine)
        return;
    dlclose(s_engine);
    s_engine = nullptr;
}
