/*
 * Stores a transfer in a temporary file, then serves as the cache entry for it. The constructor
 * makes the file, and onData appends to it until a status ends the transfer; then the stream is
 * closed and the object is passed to the cache-entry receiver. Closing drops only the stream: the
 * path stays set until the destructor removes the file.
 */
#include "FileURLReceiver.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

#include "CacheEntryReceiver.h"
#include "PlatformPaths.h"
#include "URLConnection.h"
#include "XPClock.h"

namespace {

// The next name's number, process-wide; started from the clock so that
// two processes sharing the directory seldom meet.
uint32_t nextFileNumber()
{
    static bool s_started = false;
    static uint32_t s_counter = 0;
    if (!s_started) {
        s_counter = static_cast<uint32_t>(getMillisecondClock());
        s_started = true;
    }
    // The mask keeps the number to the five hex digits of the name, so 0xFFFFF is followed by
    // 00000.
    return s_counter++ & 0xFFFFF;
}

} // namespace

FileURLReceiver::FileURLReceiver(CacheEntryReceiver* cacheReceiver)
    : m_cacheReceiver(cacheReceiver)
{
    create();
}

bool FileURLReceiver::create()
{
    XPString directory;
    GetTempPath(directory, 0, nullptr);
    if (directory.empty())
        return false;
    for (int tried = 0; tried < kMaxNamesTried; ++tried) {
        char name[32];
        std::snprintf(name, sizeof name, "SVG%05x.tmp", nextFileNumber());
        const XPString path = directory + XPString(name);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Only a taken name is worth another try; other errors, such as a directory that
            // cannot be written, end the search.
            if (errno == EEXIST)
                continue;
            return false;
        }
        m_file = fdopen(fd, "w+b");
        if (!m_file) {
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        // Set only once the stream exists, so the destructor never removes a name this object did
        // not make.
        m_path = path;
        return true;
    }
    return false;
}

FileURLReceiver::~FileURLReceiver()
{
    close();
    if (!m_path.empty())
        std::remove(m_path.c_str());
}

int FileURLReceiver::onData(URLConnection* connection, unsigned char* data, int length)
{
    if (m_done)
        return 0;
    size_t written = 0;
    if (m_file && data && length > 0)
        written = std::fwrite(data, 1, static_cast<size_t>(length), m_file);
    // A null connection counts as aborted, so the entry is still handed over. Bytes that come with
    // the final status were written above, before the close.
    const int status = connection ? connection->getStatus() : URLConnection::kAborted;
    if (status == URLConnection::kFailedToOpen || status == URLConnection::kAborted
        || status == URLConnection::kComplete) {
        close();
        m_done = true;
        // From here the entry is the cache-entry receiver's.
        if (m_cacheReceiver)
            m_cacheReceiver->onData(connection, this);
    }
    // The count is a local, so no member is read after the hand-over.
    return static_cast<int>(written);
}

bool FileURLReceiver::open()
{
    if (m_file) {
        // Read again from the same file, not whatever the name now holds.
        std::fflush(m_file);
        std::rewind(m_file);
    }
    return true;
}

void FileURLReceiver::seek(long offset)
{
    if (m_file)
        std::fseek(m_file, offset, SEEK_SET);
}

long FileURLReceiver::read(void* buffer, long length)
{
    if (!m_file || !buffer || length < 0)
        return -1;
    return static_cast<long>(std::fread(buffer, 1, static_cast<size_t>(length), m_file));
}

void FileURLReceiver::close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}
