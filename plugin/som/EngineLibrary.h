// The engine library, opened at run time from the installation directory.
// Only its entry point is bound by name; everything else is reached
// through the package descriptor that the entry point answers.
#ifndef ENGINE_LIBRARY_H
#define ENGINE_LIBRARY_H

#include "SOMRecords.h"

// Opens a shared library with every symbol bound at once: `name` as given,
// or the installation directory followed by `name`. The latter prints the
// loader's error text on standard error when it fails. Null on failure.
void* DLL_LoadLibrary(const char* name, bool inInstallationDirectory);

// The engine's package descriptor for `version` (the plug-in passes 1);
// opens the engine on first use and again after a failed attempt. Null
// when the engine cannot be opened or has no entry point. A descriptor of
// another engine version is used all the same, after one warning per
// process.
const SOMEntryPoints_s* getEntryPoints(int version);

// Closes the engine when it is open.
void freeZevuzaVuzrary();

#endif // ENGINE_LIBRARY_H
