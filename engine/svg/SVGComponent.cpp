/*
 * Connects an SVG document to its host. Questions about colour, font, scale and view go to the
 * render engine while there is one, and otherwise get the adapter's defaults, false or null.
 * getData loads a URL before it returns: data URLs go to their decoder, and files are pushed
 * through LocalFileTransfer, which asks the receiver for a buffer, reads into it and hands the
 * bytes over. The component can be such a receiver itself, feeding its document's parser through
 * onDataAvail and onData. Anomalies reported meanwhile collect in a bounded list until they are
 * cleared.
 */
#include "SVGComponent.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "DataProtocolConnection.h"
#include "DataProtocolDecoder.h"
#include "SVGComponentConnection.h"
#include "SVGDocument.h"
#include "SVGRenderEngine.h"
#include "URLConnection.h"
#include "XPMemory.h"

namespace {

// Reads the open file into the receiver until it ends, fails or is
// aborted. The receiver may offer its own buffer each time; otherwise one
// buffer is made for the whole file.
class LocalFileTransfer {
public:
    LocalFileTransfer(int fd, SVGComponentConnection* connection, URLReceiver* receiver)
        : m_fd(fd)
        , m_connection(connection)
        , m_receiver(receiver)
    {
    }
    // A copy would free the same buffer a second time.
    LocalFileTransfer(const LocalFileTransfer&) = delete;
    LocalFileTransfer& operator=(const LocalFileTransfer&) = delete;
    ~LocalFileTransfer() { svg_free(m_ownBuffer); }

    void run()
    {
        // The status is looked at before each round because the receiver holds the connection and
        // may abort it during any call.
        while (m_connection->getStatus() != URLConnection::kAborted) {
            int length = 0;
            unsigned char* buffer = m_receiver->onDataAvail(m_connection, &length);
            // A negative length is the receiver's request to stop. It ends the transfer without
            // the closing onData call that end makes.
            if (length < 0) {
                m_connection->abort();
                return;
            }
            // Zero means that the receiver has no preferred size.
            if (length == 0)
                length = SVGComponent::kReadBufferSize;
            if (!buffer) {
                buffer = ownBuffer(length);
                if (!buffer)
                    return end(URLConnection::kAborted, nullptr);
                // The own buffer keeps the size of the first request. If that was 4096 and the
                // receiver now asks for 8192, only 4096 bytes may be read.
                length = std::min(length, m_ownSize);
            }
            // A read interrupted by a signal before it got any bytes is repeated; other errors end
            // the transfer as aborted.
            ssize_t got;
            do
                got = ::read(m_fd, buffer, static_cast<size_t>(length));
            while (got < 0 && errno == EINTR);
            if (got < 0)
                return end(URLConnection::kAborted, buffer);
            if (got == 0)
                return end(URLConnection::kComplete, buffer);
            if (!deliver(buffer, static_cast<int>(got)))
                return;
        }
    }

private:
    // Makes the buffer on the first call and returns the same one later, whatever length is asked
    // for, so callers must limit themselves to m_ownSize. Null when memory runs out.
    unsigned char* ownBuffer(int length)
    {
        if (!m_ownBuffer) {
            m_ownBuffer = static_cast<unsigned char*>(svg_malloc(static_cast<size_t>(length)));
            m_ownSize = m_ownBuffer ? length : 0;
        }
        return m_ownBuffer;
    }

    // Hands the bytes over until all are taken; false when the transfer
    // stopped.
    bool deliver(unsigned char* bytes, int count)
    {
        int offset = 0;
        while (offset < count) {
            // The receiver may take a part only: of 1000 bytes it takes 400, and the next round
            // offers the remaining 600 from offset 400.
            const int taken = m_receiver->onData(m_connection, bytes + offset, count - offset);
            if (taken < 0) {
                m_connection->abort();
                return false;
            }
            if (m_connection->getStatus() == URLConnection::kAborted)
                return false;
            // A receiver that takes nothing would be offered the same
            // bytes for ever: the transfer fails instead.
            if (taken == 0) {
                end(URLConnection::kAborted, bytes);
                return false;
            }
            // A receiver claiming more than it was offered counts as having taken the rest, so the
            // offset never passes the count.
            offset += std::min(taken, count - offset);
        }
        return true;
    }

    // The final call: the receiver reads the end from the status.
    void end(int status, unsigned char* buffer)
    {
        m_connection->setStatus(status);
        m_receiver->onData(m_connection, buffer, 0);
    }

    // Borrowed: getData opens the descriptor and closes it after run returns.
    int m_fd;
    SVGComponentConnection* m_connection;
    URLReceiver* m_receiver;
    // Stays null as long as the receiver supplies its own buffers.
    unsigned char* m_ownBuffer = nullptr;
    int m_ownSize = 0;
};

} // namespace

SVGComponent::SVGComponent(SVGRenderEngine* renderEngine, void* fontContext,
                           const XPString& fileRoot)
    : m_renderEngine(renderEngine)
    , m_readBuffer(static_cast<unsigned char*>(svg_malloc(kReadBufferSize)))
    , m_fontContext(fontContext)
    , m_fileRoot(fileRoot)
{
    // Throwing here spares onDataAvail a check for a missing buffer.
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

// Keeps reports in order of arrival. The last place is reserved for the overflow record, so with a
// limit of 10, nine reports are kept, the tenth is replaced by that record and later ones are
// dropped until clearAnomalies. Type 0 is refused because getNthAnomaly uses it to say that there
// is no such record.
void SVGComponent::reportAnomaly(SVGAnomalyType type, long code, long line, long column,
                                 const XPString& text)
{
    if (type == 0 || m_anomalyCount >= kMaxAnomalies)
        return;
    Anomaly& record = m_anomalies[m_anomalyCount++];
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
    // For an index outside the list only the type is written; the other results keep what the
    // caller had in them, so the type must be checked first.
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
    for (int i = 0; i < m_anomalyCount; ++i)
        m_anomalies[i] = Anomaly();
    m_anomalyCount = 0;
}

// The caller gets a connection even when the file can't be opened and must read the outcome from
// its status. Without a receiver nothing is opened and the status is kFailedToOpen.
URLConnection* SVGComponent::getData(const XPString& url, URLReceiver* receiver)
{
    if (DataProtocolDecoder::URLIsDataProtocol(url))
        return DataProtocolDecoder::openDataURL(url, receiver);
    auto* connection = new SVGComponentConnection(url, URLConnection::kRunning);
    const int fd = receiver ? m_fileRoot.open(url) : -1;
    if (fd < 0) {
        connection->setStatus(URLConnection::kFailedToOpen);
        return connection;
    }
    // The whole transfer happens here, so the receiver has had all its calls before the caller
    // sees the connection.
    LocalFileTransfer(fd, connection, receiver).run();
    ::close(fd);
    return connection;
}

unsigned char* SVGComponent::onDataAvail(URLConnection*, int* length)
{
    if (length)
        *length = m_readBufferSize;
    return m_readBuffer;
}

int SVGComponent::onData(URLConnection* connection, unsigned char* data, int length)
{
    SVGDocument* document = getDocument();
    // The transfer sets kComplete before its closing call with length 0, and that is how the
    // parser learns that no more input follows.
    const bool last = connection && connection->getStatus() == URLConnection::kComplete;
    // The parser is given a valid pointer even for a call without data, which then counts as zero
    // bytes.
    const char* bytes = data ? reinterpret_cast<const char*>(data) : "";
    if (!data || length < 0)
        length = 0;
    if (document && document->parse(bytes, length, last))
        return length;
    if (document)
        document->abortParse();
    if (connection)
        connection->abort();
    // Reached when parsing fails or there is no document. The negative result makes
    // LocalFileTransfer stop.
    return -1;
}
