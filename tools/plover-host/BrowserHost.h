// The browser the test host plays: one plug-in instance in a realised Xt
// widget, the page's document and every URL the plug-in asks for served
// from the document's folder, one step at a time from the Xt loop as a
// network would, and every call between the two written to the call log.
// Script URLs are logged, never run.
#ifndef PLOVER_HOST_BROWSER_HOST_H
#define PLOVER_HOST_BROWSER_HOST_H

#include <X11/Intrinsic.h>

#include <list>
#include <memory>
#include <string>

#include "CallLog.h"
#include "HostOptions.h"
#include "npapi/npfunctions.h"

class BrowserHost {
public:
    BrowserHost(const HostOptions& options, CallLog& log);
    ~BrowserHost();
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    // Opens the display and the plug-in and makes the instance with its
    // window and its document stream; false (with a message) on failure.
    bool start();
    // Runs the loop until an exit condition; answers the exit status.
    int run();

    // The browser functions, reached from the plug-in's calls.
    NPError getURL(const char* url, const char* target, bool notify, void* datum);
    NPError postURL(const char* url, const char* target, uint32_t length, const char* buffer, NPBool file,
                    bool notify, void* datum);
    NPError destroyStream(NPStream* stream, NPReason reason);
    void status(const char* text);
    const char* userAgent();
    NPError getValue(NPNVariable variable, void* value);

private:
    struct Transfer;

    bool openPlugin();
    void makeWindow();
    // NPP_SetWindow for the view at the size.
    void setWindow(unsigned width, unsigned height);
    // A transfer of `url` to the instance, started from the loop.
    void startTransfer(const std::string& url, bool isDocument, bool notify, void* datum);
    void step(Transfer* transfer);
    static void stepProc(XtPointer datum, XtIntervalId* id);
    void finish(Transfer* transfer);
    // The file a URL names inside the served folder, or "".
    std::string fileOf(const std::string& url) const;
    void activity();
    static void idleProc(XtPointer datum, XtIntervalId* id);
    static void timeoutProc(XtPointer datum, XtIntervalId* id);
    static void signalCheckProc(XtPointer datum, XtIntervalId* id);
    static void blitSeen(int x, int y, unsigned width, unsigned height, void* datum);
    // Whether the plug-in marks its window as showing part of a drawing
    // still in progress.
    bool showsPartialPicture() const;
    static void shellEvent(Widget widget, XtPointer datum, XEvent* event, Boolean* go);
    // Gives the view, which fills the shell, the shell's latest size.
    void followShellSize(const XConfigureEvent& configure);
    void shutDown();
    // NPP_Print as --print asks (HostPrint.cpp).
    void print();

    const HostOptions& m_options;
    CallLog& m_log;
    std::string m_root;
    std::string m_documentURL;
    XtAppContext m_context = nullptr;
    Display* m_display = nullptr;
    Widget m_shell = nullptr;
    Widget m_view = nullptr;
    Atom m_deleteWindow = 0;
    Atom m_partialPicture = 0;
    void* m_library = nullptr;
    NPNetscapeFuncs m_browser{};
    NPPluginFuncs m_plugin{};
    NPP_t m_instance{nullptr, nullptr};
    bool m_instanceMade = false;
    NPWindow m_window{};
    NPSetWindowCallbackStruct m_windowInfo{};
    std::list<std::unique_ptr<Transfer>> m_transfers;
    bool m_documentDone = false;
    bool m_painted = false;
    void* m_paintedRegion = nullptr;
    XtIntervalId m_idleTimer = 0;
    bool m_quit = false;
    int m_status = 0;
};

#endif // PLOVER_HOST_BROWSER_HOST_H
