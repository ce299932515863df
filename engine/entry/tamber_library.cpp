// The engine library's own translation unit. The exported entry point
// lives with the object model; this file ties the library's lifetime to
// its load steps and to the static clean-up of its components.
#include "LibraryLoadSteps.h"
#include "XPMemory.h"
#include "XPOptions.h"

#include <cstdio>

// The library's last static clean-up step. Every block of the engine's
// allocator dies here with its chunk, so it must run after every static
// destructor of the library that might still free one.
void staticPostDestroy()
{
    if (isVerboseOutput()) {
        std::fputs("Tamber.so: staticPostDestroy\n", stderr);
    }
    freeMallocChunks();
}

namespace {

// Static destructors run in the reverse order of construction, at dlclose
// as at exit. This object is constructed before any other static object of
// the library (101 is the earliest priority a program may ask for), and
// function-local statics are constructed later still, so its destructor
// runs after all of theirs. A destructor function of the loader would not
// do: at dlclose those run before the library's static destructors.
//
// The load steps therefore run before any other static constructor can
// need what they build, and are taken down after every other static
// destructor, just before the allocator lets go of its chunks.
struct LibraryLifetime {
    LibraryLifetime() noexcept
        : m_completedSteps(runLibraryLoadSteps(gLibraryLoadSteps, gLibraryLoadStepCount))
    {
    }
    ~LibraryLifetime()
    {
        runLibraryUnloadSteps(gLibraryLoadSteps, m_completedSteps);
        staticPostDestroy();
    }
    LibraryLifetime(const LibraryLifetime&) = delete;
    LibraryLifetime& operator=(const LibraryLifetime&) = delete;

    const std::size_t m_completedSteps;
};

__attribute__((init_priority(101))) LibraryLifetime s_libraryLifetime;

} // namespace
