// Each entry finds its instance in the browser instance's private word.
// Nothing thrown inside may leave an entry: the browser is C code.
#include "PluginEntries.h"

#include <new>

#include "BrowserFunctions.h"
#include "Plugin.h"

namespace {

// Every stream is offered the same room.
const int32_t kWriteReadySize = 0xF000;

// The cast must name Plugin, the type nppNew stored, because pdata is an untyped pointer. A null
// result covers both a null instance and one already destroyed, and callers must test for it.
Plugin* pluginOf(NPP instance)
{
    return instance ? static_cast<Plugin*>(instance->pdata) : nullptr;
}

// The saved data is returned through the browser's own memfree, not the library's allocator. The
// buffer goes first because its address is read from the structure.
void freeSavedData(NPSavedData* saved)
{
    if (!saved || !gBrowserFunctions.memfree)
        return;
    if (saved->buf)
        gBrowserFunctions.memfree(saved->buf);
    gBrowserFunctions.memfree(saved);
}

NPError nppNew(NPMIMEType type, NPP instance, uint16_t mode, int16_t argc, char* argn[], char* argv[],
               NPSavedData* saved)
{
    if (!instance)
        return NPERR_GENERIC_ERROR;
    PluginPeer peer = {&gBrowserFunctions, instance, kBrowserUnknown, 0, 0};
    // The probe must run before createPlugin: the plug-in object keeps its own copy of the peer,
    // so a browser kind filled in later would not reach it.
    probeUserAgentTypeAndVersion(peer);
    Plugin* plugin = nullptr;
    try {
        // Only NP_EMBED counts as embedded; every other mode is handled as a full page.
        plugin = Plugin::createPlugin(peer, mode == NP_EMBED, type);
    } catch (...) {
        // The engine failed the instance while it was being made; what was
        // made of it is gone again.
        plugin = nullptr;
    }
    if (!plugin)
        return NPERR_GENERIC_ERROR;
    // The pointer is stored before init runs, so an entry the browser calls during init already
    // finds the instance. An exception from init leaves the instance in place.
    instance->pdata = plugin;
    try {
        plugin->init(argc, argn, argv, saved);
    } catch (...) {
    }
    // Freed only after init, which is handed the same pointer.
    freeSavedData(saved);
    return NPERR_NO_ERROR;
}

NPError nppDestroy(NPP instance, NPSavedData** save)
{
    Plugin* plugin = pluginOf(instance);
    if (!plugin)
        return NPERR_GENERIC_ERROR;
    try {
        plugin->shutdown(save);
    } catch (...) {
    }
    // Cleared before the delete, because the destructor closes the sinks of open requests; an
    // entry called in the meantime gets null from pluginOf and turns back instead of using a
    // half-destroyed object.
    instance->pdata = nullptr;
    try {
        delete plugin;
    } catch (...) {
    }
    return NPERR_NO_ERROR;
}

NPError nppSetWindow(NPP instance, NPWindow* window)
{
    Plugin* plugin = pluginOf(instance);
    if (!plugin)
        return NPERR_GENERIC_ERROR;
    try {
        plugin->setWindow(window);
    } catch (...) {
    }
    return NPERR_NO_ERROR;
}

NPError nppNewStream(NPP instance, NPMIMEType type, NPStream* stream, NPBool seekable, uint16_t* stype)
{
    Plugin* plugin = pluginOf(instance);
    if (!plugin)
        return NPERR_GENERIC_ERROR;
    // This default is what the browser gets if streamCreated throws.
    uint16_t wanted = NP_NORMAL;
    try {
        wanted = plugin->streamCreated(stream, type, seekable);
    } catch (...) {
    }
    if (stype)
        *stype = wanted;
    return NPERR_NO_ERROR;
}

NPError nppDestroyStream(NPP instance, NPStream* stream, NPReason reason)
{
    Plugin* plugin = pluginOf(instance);
    if (!plugin)
        return NPERR_GENERIC_ERROR;
    try {
        plugin->streamDestroyed(stream, reason);
    } catch (...) {
    }
    return NPERR_NO_ERROR;
}

void nppStreamAsFile(NPP instance, NPStream* stream, const char* fileName)
{
    if (Plugin* plugin = pluginOf(instance)) {
        try {
            plugin->streamAsFile(stream, fileName);
        } catch (...) {
        }
    }
}

// The instance is not looked at, so the answer is 61440 bytes even when there is none.
int32_t nppWriteReady(NPP, NPStream*)
{
    return kWriteReadySize;
}

int32_t nppWrite(NPP instance, NPStream* stream, int32_t offset, int32_t length, void* buffer)
{
    Plugin* plugin = pluginOf(instance);
    if (!plugin)
        return 1;
    try {
        plugin->streamDataReady(stream, offset, length, buffer);
    } catch (...) {
    }
    // The whole block is reported as consumed even if the instance dropped it or threw; with a
    // smaller count the browser would offer the remainder again.
    return length;
}

void nppPrint(NPP instance, NPPrint* printInfo)
{
    Plugin* plugin = pluginOf(instance);
    if (!plugin)
        return;
    // Stays false if print throws, so the browser is told that nothing was printed.
    bool printed = false;
    try {
        printed = plugin->print(printInfo);
    } catch (...) {
    }
    // fullPrint shares a union with the embedded print data, so writing pluginPrinted in any other
    // mode would overwrite that data.
    if (printInfo && printInfo->mode == NP_FULL)
        printInfo->print.fullPrint.pluginPrinted = printed;
}

int16_t nppHandleEvent(NPP instance, void* event)
{
    Plugin* plugin = pluginOf(instance);
    if (!plugin)
        return 0;
    try {
        return plugin->handleEvent(event);
    } catch (...) {
        // Zero tells the browser the event was not handled.
        return 0;
    }
}

void nppURLNotify(NPP instance, const char* url, NPReason reason, void* notifyData)
{
    if (Plugin* plugin = pluginOf(instance)) {
        try {
            plugin->urlNotify(url, reason, notifyData);
        } catch (...) {
        }
    }
}

NPError nppGetValue(NPP, NPPVariable variable, void* value)
{
    // The instance plays no part: the answer comes from the library-wide entry and is the same for
    // all instances.
    return NP_GetValue(nullptr, variable, value);
}

NPError nppSetValue(NPP instance, NPNVariable variable, void* value)
{
    Plugin* plugin = pluginOf(instance);
    if (!plugin)
        return NPERR_GENERIC_ERROR;
    try {
        // The instance's own error code is passed on, unlike in nppSetWindow, where success is
        // reported whatever happens inside.
        return plugin->setValue(variable, value);
    } catch (...) {
        return NPERR_GENERIC_ERROR;
    }
}

} // namespace

void fillPluginEntries(NPPluginFuncs& table)
{
    table.newp = &nppNew;
    table.destroy = &nppDestroy;
    table.setwindow = &nppSetWindow;
    table.newstream = &nppNewStream;
    table.destroystream = &nppDestroyStream;
    table.asfile = &nppStreamAsFile;
    table.writeready = &nppWriteReady;
    table.write = &nppWrite;
    table.print = &nppPrint;
    table.event = &nppHandleEvent;
    table.urlnotify = &nppURLNotify;
    // No Java class is offered; the null replaces whatever the browser left in this slot.
    table.javaClass = nullptr;
    table.getvalue = &nppGetValue;
    table.setvalue = &nppSetValue;
}
