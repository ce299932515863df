// The four functions a browser looks up in the plug-in library by name.
#include <cstddef>
#include <cstring>

#include "BrowserFunctions.h"
#include "Plugin.h"
#include "PluginEntries.h"

// C linkage keeps the names unmangled for the browser's lookup, and default visibility keeps them
// exported even when the library is built with hidden symbols.
#define PLOVER_EXPORT extern "C" __attribute__((visibility("default")))

// All zeros until NP_Initialize succeeds.
NPNetscapeFuncs gBrowserFunctions;

namespace {

const char kMIMEDescription[] =
    "image/svg+xml:svg,svgz:Scalable Vector Graphics;"
    "image/svg-xml:svg:Scalable Vector Graphics;"
    "image/vnd.kelvo.svg+xml:svg_kelvo:Scalable Vector Graphics;";
const char kPluginName[] = "Kelvo Vistane plug-in version 3.01z88";
const char kPluginDescription[] = "Enables viewing files in W3C Scalable Vector Graphics format";

} // namespace

PLOVER_EXPORT const char* NP_GetMIMEDescription(void)
{
    return kMIMEDescription;
}

PLOVER_EXPORT NPError NP_GetValue(void*, NPPVariable variable, void* value)
{
    const char* text = nullptr;
    if (variable == NPPVpluginNameString)
        text = kPluginName;
    else if (variable == NPPVpluginDescriptionString)
        text = kPluginDescription;
    // Covers both an unknown variable and a missing destination. On success the caller receives a
    // pointer to a static string, which it must not free.
    if (!text || !value)
        return NPERR_GENERIC_ERROR;
    *static_cast<const char**>(value) = text;
    return NPERR_NO_ERROR;
}

PLOVER_EXPORT NPError NP_Initialize(NPNetscapeFuncs* browser, NPPluginFuncs* plugin)
{
    if (!browser || !plugin)
        return NPERR_INVALID_FUNCTABLE_ERROR;
    // The high byte holds the major version: 13 gives 0, 0x010D gives 1. The checks come before
    // the first write, so a refused table stays unchanged.
    if ((browser->version >> 8) != NP_VERSION_MAJOR)
        return NPERR_INCOMPATIBLE_VERSION_ERROR;
    // The browser's table must reach through the last classic entry; a
    // longer one is fine, and only the classic entries are copied.
    if (browser->size < sizeof(NPNetscapeFuncs) || plugin->size < sizeof(NPPluginFuncs))
        return NPERR_INVALID_FUNCTABLE_ERROR;
    // The copy includes the browser's size field, so for a longer table gBrowserFunctions.size is
    // larger than the struct itself.
    std::memcpy(&gBrowserFunctions, browser, sizeof(NPNetscapeFuncs));
    fillPluginEntries(*plugin);
    plugin->version = (NP_VERSION_MAJOR << 8) | NP_VERSION_MINOR;
    plugin->size = sizeof(NPPluginFuncs);
    return NPERR_NO_ERROR;
}

PLOVER_EXPORT NPError NP_Shutdown(void)
{
    Plugin::libraryShutdown();
    return NPERR_NO_ERROR;
}
