#include "AsyncPostStatusImpl.h"

#include "SOMCallThunks.h"
#include "SVGContext.h"
#include "SVGScriptableRenderer.h"
#include "URLConnection.h"
#include "URLContentReceiver.h"

namespace {

// The rows of AsyncStatus and AsyncURLStatus: what a callback reads.
const SOMMethodBinding_s g_bindings[] = {
    SOMBind<&AsyncPostStatusImpl::getSuccess>(328),
    SOMBind<&AsyncPostStatusImpl::getContentType>(329),
    SOMBind<&AsyncPostStatusImpl::getContent>(330),
};

} // namespace

size_t AsyncPostStatusImpl::installBindings()
{
    return SOMRegisterMethodBindings(g_bindings, sizeof g_bindings / sizeof g_bindings[0]);
}

AsyncPostStatusImpl::AsyncPostStatusImpl(AsyncStatusCallback* callback, SVGScriptableRenderer* view)
    : SVGActionItem(0), m_callback(callback), m_view(view), m_contentType(""), m_content("")
{
    if (m_callback)
        SOMAddRef(m_callback);
    if (m_view)
        m_view->addAsyncPostStatusImpl(this);
}

AsyncPostStatusImpl::~AsyncPostStatusImpl()
{
    retirePeers();
    if (m_view)
        m_view->removeAsyncPostStatusImpl(this);
    endTransfer();
    if (AsyncStatusCallback* callback = m_callback) {
        m_callback = nullptr;
        SOMRelease(callback);
    }
}

void AsyncPostStatusImpl::endTransfer()
{
    // Whatever the receiver still reports while the transfer is torn down
    // is not the outcome any more.
    m_ending = true;
    URLConnection* connection = m_connection;
    m_connection = nullptr;
    if (connection) {
        connection->abort();
        // The abort may have ended the body; otherwise the connection lets
        // the receiver go, and the receiver, told nothing more, goes too.
        connection->release();
    }
    if (URLContentReceiver* receiver = m_receiver) {
        m_receiver = nullptr;
        receiver->abandon();
    }
}

void AsyncPostStatusImpl::cleanup()
{
    if (!hasPeers() && m_complete && !isScheduled())
        delete this;
}

void AsyncPostStatusImpl::waitFor(URLContentReceiver* receiver, URLConnection* connection)
{
    m_receiver = receiver;
    m_connection = connection;
}

void AsyncPostStatusImpl::transferComplete(const XPString& content, const XPString& contentType,
                                           const XPString& url, bool success)
{
    // The receiver ends with this call.
    m_receiver = nullptr;
    if (m_ending || m_complete)
        return;
    if (URLConnection* connection = m_connection) {
        m_connection = nullptr;
        connection->release();
    }
    // A transfer that was redirected out of the document's domain, or
    // that names no final URL, tells the script nothing of what it found.
    const XPString documentDomain = m_view ? m_view->getDomain() : XPString();
    const XPString urlDomain = SVGContext::getDomainOfAbsoluteURL(url);
    if (documentDomain.empty() || urlDomain.empty() || documentDomain != urlDomain)
        complete(XPString("Error: Invalid domain"), XPString(""), false);
    else
        complete(content, contentType, success);
}

void AsyncPostStatusImpl::reportError(const XPString& text)
{
    if (!m_complete)
        complete(text, XPString(""), false);
}

void AsyncPostStatusImpl::complete(const XPString& content, const XPString& contentType, bool success)
{
    m_complete = true;
    m_content = content.isNull() ? XPString("") : content;
    m_contentType = contentType.isNull() ? XPString("") : contentType;
    m_success = success;
    // Run from the queue even without a callback: that is where a status
    // nobody holds ends.
    setScheduledTime(0);
    if (m_view)
        m_view->schedule(this);
}

uint64_t AsyncPostStatusImpl::doIt(SVGScriptableRenderer*)
{
    m_scheduled = false;
    // Held through the call: the host may let go of the status inside it.
    SOMAddRef(this);
    if (AsyncStatusCallback* callback = m_callback) {
        m_callback = nullptr;
        try {
            callback->operationComplete(this);
        } catch (...) {
            SOMRelease(callback);
            SOMRelease(this);
            throw;
        }
        SOMRelease(callback);
    }
    SOMRelease(this);
    return kDone;
}

void AsyncPostStatusImpl::cancel(SVGScriptableRenderer*)
{
    m_scheduled = false;
    delete this;
}
