// Serving a stand-alone host's requests: data: URLs decoded, files inside
// the folder read, each whole before getData returns.
#include "SVGLocalFileRoot.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

#include "DataProtocolConnection.h"
#include "DataProtocolDecoder.h"
#include "SVGComponentConnection.h"
#include "URLReceiver.h"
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
    LocalFileTransfer(const LocalFileTransfer&) = delete;
    LocalFileTransfer& operator=(const LocalFileTransfer&) = delete;
    ~LocalFileTransfer() { svg_free(m_ownBuffer); }

    void run()
    {
        while (m_connection->getStatus() != URLConnection::kAborted) {
            int length = 0;
            unsigned char* buffer = m_receiver->onDataAvail(m_connection, &length);
            if (length < 0) {
                m_connection->abort();
                return;
            }
            if (length == 0)
                length = SVGLocalFileRoot::kReadBufferSize;
            if (!buffer) {
                buffer = ownBuffer(length);
                if (!buffer)
                    return end(URLConnection::kAborted, nullptr);
                length = std::min(length, m_ownSize);
            }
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

    int m_fd;
    SVGComponentConnection* m_connection;
    URLReceiver* m_receiver;
    unsigned char* m_ownBuffer = nullptr;
    int m_ownSize = 0;
};

} // namespace

URLConnection* SVGLocalFileRoot::fetch(const XPString& url, URLReceiver* receiver,
                                       Refusal* refusal) const
{
    if (refusal)
        *refusal = Refusal::kNone;
    if (DataProtocolDecoder::URLIsDataProtocol(url))
        return DataProtocolDecoder::openDataURL(url, receiver);
    auto* connection = new SVGComponentConnection(url, URLConnection::kRunning);
    const int fd = receiver ? open(url) : -1;
    // A file larger than any resource may be is refused before a byte of
    // it is read: the receiver would only fail once it held the limit.
    struct stat status;
    const bool overLimit = fd >= 0 && fstat(fd, &status) == 0
        && uint64_t(status.st_size) > URLReceiver::kMaxResourceSize;
    if (fd < 0 || overLimit) {
        if (fd >= 0)
            ::close(fd);
        if (refusal)
            *refusal = overLimit ? Refusal::kOverSizeLimit : Refusal::kCannotOpen;
        connection->setStatus(URLConnection::kFailedToOpen);
        return connection;
    }
    LocalFileTransfer(fd, connection, receiver).run();
    ::close(fd);
    return connection;
}
