#include "URLTextDownload.h"

#include "SVGContext.h"
#include "SVGDocument.h"
#include "URLConnection.h"
#include "URLContentReceiver.h"

URLTextDownload::~URLTextDownload()
{
    cancel();
}

void URLTextDownload::start(SVGDocument& document, const XPString& url,
                            StringContentRecipient* recipient)
{
    cancel();
    SVGContext* context = document.getSVGContext();
    if (!context)
        return;
    m_recipient = recipient;
    if (document.resourcePending())
        m_waitingDocument = &document;
    auto* receiver = new URLContentReceiver(this);
    m_receiver = receiver;
    URLConnection* connection = context->getData(url, receiver);
    if (!m_receiver) {
        // The transfer ended inside getData: the connection has no more
        // to give.
        URLConnection::endAndForget(connection);
        return;
    }
    const int status = connection ? connection->getStatus() : URLConnection::kFailedToOpen;
    if (URLConnection::isFailure(status) || status == URLConnection::kComplete) {
        // Nothing more will reach the receiver: waiting for it would never
        // end.
        URLConnection::endAndForget(connection);
        receiver->abandon();
        return;
    }
    m_connection = connection;
}

void URLTextDownload::cancel()
{
    m_recipient = nullptr;
    // Forgotten first: an abort that ends the transfer at once reaches
    // transferComplete, which must not end the connection a second time.
    URLConnection* connection = m_connection;
    m_connection = nullptr;
    if (connection) {
        connection->abort();
        connection->release();
    }
    if (URLContentReceiver* receiver = m_receiver) {
        m_receiver = nullptr;
        receiver->abandon();
    }
    stopWaiting(m_waitingDocument);
}

void URLTextDownload::transferComplete(const XPString& text, const XPString& contentType,
                                       const XPString& url, bool ok)
{
    m_receiver = nullptr;
    URLConnection::endAndForget(m_connection);
    // The recipient may start another transfer or let this one go: what
    // follows reads nothing of this object.
    StringContentRecipient* recipient = m_recipient;
    SVGDocument* waitingDocument = m_waitingDocument;
    m_recipient = nullptr;
    m_waitingDocument = nullptr;
    if (recipient)
        recipient->transferComplete(text, contentType, url, ok);
    stopWaiting(waitingDocument);
}

void URLTextDownload::stopWaiting(SVGDocument*& document)
{
    SVGDocument* waiting = document;
    document = nullptr;
    if (waiting && !waiting->isBeingDestructed())
        waiting->resourceArrived();
}
