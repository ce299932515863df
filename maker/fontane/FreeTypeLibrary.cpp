/*
 * Shares one FT_Library among its users: the first acquire() creates it and later ones only raise
 * the count, so each successful acquire() needs one release(), the last of which frees the
 * library.
 */
#include "FreeTypeLibrary.h"

#include "EngineMemory.h"

#include FT_MODULE_H

namespace fontane {

FT_Library FreeTypeLibrary::s_library = nullptr;
int FreeTypeLibrary::s_users = 0;

FT_Library FreeTypeLibrary::acquire()
{
    if (!s_library) {
        FT_Library library = nullptr;
        if (FT_New_Library(EngineMemory::freeTypeMemory(), &library) != 0)
            return nullptr;
        FT_Add_Default_Modules(library);
        s_library = library;
    }
    ++s_users;
    return s_library;
}

void FreeTypeLibrary::release()
{
    if (s_users == 0 || --s_users > 0)
        return;
    FT_Done_Library(s_library);
    s_library = nullptr;
}

} // namespace fontane
