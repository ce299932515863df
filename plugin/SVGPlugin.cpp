/*
 * Carries a browser plug-in instance's window and document stream over to an XtVistane view host.
 * createPlugin opens the engine before the first instance is built, since the constructor already
 * makes the view host. setWindow attaches and sizes the view; the page's own stream then runs
 * through streamCreated, streamDataReady and streamDestroyed, which open, feed and close the
 * document. Engine errors thrown in these callbacks are caught there, so they do not reach the
 * browser.
 */
#include "SVGPlugin.h"

#include <climits>
#include <cstdio>

#include "EngineLibrary.h"
#include "SOM_STR.h"
#include "XPOptions.h"
#include "XtVistane.h"

namespace {

// Shared by all instances and set only on success, so a failed opening is tried again by the next
// instance.
bool s_engineLoaded = false;

// Never null, so the result can go straight to a %s.
const char* urlOf(const NPStream* stream)
{
    return stream && stream->url ? stream->url : "";
}

int clampedSize(uint32_t value)
{
    // The browser's sizes are unsigned: 3000000000 becomes 2147483647 instead of a negative int.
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
    m_vistane = new XtVistane;
    // The instance's own reference, held until the destructor releases it.
    m_vistane->addRef();
    try {
        m_vistane->setWidgetsOwnedByBrowser(true);
        handOverSupports();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the reference is
        // dropped here.
        m_vistane->release();
        throw;
    }
}

SVGPlugin::~SVGPlugin()
{
    // Someone else may still hold a reference, so release need not end the view host; detaching
    // first takes it off the browser's window in any case.
    m_vistane->detach(false);
    if (isVerboseOutput())
        std::fprintf(stderr, "Destroyed plugin: %08lx\n", reinterpret_cast<unsigned long>(this));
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
}

void SVGPlugin::init(int16_t, char*[], char*[], NPSavedData*)
{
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
    if (isVerboseOutput())
        std::fprintf(stderr, "Window = %08lx [%dx%d]\n", id, m_width, m_height);
    // An engine failure abandons the change; the next window tries again.
    try {
        // A resize within the same window skips the attaching and only passes on the size and
        // redraws.
        if (id != m_window) {
            m_window = id;
            m_vistane->attachTo(window->window, false);
            m_vistane->setupSupportObjects();
        }
        m_vistane->setSize(m_width, m_height);
        m_vistane->blitToScreen(0, 0, m_width, m_height);
    } catch (const SOMErrorInfo_s&) {
    }
}

// stream must not be null; each caller tests that first.
SVGPlugin::StreamRole SVGPlugin::roleOf(const NPStream* stream)
{
    // Only the page's own stream comes without a datum. The datum 1 marks a
    // stream whose request ended or was aborted, and streams of the
    // plug-in's own requests would carry their request record; the plug-in
    // makes no requests yet, so every stream with a datum is dropped.
    return stream->notifyData ? kDroppedStream : kDocumentStream;
}

uint16_t SVGPlugin::streamCreated(NPStream* stream, NPMIMEType, NPBool)
{
    if (isVerboseOutput())
        std::fprintf(stderr, "Stream created - %s\n", urlOf(stream));
    if (stream && roleOf(stream) == kDocumentStream) {
        try {
            m_vistane->setDocumentURL(SOM_STR(urlOf(stream), false, -1));
            m_vistane->documentOpen();
        } catch (const SOMErrorInfo_s&) {
        }
    }
    // Dropped streams get the same answer as the document's; their data is ignored as it arrives.
    return NP_NORMAL;
}

void SVGPlugin::streamDataReady(NPStream* stream, int32_t offset, int32_t length, void* buffer)
{
    if (isVerboseOutput())
        std::fprintf(stderr, "Stream data: off=%d sz=%d - %s\n", offset, length, urlOf(stream));
    // Lengths of 0 or less stop here, before the cast below: -1 would turn into 4294967295 bytes.
    if (!stream || roleOf(stream) != kDocumentStream || !buffer || length <= 0)
        return;
    try {
        m_vistane->documentWriteData(SOMBinary_s{buffer, static_cast<uint32_t>(length)});
    } catch (const SOMErrorInfo_s&) {
    }
}

void SVGPlugin::streamDestroyed(NPStream* stream, NPReason reason)
{
    if (isVerboseOutput())
        std::fprintf(stderr, "Stream destroyed - %s\n", urlOf(stream));
    if (!stream || roleOf(stream) != kDocumentStream)
        return;
    try {
        // True for every reason but NPRES_DONE, so network errors and user breaks both close the
        // document as incomplete.
        m_vistane->documentClose(reason != NPRES_DONE);
        m_vistane->processActionQueue();
    } catch (const SOMErrorInfo_s&) {
    }
}

void SVGPlugin::streamAsFile(NPStream*, const char*)
{
}

bool SVGPlugin::print(NPPrint*)
{
    // Nothing is printed yet: the browser is told so.
    return false;
}

int16_t SVGPlugin::handleEvent(void*)
{
    // 0 tells the browser that the event was not handled.
    return 0;
}

void SVGPlugin::urlNotify(const char*, NPReason, void*)
{
}

bool SVGPlugin::shutdown(NPSavedData**)
{
    return false;
}

NPError SVGPlugin::setValue(NPNVariable, void*)
{
    // The value is ignored, yet the browser is told of no error.
    return NPERR_NO_ERROR;
}
