/*
 * The constructor creates the temporary file, the caller writes through file(), and commit or
 * discard ends it. An empty m_path means there is nothing left to remove.
 */
#include "SVGReplacementFile.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

SVGReplacementFile::SVGReplacementFile(const XPString& target)
    : m_target(target)
{
    if (target.empty())
        return;
    XPString pattern = target + XPString(".XXXXXX");
    // mkstemp writes the name into the text it is given.
    char* name = static_cast<char*>(std::malloc(pattern.length() + 1));
    if (!name)
        return;
    pattern.copy(name, pattern.length());
    name[pattern.length()] = '\0';
    const int fd = mkstemp(name);
    if (fd >= 0) {
        // mkstemp makes the file private; a saved document gets what any
        // new file of the user gets.
        const mode_t mask = umask(0);
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // mode 0644.
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        m_file = fdopen(fd, "wb");
        m_path = XPString(name);
        if (!m_file) {
            ::close(fd);
            discard();
        }
    }
    std::free(name);
}

SVGReplacementFile::~SVGReplacementFile()
{
    discard();
}

void SVGReplacementFile::discard()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_path.empty()) {
        ::unlink(m_path.c_str());
        m_path = XPString();
    }
}

bool SVGReplacementFile::commit()
{
    if (!m_file)
        return false;
    FILE* file = m_file;
    // Cleared first, so that discard after a failure unlinks the file without closing it twice.
    m_file = nullptr;
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(m_path.c_str(), m_target.c_str()) != 0) {
        discard();
        return false;
    }
    // After the rename the temporary name is gone, and the destructor must not unlink it.
    m_path = XPString();
    return true;
}
