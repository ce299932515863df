// The instance's host services: what the engine asks of the browser (URL
// loads and posts, navigation, the status line and title) and of the
// host around it (properties, preferences, message boxes).
#include <cstdio>
#include <cstring>
#include <vector>

#include "BaseDataSink.h"
#include "BaseVistane.h"
#include "PostBuffer.h"
#include "SVGPlugin.h"
#include "SVGPreferences.h"
#include "URLScheme.h"
#include "XtCloseRequest.h"
#include "XtSVGInit.h"
#include "XtVistane.h"
#include "XtWindowTitle.h"

namespace {

// The text of a string in the platform's encoding, kept for as long as
// this object lives; null for a null string.
class PlatformText {
public:
    // Takes a copy so that the conversion, which is not const, can work on a const argument.
    // Pointers from get() must not outlive this object, so callers keep it in a local variable
    // across the browser call.
    explicit PlatformText(const SOM_STR& text) : m_text(text) {}
    const char* get() { return m_text.getPlatformStr(); }
    // For browser functions that are to receive a C string in every case: a null string becomes an
    // empty one.
    const char* orEmpty()
    {
        const char* text = get();
        return text ? text : "";
    }

private:
    SOM_STR m_text;
};

// Takes a non-const reference, so callers pass a local copy of their argument and use the text
// while that copy lives.
const char* utf8Of(SOM_STR& text)
{
    return text.getUTF8Str();
}

} // namespace

// Host properties.

SOM_STR SVGPlugin::getProperty(const SOM_STR& name)
{
    SOM_STR copy(name);
    const char* text = utf8Of(copy);
    if (!text)
        return SOM_STR();
    if (std::strcmp(text, "FullScreen") == 0)
        return SOM_STR(m_embedded ? "no" : "yes");
    if (std::strcmp(text, "SupportsBinaryPost") == 0) {
        // Only Gecko and Opera answer "no"; a browser the probe did not recognise answers "yes".
        const bool refuses = m_peer.kind == kBrowserGecko || m_peer.kind == kBrowserOpera;
        return SOM_STR(refuses ? "no" : "yes");
    }
    // Asked by a long draw or script, which gives way to a waiting close.
    if (std::strcmp(text, "CloseRequested") == 0)
        return SOM_STR(closeRequestIsWaiting(xtSVGState().display) ? "yes" : "no");
    // Asked by an update's drawing, which a new size makes useless.
    if (std::strcmp(text, "ResizeRequested") == 0)
        return SOM_STR(m_vistane->resizeIsWaiting() ? "yes" : "no");
    // An unknown name gets the same answer as a null one.
    return SOM_STR();
}

SOM_STR SVGPlugin::getPreference(const SOM_STR& section, const SOM_STR& key)
{
    return SVGPreferences::getPreferenceString(section, key);
}

void SVGPlugin::setPreference(const SOM_STR& section, const SOM_STR& key, const SOM_STR& value)
{
    SVGPreferences::setPreferenceString(section, key, value);
}

bool SVGPlugin::autoUpdateIsPermittedOnHostInThisSituation()
{
    return true;
}

// URL loading.

bool SVGPlugin::mayPassToBrowser(const char* url) const
{
    // A null URL is refused for every instance, a script URL only for an embedded one; a full-page
    // instance may pass it.
    return url && !(m_embedded && isJavaScriptURL(url));
}

void SVGPlugin::closeSinkAsFailed(BaseDataSink* sink)
{
    // An engine error stops here so that callers still get to end the record afterwards.
    try {
        sink->close(true);
    } catch (const SOMErrorInfo_s&) {
    }
}

void SVGPlugin::failRequest(URLRequest* record)
{
    // The order matters. Unlisting first means that a lookup made while the sink closes no longer
    // finds this request. Ending comes last because the sink is read from the record, which must
    // not be touched after that.
    m_requests.unlist(record);
    URLRequestList::detachStream(record);
    closeSinkAsFailed(record->sink);
    URLRequestList::end(record);
}

void SVGPlugin::endAllRequests()
{
    // There is no unlist in the loop, unlike in failRequest, because takeAll has already taken the
    // records off the list.
    for (URLRequest* record : m_requests.takeAll()) {
        URLRequestList::detachStream(record);
        closeSinkAsFailed(record->sink);
        URLRequestList::end(record);
    }
}

void SVGPlugin::loadURL(const SOM_STR& url, SOMImported* sink)
{
    loadURLEx(url, 0, sink);
}

void SVGPlugin::loadURLEx(const SOM_STR& url, uint32_t, SOMImported* sink)
{
    // The cast also gives null for a null sink; with no data sink there is nobody to tell, so the
    // call does nothing.
    auto* dataSink = dynamic_cast<BaseDataSink*>(sink);
    if (!dataSink)
        return;
    PlatformText text(url);
    const NPNetscapeFuncs* browser = m_peer.functions;
    if (!mayPassToBrowser(text.get()) || !browser || !browser->geturlnotify) {
        closeSinkAsFailed(dataSink);
        return;
    }
    // The record is listed before the browser is called, because its address is the notification
    // datum by which roleOf and urlNotify find it, possibly before geturlnotify returns. For the
    // same reason a refusal looks the record up again: it may have been ended during the call, and
    // failing it twice would use a dead record.
    URLRequest* record = m_requests.add(dataSink);
    // A refused request is never notified: it ends here.
    if (browser->geturlnotify(m_peer.instance, text.get(), nullptr, record) != NPERR_NO_ERROR
        && m_requests.find(record))
        failRequest(record);
}

void SVGPlugin::postURL(const SOM_STR& url, SOMBinary_s body, const SOM_STR& contentType,
                        const SOM_STR& contentEncoding, SOMImported* sink)
{
    auto* dataSink = dynamic_cast<BaseDataSink*>(sink);
    if (!dataSink)
        return;
    PlatformText target(url);
    SOM_STR type(contentType);
    SOM_STR encoding(contentEncoding);
    const char* typeText = utf8Of(type);
    const char* encodingText = utf8Of(encoding);
    const NPNetscapeFuncs* browser = m_peer.functions;
    std::vector<char> buffer;
    // A line break in the type or encoding would write header lines of
    // the caller's choosing.
    if (!mayPassToBrowser(target.get()) || !browser || !browser->posturlnotify || holdsLineBreak(typeText)
        || holdsLineBreak(encodingText)
        || !makePostBuffer(m_peer.kind == kBrowserOpera, body.data, body.length, typeText, encodingText, buffer)) {
        closeSinkAsFailed(dataSink);
        return;
    }
    URLRequest* record = m_requests.add(dataSink);
    // The bytes move into the record, so they live as long as the request and not just as long as
    // this call.
    record->posted.swap(buffer);
    // The last byte of the buffer is not counted: a buffer of 101 bytes posts 100. The buffer must
    // not be empty here, or the subtraction would wrap round.
    const uint32_t length = static_cast<uint32_t>(record->posted.size() - 1);
    // The false argument says that the buffer holds the data itself and not the name of a file.
    if (browser->posturlnotify(m_peer.instance, target.get(), nullptr, length, record->posted.data(), false, record)
            != NPERR_NO_ERROR
        && m_requests.find(record))
        failRequest(record);
}

void SVGPlugin::abort(SOMImported* sink)
{
    auto* dataSink = dynamic_cast<BaseDataSink*>(sink);
    URLRequest* record = dataSink ? m_requests.findBySink(dataSink) : nullptr;
    // Each step passes null on, so the one test below covers a foreign sink, a sink without a
    // request and a request without a stream.
    NPStream* stream = record ? URLRequestList::detachStream(record) : nullptr;
    if (!stream)
        return;
    // The request is over before the browser is told, because destroystream can call back into
    // streamDestroyed. That call then finds no live record and leaves the sink alone.
    m_requests.unlist(record);
    URLRequestList::end(record);
    const NPNetscapeFuncs* browser = m_peer.functions;
    if (browser && browser->destroystream)
        browser->destroystream(m_peer.instance, stream, NPRES_USER_BREAK);
}

// Navigation.

void SVGPlugin::gotoLocation(const SOM_STR& url, const SOM_STR& target)
{
    PlatformText urlText(url);
    PlatformText targetText(target);
    // Only a URL that is present and refused stops here; a null URL goes on to the pending
    // navigation.
    if (urlText.get() && !mayPassToBrowser(urlText.get()))
        return;
    m_navigation.set(urlText.get(), targetText.get());
    // The browser is called later from the timer, not from inside the engine's call. The datum is
    // cast to Plugin first, because navigationTimerProc casts it back to that same type; with
    // several bases, another pointer type could give a wrong address.
    m_navigation.schedule(m_appContext, &SVGPlugin::navigationTimerProc, static_cast<Plugin*>(this));
}

void SVGPlugin::navigationTimerProc(XtPointer datum, XtIntervalId*)
{
    auto* plugin = static_cast<SVGPlugin*>(static_cast<Plugin*>(datum));
    // An Xt timeout fires once, so m_navigation hears of it before completePendingActions asks it
    // to cancel the timer.
    plugin->m_navigation.timerFired();
    plugin->completePendingActions();
}

void SVGPlugin::completePendingActions()
{
    // This may also be called directly, while the timer is still set; cancelling keeps the timer
    // from firing for a navigation already passed on.
    m_navigation.cancelTimer();
    if (!m_navigation.take())
        return;
    const NPNetscapeFuncs* browser = m_peer.functions;
    // This load uses no notification datum, so no record is made and urlNotify has nothing to end.
    if (browser && browser->geturl)
        browser->geturl(m_peer.instance, m_navigation.url(), m_navigation.target());
}

// Captions.

void SVGPlugin::setStatus(const SOM_STR& text)
{
    PlatformText status(text);
    const NPNetscapeFuncs* browser = m_peer.functions;
    if (browser && browser->status)
        browser->status(m_peer.instance, status.orEmpty());
}

void SVGPlugin::setDefaultStatus(const SOM_STR& text)
{
    // No separate default is kept: the text replaces the current status at once.
    setStatus(text);
}

void SVGPlugin::setTitle(const SOM_STR& text)
{
    // An embedded instance leaves the title to the page around it, and without a window there is
    // no title to set.
    if (m_embedded || !m_window)
        return;
    if (m_peer.kind == kBrowserNetscape4) {
        PlatformText title(text);
        setNavigatorWindowTitle(m_widget, title.orEmpty());
        return;
    }
    if (m_peer.kind == kBrowserGecko && m_peer.majorVersion > 0 && m_peer.minorVersion > 3) {
        // The title is set by a script URL loaded into the instance's own frame. It does not pass
        // through mayPassToBrowser, which would allow it anyway, since embedded instances have
        // already returned.
        PlatformText url(BaseVistane::makeJSAssignmentURL(SOM_STR("document.title"), text));
        const NPNetscapeFuncs* browser = m_peer.functions;
        if (url.get() && browser && browser->geturl)
            browser->geturl(m_peer.instance, url.get(), "_self");
    }
}

void SVGPlugin::setToolTip(const SOM_STR&)
{
}

// Message boxes.

int16_t SVGPlugin::messageBox(int32_t, const SOM_STR&, const SOM_STR& caption, const SOM_STR& message)
{
    PlatformText messageText(message);
    // Without a message nothing is printed. The result is 0 either way, so the engine cannot tell
    // the two cases apart.
    if (!messageText.get())
        return 0;
    PlatformText captionText(caption);
    std::fprintf(stderr, "KelvoVistane %s: %s\n", captionText.get() ? captionText.get() : "message",
                 messageText.get());
    return 0;
}
