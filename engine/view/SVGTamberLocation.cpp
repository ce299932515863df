/*
 * Looks for the five libraries in the directory of a start file and, when they are not all there,
 * in the directory of the file its symbolic link names, link after link. The search takes one link
 * at a time rather than resolving the whole chain, because a directory in the middle may be the
 * one that qualifies. Paths live in fixed buffers of kPathSize bytes, and a path built here that
 * would not fit ends the search instead of being cut.
 */
#include "SVGTamberLocation.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

const char* const SVGTamberLocation::kLibraryNames[5] = {"libBrix.so", "libZyg.so", "libFontane.so", "libPim.so",
                                                         "libTamber.so"};
const char SVGTamberLocation::kDefaultDirectory[] = "/usr/local/derizedi";

namespace {

// Links followed before giving up, as the system's own path resolution
// does, so that a cycle of links cannot hold the search for ever.
const int kMaxLinks = 40;

bool copy(char (&to)[SVGTamberLocation::kPathSize], const char* from, size_t length)
{
    // A length equal to kPathSize is refused as well, since the terminator needs a byte: 511
    // characters are the most that fit.
    if (length >= SVGTamberLocation::kPathSize)
        return false;
    std::memcpy(to, from, length);
    to[length] = '\0';
    return true;
}

// The directory of path, ending in "/"; the current directory for a path
// without "/".
bool directoryOf(const char* path, char (&directory)[SVGTamberLocation::kPathSize])
{
    // The added 1 keeps the slash: "/a/x.so" gives "/a/", and "/x.so" gives "/".
    if (const char* slash = std::strrchr(path, '/'))
        return copy(directory, path, static_cast<size_t>(slash - path) + 1);
    if (!getcwd(directory, SVGTamberLocation::kPathSize))
        return false;
    const size_t length = std::strlen(directory);
    // getcwd ends its answer in "/" for the root directory, which must not get a second one.
    if (length == 0 || directory[length - 1] != '/') {
        if (length + 1 >= SVGTamberLocation::kPathSize)
            return false;
        directory[length] = '/';
        directory[length + 1] = '\0';
    }
    return true;
}

} // namespace

bool SVGTamberLocation::holdsLibraries(const char* directory)
{
    const size_t length = std::strlen(directory);
    const bool needsSlash = length == 0 || directory[length - 1] != '/';
    for (const char* name : kLibraryNames) {
        char path[kPathSize];
        const int written = std::snprintf(path, sizeof path, "%s%s%s", directory, needsSlash ? "/" : "", name);
        struct stat info;
        // A cut path could name a different file, so it counts as a miss. stat follows links: a
        // library that is a link counts when its target exists.
        if (written < 0 || static_cast<size_t>(written) >= sizeof path || stat(path, &info) != 0)
            return false;
    }
    return true;
}

bool SVGTamberLocation::search(const char* startFile, char (&directory)[kPathSize])
{
    char path[kPathSize];
    if (!startFile || !copy(path, startFile, std::strlen(startFile)))
        return false;
    // Round 0 looks at the start file itself, so at most 41 directories are examined.
    for (int links = 0; links <= kMaxLinks; ++links) {
        char here[kPathSize];
        if (!directoryOf(path, here))
            return false;
        if (holdsLibraries(here)) {
            std::memcpy(directory, here, kPathSize);
            return true;
        }
        char target[kPathSize];
        // readlink writes no terminator, hence the byte held back for it. It fails on a regular
        // file, which is how a search without a result normally ends.
        const ssize_t targetLength = readlink(path, target, kPathSize - 1);
        if (targetLength <= 0)
            return false;
        target[targetLength] = '\0';
        if (target[0] == '/') {
            std::memcpy(path, target, static_cast<size_t>(targetLength) + 1);
            continue;
        }
        // here ends in "/": the link's directory, a "/" and the target.
        const size_t hereLength = std::strlen(here);
        // With 20 characters in here and a target of 500, the sum is 19 + 500 + 2 = 521, more than
        // 512. Exactly 512 still fits, terminator included.
        if (hereLength - 1 + static_cast<size_t>(targetLength) + 2 > kPathSize) {
            std::fputs("Kelvo Vistane: installation path is too long\n", stderr);
            return false;
        }
        std::memcpy(path, here, hereLength);
        std::memcpy(path + hereLength, target, static_cast<size_t>(targetLength) + 1);
    }
    return false;
}
