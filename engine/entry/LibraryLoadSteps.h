// What the engine library builds when it is loaded and takes down again
// when it is unloaded, as one ordered list of steps.
#ifndef LIBRARY_LOAD_STEPS_H
#define LIBRARY_LOAD_STEPS_H

#include <cstddef>

// One step: `load` runs at library load, in list order; `unload` runs at
// unload, in the reverse order, and only for steps whose load completed.
// Either may be null.
struct LibraryLoadStep {
    const char* name;
    void (*load)();
    void (*unload)();
};

// The steps in load order.
extern const LibraryLoadStep gLibraryLoadSteps[];
extern const std::size_t gLibraryLoadStepCount;

// Runs the load procedures of steps from `steps` on, in order, and answers
// how many of the `count` steps completed. A step that throws ends the
// run: later steps may rely on it.
std::size_t runLibraryLoadSteps(const LibraryLoadStep* steps, std::size_t count);
// Runs the unload procedures of the first `completed` steps, last first.
// A step that throws does not keep the earlier ones from running.
void runLibraryUnloadSteps(const LibraryLoadStep* steps, std::size_t completed);

#endif // LIBRARY_LOAD_STEPS_H
