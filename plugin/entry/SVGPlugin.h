// The plug-in's only kind of instance: it owns one view host and routes
// the browser's window, streams and print requests to it. It is also the
// engine's host properties, URL loader, navigation, caption and message
// box support: those reach the browser through its function table.
//
// Printing goes through PostScriptPrinting.
#ifndef SVG_PLUGIN_H
#define SVG_PLUGIN_H

#include "BaseHostSupports.h"
#include "PendingNavigation.h"
#include "Plugin.h"
#include "URLRequest.h"

class BaseDataSink;
class XtVistane;

class SVGPlugin : public Plugin,
                  public BaseHostProperties,
                  public BaseURLLoader,
                  public BaseNavigationSupport,
                  public BaseCaptionSupport,
                  public BaseMessageBoxSupport {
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

    // Host properties.
    SOM_STR getProperty(const SOM_STR& name) override;
    SOM_STR getPreference(const SOM_STR& section, const SOM_STR& key) override;
    void setPreference(const SOM_STR& section, const SOM_STR& key, const SOM_STR& value) override;
    bool autoUpdateIsPermittedOnHostInThisSituation() override;
    // URL loader.
    void loadURL(const SOM_STR& url, SOMImported* sink) override;
    void abort(SOMImported* sink) override;
    void postURL(const SOM_STR& url, SOMBinary_s body, const SOM_STR& contentType, const SOM_STR& contentEncoding,
                 SOMImported* sink) override;
    // The flags are not used.
    virtual void loadURLEx(const SOM_STR& url, uint32_t flags, SOMImported* sink);
    // Navigation.
    void gotoLocation(const SOM_STR& url, const SOM_STR& target) override;
    // Passes a pending navigation to the browser (the navigation timer's
    // work).
    void completePendingActions();
    // Captions.
    void setStatus(const SOM_STR& text) override;
    void setDefaultStatus(const SOM_STR& text) override;
    void setTitle(const SOM_STR& text) override;
    void setToolTip(const SOM_STR& text) override;
    // Message boxes: printed, never shown.
    int16_t messageBox(int32_t type, const SOM_STR& text, const SOM_STR& caption, const SOM_STR& message) override;

    XtVistane* getVistane() const;

private:
    // What a stream feeds, by its notification datum.
    enum StreamRole { kDocumentStream, kDroppedStream, kRequestStream };
    StreamRole roleOf(const NPStream* stream, URLRequest** record) const;

    void handOverSupports();
    void rememberBrowserWidget(const NPWindow* window);
    // Whether the browser may be given the URL (never a script URL from an
    // embedded instance: it would run in the page around it).
    bool mayPassToBrowser(const char* url) const;
    // Ends a request the browser will say nothing more about, telling the
    // sink it failed.
    void failRequest(URLRequest* record);
    static void closeSinkAsFailed(BaseDataSink* sink);
    void endAllRequests();
    static void navigationTimerProc(XtPointer datum, XtIntervalId* id);

    XtVistane* m_vistane = nullptr;
    unsigned long m_window = 0;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    // The browser's widget of the window and its application context, found
    // from the first window.
    Widget m_widget = nullptr;
    XtAppContext m_appContext = nullptr;
    PendingNavigation m_navigation;
    URLRequestList m_requests;
};

#endif // SVG_PLUGIN_H
