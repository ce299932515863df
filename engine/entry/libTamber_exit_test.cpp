// A host that loads the engine, starts the maker's libraries through a
// view object and then simply returns from main, never unloading the
// engine: a browser that keeps the plug-in until it quits does the same.
// Process exit then runs every library's static clean-up and the engine's
// unload steps in whatever order the C library chooses; the program must
// still end cleanly (under the sanitizers: without a report).
//
// Not a GoogleTest program: the verdict is the exit itself, so nothing may
// end the process early.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "SOMRecords.h"

namespace {

typedef const SOMEntryPoints_s* (*GetEntryPointsProc)(int version);
typedef int (*RegisterProc)(SOMFramework_s* framework);
typedef SOMHandle_s (*CreateProc)(int classId, int framework, SOMErrorInfo_s* error, void* data);

enum { kRegisterFramework = 3, kCreateInstance = 26, kSVGRendererClass = 137 };

int fail(const char* what)
{
    std::fprintf(stderr, "libTamber_exit: %s\n", what);
    return 1;
}

SOMFramework_s s_framework = {};

} // namespace

int main(int argc, char** argv)
{
    void* library = dlopen(TAMBER_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return fail(dlerror());
    const auto getEntryPoints = reinterpret_cast<GetEntryPointsProc>(dlsym(library, "SOMPackageGetEntryPoints"));
    const SOMEntryPoints_s* descriptor = getEntryPoints ? getEntryPoints(1) : nullptr;
    if (!descriptor)
        return fail("no entry points");

    s_framework.size = sizeof s_framework;
    s_framework.name = "exit test";
    s_framework.stringEncoding = kSOMStringUTF8;
    const int id = reinterpret_cast<RegisterProc>(descriptor->functions[kRegisterFramework])(&s_framework);
    if (id <= 0)
        return fail("framework not registered");
    // The first view object starts the binder, the colour engine, the
    // graphics manager and the font engine. It and the framework are left
    // for the engine's unload steps, as a host that exits leaves them.
    SOMErrorInfo_s error = {};
    if (!reinterpret_cast<CreateProc>(descriptor->functions[kCreateInstance])(kSVGRendererClass, id, &error, nullptr))
        return fail("no view object");
    // A host that unloads the engine before it exits: every block the
    // engine and the maker's libraries took must come back.
    if (argc > 1 && std::strcmp(argv[1], "--unload") == 0 && dlclose(library) != 0)
        return fail(dlerror());
    return 0;
}
