/*
 * Answers a drawing's questions about its host and receives the document being loaded. Answers
 * come from the borrowed render engine, with a fallback when there is none. For a file, getData
 * has the file root ask the receiver for a buffer through onDataAvail and then pass each block to
 * onData; when the receiver is this object, the blocks go on to the engine's current document.
 * Problem reports gather in a fixed array until clearAnomalies empties it.
 */
#include "SVGComponent.h"

#include <new>

#include "SVGDocument.h"
#include "SVGComponentEngine.h"
#include "URLConnection.h"
#include "XPMemory.h"


SVGComponent::SVGComponent(SVGComponentEngine* renderEngine, void* fontContext,
                           const XPString& fileRoot)
    : m_renderEngine(renderEngine)
    , m_readBuffer(static_cast<unsigned char*>(svg_malloc(kReadBufferSize)))
    , m_fontContext(fontContext)
    , m_fileRoot(fileRoot)
{
    // A throw here skips the destructor, but the pointer is null, so there is nothing to free.
    if (!m_readBuffer)
        throw std::bad_alloc();
}

SVGComponent::~SVGComponent()
{
    svg_free(m_readBuffer);
}

const SVGColor* SVGComponent::getBackground()
{
    return m_renderEngine ? m_renderEngine->getBackgroundColor() : nullptr;
}

XPString SVGComponent::getDefaultFontFamily() const
{
    return m_renderEngine ? m_renderEngine->getDefaultFontFamily()
                          : SVGContextAdapter::getDefaultFontFamily();
}

float SVGComponent::getViewportScale() const
{
    return m_renderEngine ? m_renderEngine->getScale() : SVGContextAdapter::getViewportScale();
}

float SVGComponent::getResolution() const
{
    return m_renderEngine ? m_renderEngine->getResolution() : SVGContextAdapter::getResolution();
}

SVGRectangle SVGComponent::getViewRect()
{
    if (!m_renderEngine)
        return SVGContextAdapter::getViewRect();
    return SVGRectangle{0, 0, m_renderEngine->getWidth(), m_renderEngine->getHeight()};
}

bool SVGComponent::isFullScreen() const
{
    return m_renderEngine && !m_renderEngine->isWindowed();
}

SVGDocument* SVGComponent::getDocument()
{
    return m_renderEngine ? m_renderEngine->getDocument() : nullptr;
}

void SVGComponent::reportAnomaly(SVGAnomalyType type, long code, long line, long column,
                                 const XPString& text)
{
    if (type == 0 || m_anomalyCount >= kMaxAnomalies)
        return;
    Anomaly& record = m_anomalies[m_anomalyCount++];
    // The 256th report lands here and is itself replaced: indexes 0 to 254 keep real reports, and
    // index 255 holds the overflow record.
    if (m_anomalyCount == kMaxAnomalies) {
        // The last place says that reports were lost.
        record.type = kAnomalyOverflow;
        record.values[0] = 0;
        record.values[1] = kMaxAnomalies;
        record.values[2] = 0;
        record.text = XPString();
        return;
    }
    record.type = type;
    record.values[0] = code;
    record.values[1] = line;
    record.values[2] = column;
    record.text = text;
}

void SVGComponent::getNthAnomaly(int index, SVGAnomalyType* type, long* code, long* line,
                                 long* column, XPString* text) const
{
    if (index < 0 || index >= m_anomalyCount) {
        if (type)
            *type = 0;
        return;
    }
    const Anomaly& record = m_anomalies[index];
    if (type)
        *type = record.type;
    if (code)
        *code = record.values[0];
    if (line)
        *line = record.values[1];
    if (column)
        *column = record.values[2];
    if (text)
        *text = record.text;
}

void SVGComponent::clearAnomalies()
{
    // Resetting the used records drops their texts; those past the count still hold their
    // defaults.
    for (int i = 0; i < m_anomalyCount; ++i)
        m_anomalies[i] = Anomaly();
    m_anomalyCount = 0;
}

URLConnection* SVGComponent::getData(const XPString& url, URLReceiver* receiver)
{
    return m_fileRoot.fetch(url, receiver);
}

unsigned char* SVGComponent::onDataAvail(URLConnection*, int* length)
{
    if (length)
        *length = m_readBufferSize;
    // The same buffer is offered each time, so a block must be consumed before the next read
    // overwrites it.
    return m_readBuffer;
}

int SVGComponent::onData(URLConnection* connection, unsigned char* data, int length)
{
    SVGDocument* document = getDocument();
    // A file ends with an extra call of length 0 and status kComplete, which is how the parser
    // learns that no more input follows.
    const bool last = connection && connection->getStatus() == URLConnection::kComplete;
    const char* bytes = data ? reinterpret_cast<const char*>(data) : "";
    if (!data || length < 0)
        length = 0;
    if (document && document->parse(bytes, length, last))
        return length;
    if (document)
        document->abortParse();
    if (connection)
        connection->abort();
    // A negative count stops the sender; a missing document ends here just like a failed parse.
    return -1;
}
