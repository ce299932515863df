// The view object as its document's URL retriever: resources, downloads
// into temporary files, scripts' gets and posts, and navigation.
#include "SVGScriptableRenderer.h"

#include <cstring>

#include "AsyncPostStatusImpl.h"
#include "DataProtocolConnection.h"
#include "DataProtocolDecoder.h"
#include "FileURLReceiver.h"
#include "PostBodyCompression.h"
#include "SOMURLConnection.h"
#include "SVGURLResolution.h"
#include "SynchronousURLConnection.h"
#include "URLContentReceiver.h"
#include "VistaneException.h"

namespace {

// The connection of a URL refused before any transfer: the receiver has
// already heard that it failed to open.
class RefusedURLConnection : public SynchronousURLConnection {
public:
    explicit RefusedURLConnection(const XPString& url) : SynchronousURLConnection(url, kFailedToOpen) {}

private:
    ~RefusedURLConnection() override = default;
};

bool holdsLineBreak(const XPString& text)
{
    return std::memchr(text.c_str(), '\r', text.length()) || std::memchr(text.c_str(), '\n', text.length());
}

// Holds the view across a call into the host, which may let go of it.
class ViewHold {
public:
    explicit ViewHold(SVGScriptableRenderer* view) : m_view(view) { SOMAddRef(m_view); }
    ViewHold(const ViewHold&) = delete;
    ViewHold& operator=(const ViewHold&) = delete;
    ~ViewHold() { SOMRelease(m_view); }

private:
    SVGScriptableRenderer* m_view;
};

} // namespace

URLConnection* SVGScriptableRenderer::getData(const XPString& url, URLReceiver* receiver)
{
    if (!receiver)
        return nullptr;
    if (DataProtocolDecoder::URLIsDataProtocol(url))
        return DataProtocolDecoder::openDataURL(url, receiver);
    // A resource is never script to run.
    if (isJavaScriptURL(url)) {
        auto* refused = new RefusedURLConnection(url);
        receiver->onData(refused, nullptr, 0);
        return refused;
    }
    if (!m_urlLoader || m_urlLoadingDisabled)
        return DataProtocolDecoder::openDataURL(XPString("data:"), receiver);

    // The view's own reload asks for its document URL as it is.
    const XPString absolute = receiver == this ? url : getAbsoluteURL(url);
    URLLoader* loader = m_urlLoader;
    auto* connection = new SOMURLConnection(absolute, receiver, loader);
    ViewHold hold(this);
    try {
        loader->loadURL(absolute, connection);
    } catch (...) {
        // The host took nothing on: the receiver hears of nothing.
        connection->abandon();
        return nullptr;
    }
    return connection;
}

URLConnection* SVGScriptableRenderer::getCacheData(const XPString& url, CacheEntryReceiver* cacheReceiver,
                                                   URLReceiver*)
{
    auto* file = new FileURLReceiver(cacheReceiver);
    if (!file->isValid()) {
        delete file;
        return nullptr;
    }
    URLConnection* connection = getData(url, file);
    if (!connection)
        delete file;
    return connection;
}

XPString SVGScriptableRenderer::getAbsoluteURL(const XPString& url) const
{
    return resolveURLAgainst(m_documentURL, getDomain(), url);
}

XPString SVGScriptableRenderer::getURLDomain(const XPString& url) const
{
    return getDomainOfAbsoluteURL(url);
}

void SVGScriptableRenderer::getOrPostURL(bool get, const XPString& url, const void* data, uint32_t length,
                                         const XPString& contentType, const XPString& contentEncoding,
                                         AsyncStatusCallback* callback)
{
    auto* status = new AsyncPostStatusImpl(callback, this);
    const XPString domain = getDomain();
    const XPString absolute = getAbsoluteURL(url);
    if (domain.empty() || domain != getURLDomain(absolute)) {
        status->reportError(XPString("Error: Invalid domain"));
        throw VistaneException(VistaneException::SECURITY_VIOLATION_ERR);
    }
    if (!m_urlLoader) {
        status->reportError(XPString("Error: Not implemented"));
        return;
    }
    // A line break would let the script write header lines of its own
    // into the request.
    if (!get && (holdsLineBreak(contentType) || holdsLineBreak(contentEncoding))) {
        status->reportError(XPString(""));
        return;
    }

    auto* receiver = new URLContentReceiver(status);
    URLLoader* loader = m_urlLoader;
    auto* connection = new SOMURLConnection(absolute, receiver, loader);
    // The status ends the transfer when it goes first; it lets go of the
    // connection when the body has arrived, even inside the host's call.
    status->waitFor(receiver, connection);
    ViewHold hold(this);
    if (get) {
        loader->loadURL(absolute, connection);
        return;
    }
    XPString encoding = contentEncoding.isNull() ? XPString("") : contentEncoding;
    if (m_hostProperties) {
        const XPString binaryPost = m_hostProperties->getProperty(XPString("SupportsBinaryPost"));
        if (!binaryPost.isNull() && std::strcmp(binaryPost.c_str(), "no") == 0)
            encoding = XPString("");
    }
    const PostBodyCompression body(data, length, encoding);
    loader->postURL(absolute, SOMBinary_s{body.data(), body.length()}, contentType, encoding, connection);
}

void SVGScriptableRenderer::gotoLocation(const XPString& url, const XPString& target)
{
    const bool sameWindow = target.empty() || std::strcmp(target.c_str(), "_self") == 0;
    if (isJavaScriptURL(url)) {
        // Script runs only where the page is the document itself: an
        // embedded view would run it in the page around it.
        if (!sameWindow || !m_fullScreen)
            return;
    } else if (sameWindow) {
        const XPString::size_type hash = url.find('#');
        if (hash != XPString::npos && hash + 1 < url.length()) {
            const XPString::size_type baseHash = m_documentURL.find('#');
            const XPString base = baseHash == XPString::npos ? m_documentURL : m_documentURL.substr(0, baseHash);
            const XPString prefix = url.substr(0, hash);
            if (prefix.empty() || getAbsoluteURL(prefix) == base) {
                m_documentURL = base + XPString("#") + url.substr(hash + 1);
                invalidateAll();
                return;
            }
        }
    }
    if (!m_navigationSupport)
        return;
    ViewHold hold(this);
    m_navigationSupport->gotoLocation(getAbsoluteURL(url), target);
}
