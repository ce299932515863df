// The 35 entry points the engine resolves by symbol in the maker's four
// libraries, typed as the maker's header declares them. An entry is null
// when its library did not open or does not export the symbol.
#ifndef SVG_VELMAR_FUNCTION_TABLE_H
#define SVG_VELMAR_FUNCTION_TABLE_H

#include "MakerInterfaces.h"

typedef _t_MakerEntryPoints _SVGVelmarFunctionTable;

static_assert(sizeof(_SVGVelmarFunctionTable) == 35 * sizeof(void*), "the engine resolves 35 entry points");

// Handles of the opened libraries (dlopen); null for one that did not open.
struct SVGVelmarLibraries {
    void* brix = nullptr;
    void* zyg = nullptr;
    void* fontane = nullptr;
    void* pim = nullptr;
};

// Looks every entry up in the handle of its library.
_SVGVelmarFunctionTable SVGResolveVelmarFunctions(const SVGVelmarLibraries& libraries);

#endif // SVG_VELMAR_FUNCTION_TABLE_H
