// The FreeType library every open face belongs to. It lives only while a
// face is open, so that when no font is in use the font engine holds none
// of the engine's memory.
#ifndef FONTANE_FREETYPE_LIBRARY_H
#define FONTANE_FREETYPE_LIBRARY_H

#include <ft2build.h>
#include FT_FREETYPE_H

namespace fontane {

class FreeTypeLibrary {
public:
    // Null when FreeType cannot start; otherwise one more user.
    static FT_Library acquire();
    static void release();
    // The library while any face is open.
    static FT_Library current() { return s_library; }

private:
    static FT_Library s_library;
    static int s_users;
};

} // namespace fontane

#endif // FONTANE_FREETYPE_LIBRARY_H
