#include "SVGLocalFileRoot.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "XPCharClasses.h"
#include "XPStringUtils.h"

namespace {

// The canonical form of an existing path, or an empty string.
XPString resolvedPath(const XPString& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return XPString();
    XPString result(resolved);
    std::free(resolved);
    return result;
}

// Whether the reference starts with a scheme (a letter, then letters,
// digits, "+", "-" or ".", then ":").
bool hasScheme(const XPString& url)
{
    if (url.empty() || !XPIsASCIILetter(url[0]))
        return false;
    for (XPString::size_type i = 1; i < url.length(); ++i) {
        const char c = url[i];
        if (c == ':')
            return true;
        if (!XPIsASCIILetter(c) && !XPIsASCIIDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

// Decodes percent escapes; false when one stands for a NUL.
bool percentDecoded(const XPString& text, XPString& decoded)
{
    decoded = XPString::emptyNonNullXPString();
    for (XPString::size_type i = 0; i < text.length(); ++i) {
        char c = text[i];
        const int escaped = XPStringUtils::percentEscapeValue(text.c_str() + i, text.length() - i);
        if (escaped >= 0) {
            c = static_cast<char>(escaped);
            i += 2;
        }
        if (c == '\0')
            return false;
        decoded += c;
    }
    return true;
}

int openRetrying(int folder, const char* name, int flags)
{
    int fd;
    do
        fd = ::openat(folder, name, flags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens the file at the relative path below the folder one name at a
// time, following no link. Intermediate names must be folders; the file
// is opened without blocking, so that a pipe or device never stalls the
// load before the caller turns it away.
int openBelow(const XPString& folder, const XPString& relative)
{
    int current = openRetrying(AT_FDCWD, folder.c_str(),
                               O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    XPString::size_type start = 0;
    while (current >= 0) {
        const XPString::size_type slash = relative.find('/', start);
        const bool last = slash == XPString::npos;
        const XPString name = relative.substr(start, last ? XPString::npos : slash - start);
        const int next = name.empty() || name == "." || name == ".."
            ? -1
            : openRetrying(current, name.c_str(),
                           last ? O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK
                                : O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        ::close(current);
        if (last)
            return next;
        current = next;
        start = slash + 1;
    }
    return -1;
}

} // namespace

SVGLocalFileRoot::SVGLocalFileRoot(const XPString& directory)
    : m_directory(directory.empty() ? XPString() : resolvedPath(directory))
{
}

bool SVGLocalFileRoot::pathOfURL(const XPString& url, XPString& path, bool& absolute)
{
    XPString reference = url.substr(0, url.find_first_of("?#"));
    absolute = false;
    if (XPStringUtils::startsWithLowerCase(reference, "file:")) {
        reference.erase(0, 5);
        if (reference.compare(0, 2, "//") == 0) {
            const XPString::size_type slash = reference.find('/', 2);
            if (slash == XPString::npos)
                return false;
            const XPString host = reference.substr(2, slash - 2);
            const bool local =
                host.empty()
                || XPStringUtils::matchesLowerCase(host.c_str(), host.length(), "localhost");
            if (!local)
                return false;
            reference.erase(0, slash);
        }
        if (reference.empty() || reference[0] != '/')
            return false;
        absolute = true;
    } else if (hasScheme(reference) || reference.empty() || reference[0] == '/') {
        return false;
    }
    return percentDecoded(reference, path) && !path.empty();
}

int SVGLocalFileRoot::open(const XPString& url) const
{
    XPString path;
    bool absolute = false;
    if (m_directory.empty() || !pathOfURL(url, path, absolute))
        return -1;
    if (!absolute) {
        XPString joined(m_directory);
        joined += '/';
        joined += path;
        path = joined;
    }
    const XPString resolved = resolvedPath(path);
    XPString inside(m_directory);
    if (inside[inside.length() - 1] != '/')
        inside += '/';
    if (resolved.length() <= inside.length() || resolved.compare(0, inside.length(), inside) != 0)
        return -1;

    // The path checked above may change before it is opened (a folder
    // swapped for a link out of the root): the file is opened by walking
    // that link-free path from the root, refusing any link met on the way,
    // so that what is opened is what was checked.
    const int fd = openBelow(m_directory, resolved.substr(inside.length()));
    if (fd < 0)
        return -1;
    struct stat status;
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0
        || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
