/*
 * Finds the installation directory on first use and keeps the text for later calls. The
 * environment variable wins without any check of its content. Next come the directories reached
 * from this library's own file through its symbolic links, then one under HOME, and these count
 * only when they hold all the listed libraries. The fixed default comes last and is used even when
 * libraries are missing there, with a message. A caller can ask for the size first and then copy
 * the text.
 */
#include "ViewerLocation.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "XPOptions.h"

namespace {

const char kPathVariable[] = "KELVO_VISTANE_PATH";
const char kDefaultDirectory[] = "/usr/local/derizedi";
const char kHomeDirectory[] = "/.derizedi/lib";

// The files whose presence together marks an installation directory.
const char* const kInstallationLibraries[] = {
    "libBrix.so", "libZyg.so", "libFontane.so", "libPim.so", "libTamber.so",
};

enum { kPathBufferSize = 512 };

// A chain of symbolic links longer than this is taken for a cycle: the
// search gives up instead of following it for ever.
enum { kMaxLinksFollowed = 40 };

bool holdsInstallation(const std::string& directory)
{
    for (const char* library : kInstallationLibraries) {
        if (!viewerFileExists(directory.c_str(), library))
            return false;
    }
    return true;
}

// The directory that holds this library's own file, following the file's
// symbolic links until a directory on the way holds the installation.
bool searchFromOwnFile(std::string& found)
{
    Dl_info info;
    // dladdr answers 0 on failure, not on success.
    if (dladdr(reinterpret_cast<void*>(&searchFromOwnFile), &info) == 0 || !info.dli_fname)
        return false;
    std::string path(info.dli_fname, strnlen(info.dli_fname, kPathBufferSize - 1));
    for (int followed = 0;; ++followed) {
        const std::string linkName = path;
        std::string directory;
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            // A file directly under the root gives an empty directory, which viewerFileExists
            // completes to "/".
            directory = path.substr(0, slash);
        } else {
            char cwd[kPathBufferSize];
            if (!getcwd(cwd, sizeof cwd))
                return false;
            directory = cwd;
        }
        if (holdsInstallation(directory)) {
            found = directory;
            return true;
        }
        // The test comes after the directory check, so 40 links allow 41 directories to be looked
        // at.
        if (followed == kMaxLinksFollowed)
            return false;
        char target[kPathBufferSize];
        // readlink writes no terminating zero, hence the spare byte. It fails on a file that is
        // not a link, which is the usual end of the chain.
        const ssize_t targetLength = readlink(linkName.c_str(), target, sizeof target - 1);
        if (targetLength <= 0)
            return false;
        target[targetLength] = '\0';
        if (target[0] == '/') {
            path = target;
        } else {
            // The 2 stands for the slash and the terminating zero: 400 + 110 + 2 = 512 still
            // passes, while a target of 111 does not.
            if (directory.size() + static_cast<std::size_t>(targetLength) + 2 > kPathBufferSize) {
                std::fputs("Kelvo Vistane: installation path is too long\n", stderr);
                return false;
            }
            path = directory + "/" + target;
        }
    }
}

std::string searchInstallation()
{
    if (const char* given = std::getenv(kPathVariable))
        return given;
    std::string found;
    if (searchFromOwnFile(found))
        return found;
    if (const char* home = std::getenv("HOME")) {
        const std::string candidate = std::string(home) + kHomeDirectory;
        if (holdsInstallation(candidate))
            return candidate;
    }
    if (!holdsInstallation(kDefaultDirectory))
        std::fputs("Please define KELVO_VISTANE_PATH: failed to determine installation directory, "
                   "using /usr/local/derizedi\n",
                   stderr);
    return kDefaultDirectory;
}

// The directory ending in one "/".
const std::string& installationDirectory()
{
    // The search runs once, so a later change of the environment has no effect.
    static const std::string s_directory = [] {
        std::string directory = searchInstallation();
        // An empty result, such as from a variable set to nothing, becomes "/".
        if (directory.empty() || directory.back() != '/')
            directory += '/';
        return directory;
    }();
    return s_directory;
}

// Told once, the first time a caller takes the directory text.
void reportInstallation(const std::string& directory)
{
    static bool s_reported = false;
    if (s_reported)
        return;
    // Set before the verbose test, so turning verbose output on later does not bring the report
    // back.
    s_reported = true;
    if (!isVerboseOutput())
        return;
    std::fprintf(stderr, "Kelvo Vistane installed at %s\n", directory.c_str());
    if (!viewerFileExists(directory.c_str(), "SVGHelp.html"))
        std::fputs("*** Warning: SVGHelp.html is missing\n", stderr);
    if (!viewerFileExists(directory.c_str(), "SVGAbout.svg"))
        std::fputs("*** Warning: SVGAbout.svg is missing\n", stderr);
}

} // namespace

void getViewerLocation(char* buffer, std::size_t* length)
{
    if (!length)
        return;
    const std::string& directory = installationDirectory();
    if (!buffer) {
        *length = directory.size() + 1;
        return;
    }
    // The unsigned subtraction below would wrap around at 0.
    if (*length == 0)
        return;
    // With *length 5, "/usr/local/derizedi/" is cut to the 4 characters "/usr" plus the zero.
    const std::size_t kept = directory.size() < *length - 1 ? directory.size() : *length - 1;
    std::memcpy(buffer, directory.data(), kept);
    buffer[kept] = '\0';
    reportInstallation(directory);
}

bool viewerFileExists(const char* directory, const char* name)
{
    if (!directory || !name)
        return false;
    std::string path = directory;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    struct stat status;
    // stat follows links, so a dangling link counts as missing, while a directory of that name
    // counts as present.
    return stat(path.c_str(), &status) == 0;
}
