/* The 35 entry points the engine resolves by symbol in the maker's
 * libraries, in the order of the engine's function table, with the file
 * each comes from. */
#ifndef MAKER_ENTRY_POINTS_H
#define MAKER_ENTRY_POINTS_H

#include "BrixInterfaces.h"
#include "FontaneInterfaces.h"
#include "PimInterfaces.h"
#include "ZygInterfaces.h"

/* These are bare file names with no directory. The list below passes them as its Library argument,
   and a client macro that uses the argument plainly gets the string literal. A client that writes
   #Library gets the macro's own name instead, "MAKER_BRIX_LIBRARY" for example, because # keeps
   the argument from being expanded. */
#define MAKER_BRIX_LIBRARY "libBrix.so"
#define MAKER_ZYG_LIBRARY "libZyg.so"
#define MAKER_FONTANE_LIBRARY "libFontane.so"
#define MAKER_PIM_LIBRARY "libPim.so"

/* X is called once per entry as X(Symbol, Library), so the client decides what a row becomes;
   #Symbol, for instance, gives the string to look up. The row number is also the field's position
   in _t_MakerEntryPoints: Brix has 0 and 1, Pim 2 and 3, Zyg 4 and 5, and the Wyn entries 6 to 34.
   A row inserted before PimInitialize would move it from 2 to 3 and shift every later entry with
   it. Each symbol needs a matching pointer type, named with Ptr at the end, from the included
   headers. */
#define MAKER_ENTRY_POINTS(X)                                                                                \
    X(BrixInitialize3, MAKER_BRIX_LIBRARY)                                                                   \
    X(BrixTerminate, MAKER_BRIX_LIBRARY)                                                                     \
    X(PimInitialize, MAKER_PIM_LIBRARY)                                                                      \
    X(PimTerminate, MAKER_PIM_LIBRARY)                                                                       \
    X(ZygInitialize, MAKER_ZYG_LIBRARY)                                                                      \
    X(ZygTerminate, MAKER_ZYG_LIBRARY)                                                                       \
    X(WynInitialize, MAKER_FONTANE_LIBRARY)                                                                  \
    X(WynTerminate, MAKER_FONTANE_LIBRARY)                                                                   \
    X(WynBeginModalPurge, MAKER_FONTANE_LIBRARY)                                                             \
    X(WynPurgeNextBlock, MAKER_FONTANE_LIBRARY)                                                              \
    X(WynEndModalPurge, MAKER_FONTANE_LIBRARY)                                                               \
    X(WynGetPreDefinedEncoding, MAKER_FONTANE_LIBRARY)                                                       \
    X(WynNewFont, MAKER_FONTANE_LIBRARY)                                                                     \
    X(WynDeleteFont, MAKER_FONTANE_LIBRARY)                                                                  \
    X(WynCreateFontContext, MAKER_FONTANE_LIBRARY)                                                           \
    X(WynDeleteFontContext, MAKER_FONTANE_LIBRARY)                                                           \
    X(WynCreateFontInstance, MAKER_FONTANE_LIBRARY)                                                          \
    X(WynDeleteFontInstance, MAKER_FONTANE_LIBRARY)                                                          \
    X(WynGet1GlyphID, MAKER_FONTANE_LIBRARY)                                                                 \
    X(WynGet1GlyphMetrics, MAKER_FONTANE_LIBRARY)                                                            \
    X(WynHasKerningTable, MAKER_FONTANE_LIBRARY)                                                             \
    X(WynGet1Kern, MAKER_FONTANE_LIBRARY)                                                                    \
    X(WynGetNamedFontGroup, MAKER_FONTANE_LIBRARY)                                                           \
    X(WynGetNumFontsInGroup, MAKER_FONTANE_LIBRARY)                                                          \
    X(WynGetIndexedFont, MAKER_FONTANE_LIBRARY)                                                              \
    X(WynGetValDataLength, MAKER_FONTANE_LIBRARY)                                                            \
    X(WynGetVal, MAKER_FONTANE_LIBRARY)                                                                      \
    X(WynGetZygFontServer, MAKER_FONTANE_LIBRARY)                                                            \
    X(WynGetPSNameFromMenuName, MAKER_FONTANE_LIBRARY)                                                       \
    X(WynGetGlyphIDs, MAKER_FONTANE_LIBRARY)                                                                 \
    X(WynFindOrFauxFont, MAKER_FONTANE_LIBRARY)                                                              \
    X(WynTranslateBaseline, MAKER_FONTANE_LIBRARY)                                                           \
    X(WynGetNumFontGroups, MAKER_FONTANE_LIBRARY)                                                            \
    X(WynGetIndexedFontGroup, MAKER_FONTANE_LIBRARY)                                                         \
    X(WynGetHintedGlyphLocations, MAKER_FONTANE_LIBRARY)

/* The same entries with their prototypes, for code that calls them. */
#define MAKER_ENTRY_FIELD(Symbol, Library) Symbol##Ptr Symbol;
/* The struct gives its pointers no initial value, so a field must be filled before anything calls
   through it. With 35 pointers and no other member it takes 35 * 8 = 280 bytes where a pointer has
   8 bytes. */
typedef struct _t_MakerEntryPoints {
    /* Each row turns into a field whose type is made by pasting Ptr onto the symbol:
       X(PimInitialize, MAKER_PIM_LIBRARY) gives "PimInitializePtr PimInitialize;". The Library
       argument is dropped here, so the struct does not record which file a pointer came from. */
    MAKER_ENTRY_POINTS(MAKER_ENTRY_FIELD)
} _t_MakerEntryPoints;
#undef MAKER_ENTRY_FIELD

#endif
