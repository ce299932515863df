// The installation directory: where the engine and the maker's four
// libraries live, with the help page and the About document beside them.
#ifndef VIEWER_LOCATION_H
#define VIEWER_LOCATION_H

#include <cstddef>

// With a null buffer, stores in *length the bytes the directory text needs
// (a trailing "/" and the terminating zero included). With a buffer of
// *length bytes, copies the directory into it ending in exactly one "/",
// cut to fit. The first call searches (see ViewerLocation.cpp); the result
// is kept for the life of the process.
void getViewerLocation(char* buffer, std::size_t* length);

// Whether directory + "/" (unless it ends with one) + name exists.
bool viewerFileExists(const char* directory, const char* name);

#endif // VIEWER_LOCATION_H
