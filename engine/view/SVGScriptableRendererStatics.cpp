#include "SVGScriptableRenderer.h"

#include "SVGTamberLocation.h"
#include "SVGVelmarFunctionTable.h"
#include "SVGZygPortStatics.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

const char kLocationVariable[] = "KELVO_VISTANE_PATH";

// Loader state. The handles are never closed: the libraries' procedures
// stay in tables and objects for the life of the process.
bool s_initialised = false;
// Whether staticInit's own reference was taken, so that staticDestroy
// gives back only a reference that exists.
bool s_holdsReference = false;
SVGVelmarLibraries s_libraries;

void* openVelmarLibrary(const char* fileName)
{
    const XPString path = SVGScriptableRenderer::getTamberLocation() + fileName;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

XPString workOutLocation()
{
    // Ignored for set-user-id programs, whose environment is not theirs.
    const char* variable = secure_getenv(kLocationVariable);
    if (variable && *variable) {
        XPString location(variable);
        if (variable[std::strlen(variable) - 1] != '/')
            location += '/';
        return location;
    }
    Dl_info info;
    char directory[SVGTamberLocation::kPathSize];
    if (dladdr(reinterpret_cast<void*>(&workOutLocation), &info) && info.dli_fname &&
        SVGTamberLocation::search(info.dli_fname, directory))
        return XPString(directory);
    return XPString(SVGTamberLocation::kDefaultDirectory);
}

} // namespace

void SVGScriptableRenderer::staticInit()
{
    if (s_initialised)
        return;
    s_initialised = true;
    s_libraries.brix = openVelmarLibrary(MAKER_BRIX_LIBRARY);
    s_libraries.zyg = openVelmarLibrary(MAKER_ZYG_LIBRARY);
    s_libraries.fontane = openVelmarLibrary(MAKER_FONTANE_LIBRARY);
    s_libraries.pim = openVelmarLibrary(MAKER_PIM_LIBRARY);
    SVGZygPortStatics::registerVelmarFunctions(SVGResolveVelmarFunctions(s_libraries));
    // A failed start leaves the count at 0; every port tries again.
    s_holdsReference = SVGZygPortStatics::InitZygAndFontane();
}

void SVGScriptableRenderer::staticDestroy()
{
    if (!s_initialised)
        return;
    if (s_holdsReference)
        SVGZygPortStatics::CleanupZygAndFontane();
    s_holdsReference = false;
    s_initialised = false;
}

XPString SVGScriptableRenderer::getTamberLocation()
{
    static const XPString s_location = workOutLocation();
    return s_location;
}
