// Checks on a font file's bytes that FreeType leaves to the moment a table
// is read: a file cut short opens, and fails (or worse) later.
#ifndef FONTANE_FONT_FILE_H
#define FONTANE_FONT_FILE_H

#include <cstddef>

namespace fontane {

// True unless the bytes are an OpenType or TrueType file (or collection)
// whose table directory names bytes beyond the end. Other formats pass:
// FreeType judges them whole.
bool tablesLieWithin(const unsigned char* bytes, size_t size);

} // namespace fontane

#endif // FONTANE_FONT_FILE_H
