// Finding the directory that holds the maker's libraries beside the
// engine: start from the engine library's own file and follow symbolic
// links until a directory holds all five libraries.
#ifndef SVG_TAMBER_LOCATION_H
#define SVG_TAMBER_LOCATION_H

#include <cstddef>

class SVGTamberLocation {
public:
    static constexpr size_t kPathSize = 512;
    // The libraries a directory must hold to qualify.
    static const char* const kLibraryNames[5];
    // Where the libraries are when no directory qualifies.
    static const char kDefaultDirectory[];

    // Writes the qualifying directory, ending in "/", into directory and
    // answers true; false when none qualifies (also when a link chain is
    // too long or cyclic). startFile is the engine library's path.
    static bool search(const char* startFile, char (&directory)[kPathSize]);

    // True when the directory holds every library of kLibraryNames.
    static bool holdsLibraries(const char* directory);
};

#endif // SVG_TAMBER_LOCATION_H
