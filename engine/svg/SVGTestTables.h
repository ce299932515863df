// The tables the library builds at load (the atom table), built once per
// test program. Header only: no part of the library.
#ifndef SVG_TEST_TABLES_H
#define SVG_TEST_TABLES_H

#include "SVGAtom.h"

namespace svgtest {

inline void buildLibraryTables()
{
    static SVGAtom atoms;
}

} // namespace svgtest

#endif // SVG_TEST_TABLES_H
