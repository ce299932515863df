// The tables the library builds at load (the atom table, then the element
// trait tables), built once per test program and taken down at its end.
// Header only: no part of the library.
#ifndef SVG_TEST_TABLES_H
#define SVG_TEST_TABLES_H

#include "SVGAtom.h"
#include "SVGElementTraitTables.h"

namespace svgtest {

// For a program's own scope (a tool, a benchmark).
struct LibraryTables {
    SVGAtom atoms;
    LibraryTables() { SVGElementTraitTables::build(); }
    ~LibraryTables() { SVGElementTraitTables::release(); }
    LibraryTables(const LibraryTables&) = delete;
    LibraryTables& operator=(const LibraryTables&) = delete;
};

inline void buildLibraryTables()
{
    static LibraryTables tables;
}

} // namespace svgtest

#endif // SVG_TEST_TABLES_H
