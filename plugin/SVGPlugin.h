// The plug-in's only kind of instance: it owns one view host and routes
// the browser's window, streams and print requests to it.
//
// Printing, the host supports that the browser provides (host properties,
// URL loading, navigation, captions, message boxes) and the supports that
// need the window (host actions, script-engine loading, keyboard focus)
// are not handed to the view object yet; the view object does without
// them.
#ifndef SVG_PLUGIN_H
#define SVG_PLUGIN_H

#include "Plugin.h"

class XtVistane;

class SVGPlugin : public Plugin {
public:
    // Makes the view host and with it the engine's view object; throws the
    // engine's error record when the engine fails (nothing is left over).
    SVGPlugin(const PluginPeer& peer, bool embedded);
    ~SVGPlugin() override;

    void init(int16_t argc, char* argn[], char* argv[], NPSavedData* saved) override;
    void setWindow(NPWindow* window) override;
    uint16_t streamCreated(NPStream* stream, NPMIMEType type, NPBool seekable) override;
    void streamDataReady(NPStream* stream, int32_t offset, int32_t length, void* buffer) override;
    void streamDestroyed(NPStream* stream, NPReason reason) override;
    void streamAsFile(NPStream* stream, const char* fileName) override;
    bool print(NPPrint* printInfo) override;
    int16_t handleEvent(void* event) override;
    void urlNotify(const char* url, NPReason reason, void* notifyData) override;
    bool shutdown(NPSavedData** saved) override;
    NPError setValue(NPNVariable variable, void* value) override;

    XtVistane* getVistane() const;

private:
    // What a stream feeds, by its notification datum.
    enum StreamRole { kDocumentStream, kDroppedStream };
    static StreamRole roleOf(const NPStream* stream);

    void handOverSupports();

    XtVistane* m_vistane = nullptr;
    unsigned long m_window = 0;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};

#endif // SVG_PLUGIN_H
