/*
 * Writes to a temporary file beside the target and renames it into place on commit. Commit and
 * discard both clear the stream and the temporary name, so the destructor's discard then finds
 * nothing to do.
 */
#include "SVGReplacingFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// The permissions "wb" would give a new file: everything the umask leaves
// of read and write for all.
mode_t newFileMode()
{
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

SVGReplacingFile::SVGReplacingFile(const char* path)
{
    if (!path || !*path)
        return;
    m_target = path;
    std::vector<char> name(m_target.begin(), m_target.end());
    static const char kSuffix[] = ".XXXXXX";
    // The size includes the terminating null, which mkstemp needs.
    name.insert(name.end(), kSuffix, kSuffix + sizeof kSuffix);
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        return;
    m_temporary = name.data();
    if (fchmod(descriptor, newFileMode()) != 0 || !(m_stream = fdopen(descriptor, "wb"))) {
        close(descriptor);
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

SVGReplacingFile::~SVGReplacingFile()
{
    discard();
}

bool SVGReplacingFile::commit()
{
    if (!m_stream)
        return false;
    // Closing flushes the last bytes, so a failed close must prevent the rename.
    const bool closed = std::fclose(m_stream) == 0;
    m_stream = nullptr;
    if (!closed || std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    return true;
}

void SVGReplacingFile::discard()
{
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}
