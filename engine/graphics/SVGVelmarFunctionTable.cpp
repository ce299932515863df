/*
 * Fills the function table from one macro list of entries, where an entry's library file name
 * picks the handle and its symbol is both the field assigned and the string given to dlsym.
 */
#include "SVGVelmarFunctionTable.h"

#include <cstring>
#include <dlfcn.h>

namespace {

void* handleOf(const SVGVelmarLibraries& libraries, const char* libraryFile)
{
    if (std::strcmp(libraryFile, MAKER_BRIX_LIBRARY) == 0)
        return libraries.brix;
    if (std::strcmp(libraryFile, MAKER_ZYG_LIBRARY) == 0)
        return libraries.zyg;
    if (std::strcmp(libraryFile, MAKER_FONTANE_LIBRARY) == 0)
        return libraries.fontane;
    return libraries.pim;
}

template <class Entry>
Entry resolve(const SVGVelmarLibraries& libraries, const char* libraryFile, const char* symbol)
{
    void* handle = handleOf(libraries, libraryFile);
    // Without the null test, dlsym could take the handle for RTLD_DEFAULT, which is null on Linux,
    // and find the symbol elsewhere in the process.
    return handle ? reinterpret_cast<Entry>(dlsym(handle, symbol)) : nullptr;
}

} // namespace

_SVGVelmarFunctionTable SVGResolveVelmarFunctions(const SVGVelmarLibraries& libraries)
{
    _SVGVelmarFunctionTable table{};
#define RESOLVE_ENTRY(Symbol, Library) table.Symbol = resolve<Symbol##Ptr>(libraries, Library, #Symbol);
    MAKER_ENTRY_POINTS(RESOLVE_ENTRY)
#undef RESOLVE_ENTRY
    return table;
}
