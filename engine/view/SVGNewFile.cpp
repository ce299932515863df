/*
 * Tries one candidate name after another until an exclusive create succeeds, then holds the open
 * stream. A non-null stream means the file is still uncommitted: the destructor closes and removes
 * it, while committing clears the stream and leaves the file in place.
 */
#include "SVGNewFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::string SVGNewFile::numberedName(const std::string& path, unsigned number)
{
    if (number == 0)
        return path;
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // The dot must lie inside the last component: "a.b/saved" with 1 gives "a.b/saved-1", and
    // ".svg" gives ".svg-1".
    size_t dot = path.rfind('.');
    // A name that only begins with a dot has no extension.
    if (dot == std::string::npos || dot <= start)
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

SVGNewFile::SVGNewFile(const char* path)
{
    if (!path || !*path)
        return;
    for (unsigned number = 0; number <= kMaxNumber; ++number) {
        const std::string name = numberedName(path, number);
        // The permissions a plain new file gets; O_EXCL refuses any name
        // that is there, a link included.
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            // Only a taken name is worth another number; other errors end the search with a null
            // stream.
            if (errno == EEXIST)
                continue;
            return;
        }
        m_stream = fdopen(descriptor, "wb");
        if (!m_stream) {
            ::close(descriptor);
            ::unlink(name.c_str());
            return;
        }
        m_path = name;
        m_number = number;
        return;
    }
}

SVGNewFile::~SVGNewFile()
{
    if (!m_stream)
        return;
    std::fclose(m_stream);
    ::unlink(m_path.c_str());
}

bool SVGNewFile::commit()
{
    if (!m_stream)
        return false;
    // Closing flushes what is buffered, so a full disk may show only here.
    const bool closed = std::fclose(m_stream) == 0;
    // Cleared even on failure, since the stream may not be closed twice and the destructor would
    // remove a committed file.
    m_stream = nullptr;
    if (!closed)
        ::unlink(m_path.c_str());
    return closed;
}
