// The document's way in: the host opens a document, feeds it bytes and
// closes it; once it and everything it needs are in, it is started.
#include "SVGScriptableRenderer.h"

#include "SVGDrawDocument.h"
#include "SVGDrawSVGElement.h"
#include "SVGWindowObject.h"
#include "SVGZygPort.h"
#include "URLConnection.h"

namespace {

// Brackets a piece of work as one series of changes.
class ChangeSeries {
public:
    explicit ChangeSeries(SVGContext* context) : m_context(context) { m_context->startSeriesOfChanges(true); }
    ~ChangeSeries() { m_context->endSeriesOfChanges(); }
    ChangeSeries(const ChangeSeries&) = delete;
    ChangeSeries& operator=(const ChangeSeries&) = delete;

private:
    SVGContext* m_context;
};

// Retries of a start while the document still waits for resources or the
// script-engine loader is busy.
const int kResourcesPendingRetry = 200;
const int kLoaderBusyRetry = 100;

} // namespace

SVGDocument* SVGScriptableRenderer::getDocument()
{
    if (m_document)
        return m_document;
    // Asked for before the host opened one: an empty, complete document,
    // started like any other.
    m_document = SVGImplementation::createDrawDocument(this);
    m_document->abortParse();
    schedule(new ReportDocumentLoadedAction(0));
    m_changedAreas.entireVisibleAreaChanged();
    m_document->setHasFocus(m_hasFocus);
    m_document->setHost(this);
    return m_document;
}

void SVGScriptableRenderer::documentOpen()
{
    ChangeSeries series(this);
    SVGImplementation::destroyDrawDocument(m_document);
    m_document = SVGImplementation::createDrawDocument(this);
    m_document->createParser();
    m_document->setHost(this);
    m_document->setHasFocus(m_hasFocus);
    m_changedAreas.entireVisibleAreaChanged();
}

void SVGScriptableRenderer::documentWriteData(const void* bytes, size_t length)
{
    // Nothing goes to a document whose parse is over (closed or aborted).
    if (!bytes || !m_document || m_document->isParseCompleted())
        return;
    ChangeSeries series(this);
    // The parser takes at most INT_MAX bytes a call.
    const char* at = static_cast<const char*>(bytes);
    while (length > 0) {
        const size_t piece = length > 0x40000000u ? 0x40000000u : length;
        if (!m_document->parse(at, static_cast<int>(piece), false))
            return;
        at += piece;
        length -= piece;
    }
}

void SVGScriptableRenderer::documentWriteString(const XPString& text)
{
    if (text.empty() || !m_document || m_document->isParseCompleted())
        return;
    m_document->parse(text.c_str(), static_cast<int>(text.length()), false);
}

void SVGScriptableRenderer::documentClose(bool abort)
{
    // A second close would start the document a second time.
    if (!m_document || m_document->isParseCompleted())
        return;
    if (abort) {
        m_document->abortParse();
        return;
    }
    bool parsed;
    {
        ChangeSeries series(this);
        parsed = m_document->parse(nullptr, 0, true);
    }
    // A document whose parse failed is never started.
    if (parsed)
        schedule(new ReportDocumentLoadedAction(0));
}

void SVGScriptableRenderer::reportDocumentLoaded()
{
    if (m_document && m_document->areRequiredExternalResourcesPending()) {
        schedule(new ReportDocumentLoadedAction(kResourcesPendingRetry));
        return;
    }
    if (!m_scriptEngineLoader) {
        startDocument();
        return;
    }
    // True: the loader is still busy. False: it took the start over and
    // calls startDocument itself.
    if (m_scriptEngineLoader->documentLoaded())
        schedule(new ReportDocumentLoadedAction(kLoaderBusyRetry));
}

void SVGScriptableRenderer::startDocument()
{
    // The document's scripts may make the host release this object.
    SOMAddRef(this);
    struct Release {
        SVGScriptableRenderer* view;
        ~Release() { SOMRelease(view); }
    } release{this};
    if (m_document)
        m_document->onAfterParse(true);
    scheduleUpdate(0);
}

float SVGScriptableRenderer::naturalSize(bool horizontal) const
{
    const auto* svg =
        m_document ? dynamic_cast<const SVGDrawSVGElement*>(m_document->getSVGDocumentElement()) : nullptr;
    if (!svg)
        return 0;
    const SVGLength length = horizontal ? svg->getWidth() : svg->getHeight();
    if (length.unit == kSVGLengthPercentage) {
        const SVGRectangle& viewBox = svg->getViewBox();
        return horizontal ? viewBox.width : viewBox.height;
    }
    return svg->convertSVGLength(nullptr, length,
                                 horizontal ? SVGPort::kLengthHorizontal : SVGPort::kLengthVertical);
}

// Reload.

void SVGScriptableRenderer::reload()
{
    m_reloadPending = true;
    updateTimer();
}

void SVGScriptableRenderer::doReload()
{
    URLConnection::endAndForget(m_reloadConnection);
    m_reloadParseFailed = false;
    // The host's script objects belong to the document that goes.
    if (m_hostActionSupport)
        m_hostActionSupport->performAction(XPString("killScriptObjects"), XPString(""));
    cancelAll();
    unloadScriptEngines();
    // The old document's status texts and script state go with its
    // window; the new document's scripts get a fresh one.
    delete m_window;
    m_window = nullptr;
    documentOpen();
    URLConnection* connection = getData(m_documentURL, this);
    // A transfer that is already over (a data: URL delivers everything at
    // once) has closed the document through onData.
    if (connection && (URLConnection::isFailure(connection->getStatus())
                       || connection->getStatus() == URLConnection::kComplete)) {
        connection->release();
        return;
    }
    m_reloadConnection = connection;
}

// The reload's transfer.

unsigned char* SVGScriptableRenderer::onDataAvail(URLConnection*, int* length)
{
    if (length)
        *length = 0;
    return nullptr;
}

int SVGScriptableRenderer::onData(URLConnection* connection, unsigned char* data, int length)
{
    const int status = connection ? connection->getStatus() : URLConnection::kAborted;
    if (status == URLConnection::kFailedToOpen || status == URLConnection::kAborted) {
        if (status == URLConnection::kFailedToOpen && m_reloadConnection)
            m_reloadConnection->abort();
        m_reloadParseFailed = false;
        documentClose(true);
        return length;
    }
    if (data && length > 0 && m_document && !m_reloadParseFailed) {
        bool parsed;
        {
            ChangeSeries series(this);
            parsed = m_document->parse(reinterpret_cast<const char*>(data), length, false);
        }
        if (!parsed) {
            // Whatever else arrives would only be thrown away.
            m_reloadParseFailed = true;
            connection->abort();
        }
    }
    if (status == URLConnection::kComplete) {
        // Taken off first: the release may end the connection that is
        // calling here.
        URLConnection* ended = m_reloadConnection;
        m_reloadConnection = nullptr;
        if (ended)
            ended->release();
        const bool failed = m_reloadParseFailed;
        m_reloadParseFailed = false;
        documentClose(failed);
    }
    return length;
}

void SVGScriptableRenderer::reportHeaderField(const XPString& name, const XPString& value)
{
    // The transfer may have been redirected: later relative URLs resolve
    // against where the document really came from.
    if (name == XPString("URL"))
        m_documentURL = value;
}
