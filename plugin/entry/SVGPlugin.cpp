#include "SVGPlugin.h"

#include <climits>
#include <cstdio>

#include "BaseDataSink.h"
#include "EngineLibrary.h"
#include "PostScriptPrinting.h"
#include "InternalScriptEngineLoader.h"
#include "SOM_STR.h"
#include "SupportHandOver.h"
#include "X11OffscreenState.h"
#include "XPOptions.h"
#include "XtHostActionSupport.h"
#include "XtKBDFocusSupport.h"
#include "XtSVGInit.h"
#include "XtVistane.h"

namespace {

bool s_engineLoaded = false;

const char* urlOf(const NPStream* stream)
{
    return stream && stream->url ? stream->url : "";
}

int clampedSize(uint32_t value)
{
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace

Plugin* Plugin::createPlugin(const PluginPeer& peer, bool embedded, NPMIMEType)
{
    if (!s_engineLoaded) {
        if (!getEntryPoints(1))
            return nullptr;
        s_engineLoaded = true;
    }
    return new SVGPlugin(peer, embedded);
}

SVGPlugin::SVGPlugin(const PluginPeer& peer, bool embedded) : Plugin(peer, embedded)
{
    if (isVerboseOutput())
        std::fprintf(stderr, "Created plugin: %08lx, user agent info = %d v%d.%d\n",
                     reinterpret_cast<unsigned long>(this), m_peer.kind, m_peer.majorVersion,
                     m_peer.minorVersion);
    // The instance owns its host sub-objects: the engine's handles on them
    // must never end them.
    static_cast<BaseHostProperties*>(this)->addRef();
    static_cast<BaseURLLoader*>(this)->addRef();
    static_cast<BaseNavigationSupport*>(this)->addRef();
    static_cast<BaseCaptionSupport*>(this)->addRef();
    static_cast<BaseMessageBoxSupport*>(this)->addRef();
    m_vistane = new XtVistane;
    m_vistane->addRef();
    try {
        m_vistane->setDontDetach(true);
        handOverSupports();
    } catch (...) {
        m_vistane->release();
        throw;
    }
}

SVGPlugin::~SVGPlugin()
{
    m_navigation.cancelTimer();
    // Requests the browser has not finished are over for the engine too,
    // before its view object goes.
    endAllRequests();
    m_vistane->detach(false);
    if (isVerboseOutput())
        std::fprintf(stderr, "Destroyed plugin: %08lx\n", reinterpret_cast<unsigned long>(static_cast<Plugin*>(this)));
    m_vistane->release();
}

XtVistane* SVGPlugin::getVistane() const
{
    return m_vistane;
}

void SVGPlugin::handOverSupports()
{
    // The view host set its own default; an instance draws with none.
    m_vistane->setRenderingOptions(0);
    XtVistane* host = m_vistane;
    host->setHostProperties(static_cast<BaseHostProperties*>(this));
    handOver(new XtHostActionSupport(host, false), [host](SOMImported* s) { host->setHostActionSupport(s); });
    handOver(new InternalScriptEngineLoader(host), [host](SOMImported* s) { host->setScriptEngineLoader(s); });
    host->setURLLoader(static_cast<BaseURLLoader*>(this));
    host->setNavigationSupport(static_cast<BaseNavigationSupport*>(this));
    host->setCaptionSupport(static_cast<BaseCaptionSupport*>(this));
    host->setMessageBoxSupport(static_cast<BaseMessageBoxSupport*>(this));
    handOver(new XtKBDFocusSupport(host), [host](SOMImported* s) { host->setKeyboardFocusSupport(s); });
}

void SVGPlugin::init(int16_t, char*[], char*[], NPSavedData*)
{
}

void SVGPlugin::rememberBrowserWidget(const NPWindow* window)
{
    const auto* info = static_cast<const NPSetWindowCallbackStruct*>(window->ws_info);
    if (!info || !info->display)
        return;
    Widget widget = XtWindowToWidget(static_cast<Display*>(info->display), reinterpret_cast<Window>(window->window));
    if (!widget)
        return;
    m_widget = widget;
    if (!m_appContext)
        m_appContext = XtWidgetToApplicationContext(widget);
}

void SVGPlugin::setWindow(NPWindow* window)
{
    if (!window)
        return;
    m_x = window->x;
    m_y = window->y;
    m_width = clampedSize(window->width);
    m_height = clampedSize(window->height);
    const unsigned long id = reinterpret_cast<unsigned long>(window->window);
    const auto* info = static_cast<const NPSetWindowCallbackStruct*>(window->ws_info);
    Display* display = info ? static_cast<Display*>(info->display) : nullptr;
    XtSVG_init(display);
    // Only windows on the display taken at start-up are drawn into.
    if (display != xtSVGState().display)
        display = nullptr;
    if (display && id && m_width > 0 && m_height > 0) {
        // A window id the server does not know is the browser's mistake; it
        // must not end the browser.
        runCatchingXErrors(display, [&] {
            XResizeWindow(display, id, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
            return true;
        });
    }
    if (isVerboseOutput())
        std::fprintf(stderr, "Window = %lu [%dx%d]\n", id, m_width, m_height);
    // An engine failure abandons the change; the next window tries again.
    try {
        if (id != m_window) {
            m_window = id;
            rememberBrowserWidget(window);
            Widget widget = display ? XtWindowToWidget(display, id) : nullptr;
            if (widget) {
                m_vistane->attachTo(widget, false);
                m_vistane->setupSupportObjects();
            }
        }
        m_vistane->setSize(m_width, m_height);
        m_vistane->blitToScreen(0, 0, m_width, m_height);
    } catch (const SOMErrorInfo_s&) {
    }
}

SVGPlugin::StreamRole SVGPlugin::roleOf(const NPStream* stream, URLRequest** record) const
{
    *record = nullptr;
    if (!stream->notifyData)
        return kDocumentStream;
    // A datum that names no live record (the ended marker, or a record
    // that has gone) feeds nothing.
    *record = m_requests.find(stream->notifyData);
    return *record ? kRequestStream : kDroppedStream;
}

uint16_t SVGPlugin::streamCreated(NPStream* stream, NPMIMEType type, NPBool)
{
    if (isVerboseOutput())
        std::fprintf(stderr, "Stream created - %s\n", urlOf(stream));
    if (!stream)
        return NP_NORMAL;
    URLRequest* record = nullptr;
    const StreamRole role = roleOf(stream, &record);
    if (role == kDocumentStream) {
        try {
            m_vistane->setDocumentURL(SOM_STR(urlOf(stream), false, -1));
            m_vistane->documentOpen();
        } catch (const SOMErrorInfo_s&) {
        }
    } else if (role == kRequestStream) {
        void* const datum = stream->notifyData;
        stream->pdata = record;
        record->streamed = true;
        record->sink->setCurrentStream(stream);
        BaseDataSink* sink = record->sink;
        try {
            sink->reportHeaderField(SOM_STR("URL"), SOM_STR(urlOf(stream), false, -1));
            // The sink may have aborted the request while it heard the URL.
            if (stream->notifyData == datum && m_requests.find(datum))
                sink->reportHeaderField(SOM_STR("Content-Type"), SOM_STR(type ? type : "", false, -1));
        } catch (const SOMErrorInfo_s&) {
        }
    } else {
        markStreamEnded(stream);
    }
    return NP_NORMAL;
}

void SVGPlugin::streamDataReady(NPStream* stream, int32_t offset, int32_t length, void* buffer)
{
    if (isVerboseOutput())
        std::fprintf(stderr, "Stream data: off=%d sz=%d - %s\n", offset, length, urlOf(stream));
    if (!stream || !buffer || length <= 0)
        return;
    URLRequest* record = nullptr;
    const StreamRole role = roleOf(stream, &record);
    const SOMBinary_s block{buffer, static_cast<uint32_t>(length)};
    try {
        if (role == kDocumentStream)
            m_vistane->documentWriteData(block);
        else if (role == kRequestStream)
            record->sink->onData(block);
    } catch (const SOMErrorInfo_s&) {
    }
}

void SVGPlugin::streamDestroyed(NPStream* stream, NPReason reason)
{
    if (isVerboseOutput())
        std::fprintf(stderr, "Stream destroyed - %s\n", urlOf(stream));
    if (!stream)
        return;
    URLRequest* record = nullptr;
    const StreamRole role = roleOf(stream, &record);
    if (role == kDocumentStream) {
        try {
            m_vistane->documentClose(reason != NPRES_DONE);
            m_vistane->processActionQueue();
        } catch (const SOMErrorInfo_s&) {
        }
        return;
    }
    if (role != kRequestStream)
        return;
    // Off the list first: whatever the sink does while it closes, this
    // request is over.
    m_requests.unlist(record);
    URLRequestList::detachStream(record);
    markStreamEnded(stream);
    try {
        record->sink->close(reason != NPRES_DONE);
    } catch (const SOMErrorInfo_s&) {
    }
    URLRequestList::end(record);
}

void SVGPlugin::urlNotify(const char*, NPReason, void* notifyData)
{
    // A request the browser ends without ever opening a stream (a missing
    // file, a refused host) would otherwise wait for ever, and what waits
    // on it with it (a document's load waits for its images). A request
    // that has a stream ends with its stream.
    URLRequest* record = m_requests.find(notifyData);
    if (record && !record->streamed)
        failRequest(record);
}

void SVGPlugin::streamAsFile(NPStream*, const char*)
{
}

bool SVGPlugin::print(NPPrint* printInfo)
{
    return printInstance(printInfo, m_peer, *m_vistane);
}

int16_t SVGPlugin::handleEvent(void*)
{
    return 0;
}

bool SVGPlugin::shutdown(NPSavedData**)
{
    return false;
}

NPError SVGPlugin::setValue(NPNVariable, void*)
{
    return NPERR_NO_ERROR;
}
