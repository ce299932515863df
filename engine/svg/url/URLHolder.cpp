#include "URLHolder.h"

#include "SVGContext.h"
#include "SVGURLManager.h"
#include "URLConnection.h"
#include "XPUString.h"

namespace {

// The status-line priority of problems with referenced files.
const unsigned long kFailedURLPriority = 10;

} // namespace

URLHolder::URLHolder(const XPString& url, SVGContext* context, SVGURLManager* manager)
    : m_url(url)
    , m_context(context)
    , m_manager(manager)
{
    if (!context)
        return;
    m_documentURL = context->getURL();
    URLConnection* connection = context->getData(url, this);
    if (m_state != kRequested) {
        // The transfer ended inside getData: nothing more will come.
        URLConnection::endAndForget(connection);
    } else if (!connection || URLConnection::isFailure(connection->getStatus())) {
        // A connection that comes back failed (a stand-alone host's file
        // it may not open) never calls the receiver: waiting on it would
        // hold the document for good.
        URLConnection::endAndForget(connection);
        failed();
    } else {
        m_connection = connection;
    }
}

URLHolder::~URLHolder()
{
    URLConnection::endAndForget(m_connection);
}

int URLHolder::onData(URLConnection* connection, unsigned char* data, int length)
{
    // Once settled a holder stays as it is.
    if (m_state != kRequested || !connection)
        return length;
    const int status = connection->getStatus();
    if (data && length > 0) {
        if (static_cast<uint32_t>(length) > kMaxResourceSize - m_data.length()) {
            failed();
            return length;
        }
        m_data.append(reinterpret_cast<const char*>(data), static_cast<uint32_t>(length));
    }
    if (URLConnection::isFailure(status))
        failed();
    else if (status == URLConnection::kComplete)
        arrived();
    return length;
}

void URLHolder::arrived()
{
    m_state = kAvailable;
    Notify(true);
    // Last: the document may have the host reload it, which may drop
    // holders.
    if (m_manager)
        m_manager->notifyDocument(this);
}

void URLHolder::failed()
{
    m_state = kFailed;
    m_data = XPString();
    Notify(false);
    URLConnection::endAndForget(m_connection);
    // Only the document the URL was asked for hears of it.
    if (m_context && m_documentURL == m_context->getURL()) {
        const XPUString text(m_url.c_str(), static_cast<long>(m_url.length()));
        m_context->setDefaultStatus(text.unicode_str(), kFailedURLPriority);
    }
    // A failed URL ends the document's wait as an arrival would.
    if (m_manager)
        m_manager->notifyDocument(this);
}
