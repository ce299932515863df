#include "SVGDocumentFileRequest.h"

#include "CacheEntry.h"
#include "SVGScriptableRenderer.h"
#include "URLConnection.h"

void SVGDocumentFileRequest::start(SVGDocumentFileRequest* request)
{
    SVGScriptableRenderer* view = request->m_view;
    URLConnection* connection = view->getCacheData(view->getDocumentURL(), request, nullptr);
    if (!connection) {
        delete request;
        return;
    }
    const int status = connection->getStatus();
    if (status == URLConnection::kFailedToOpen || status == URLConnection::kAborted
        || status == URLConnection::kComplete) {
        // Answered at once: the file has been used (or the transfer has
        // failed) inside getCacheData.
        connection->release();
        delete request;
        return;
    }
    request->m_connection = connection;
    request->m_ownsItself = true;
    view->addDocumentFileRequest(request);
}

void SVGDocumentFileRequest::onData(URLConnection* connection, CacheEntry* entry)
{
    const int status = connection ? connection->getStatus() : URLConnection::kAborted;
    if (m_view && entry && status == URLConnection::kComplete)
        useFile(m_view, entry->getFileName());
    // Deleting the entry removes its temporary file.
    delete entry;
    if (!m_ownsItself)
        return;
    if (m_view)
        m_view->removeDocumentFileRequest(this);
    m_connection = nullptr;
    if (connection)
        connection->release();
    delete this;
}

void SVGDocumentFileRequest::viewGone()
{
    m_view = nullptr;
    // The abort may end the transfer (and this request) at once.
    if (URLConnection* connection = m_connection)
        connection->abort();
}
