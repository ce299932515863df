// An instance of the plug-in as the browser's entries see it: every entry
// finds its instance object in the browser instance's private word and
// calls one of these operations.
#ifndef PLUGIN_H
#define PLUGIN_H

#include "PluginPeer.h"
#include "XPMemory.h"

class Plugin : public XPAllocated {
public:
    Plugin(const PluginPeer& peer, bool embedded) : m_peer(peer), m_embedded(embedded) {}
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    virtual ~Plugin() = default;

    virtual void init(int16_t argc, char* argn[], char* argv[], NPSavedData* saved) = 0;
    virtual void setWindow(NPWindow* window) = 0;
    // Answers the stream type wanted.
    virtual uint16_t streamCreated(NPStream* stream, NPMIMEType type, NPBool seekable) = 0;
    virtual void streamDataReady(NPStream* stream, int32_t offset, int32_t length, void* buffer) = 0;
    virtual void streamDestroyed(NPStream* stream, NPReason reason) = 0;
    virtual void streamAsFile(NPStream* stream, const char* fileName) = 0;
    // Whether the instance printed.
    virtual bool print(NPPrint* printInfo) = 0;
    virtual int16_t handleEvent(void* event) = 0;
    virtual void urlNotify(const char* url, NPReason reason, void* notifyData) = 0;
    // Whether data was saved for a later instance.
    virtual bool shutdown(NPSavedData** saved) = 0;
    virtual NPError setValue(NPNVariable variable, void* value) = 0;

    // A new instance, opening the engine when no instance has yet; null
    // when the engine cannot be opened (the next instance tries again).
    // Throws the engine's error record when the engine fails it.
    static Plugin* createPlugin(const PluginPeer& peer, bool embedded, NPMIMEType type);
    // The library's part of the browser's shutdown: nothing to do.
    static void libraryShutdown() {}

protected:
    PluginPeer m_peer;
    bool m_embedded;
};

#endif // PLUGIN_H
