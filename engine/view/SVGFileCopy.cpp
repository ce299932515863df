/*
 * Copies a file block by block through one loop, whose reading or writing end is swapped for a
 * zlib stream when exactly one side is compressed. The zlib streams work on duplicated descriptors
 * and are closed here, while the caller's streams stay open. A separate helper compares the end of
 * a text with a suffix.
 */
#include "SVGFileCopy.h"

#include <cctype>
#include <cstring>
#include <unistd.h>
#include <zlib.h>

namespace {

constexpr int kBlockSize = 2048;

// The file's descriptor, duplicated: closing the gzip layer then leaves
// the caller's stream open.
gzFile gzipLayer(FILE* file, const char* mode)
{
    // The duplicate shares its file offset with the stream's descriptor, so bytes still buffered
    // must go out before zlib writes.
    std::fflush(file);
    const int fd = dup(fileno(file));
    if (fd < 0)
        return nullptr;
    gzFile layer = gzdopen(fd, mode);
    if (!layer)
        ::close(fd);
    return layer;
}

} // namespace

bool copyWithCompression(FILE* source, FILE* destination, bool sourceCompressed,
                         bool destinationCompressed)
{
    if (!source || !destination)
        return false;
    // With both sides compressed or both plain, neither flag is set and the bytes pass through
    // unchanged.
    const bool inflate = sourceCompressed && !destinationCompressed;
    const bool deflate = destinationCompressed && !sourceCompressed;
    gzFile in = nullptr;
    gzFile out = nullptr;
    bool ok = true;
    std::rewind(source);
    if (inflate) {
        in = gzipLayer(source, "rb");
        ok = in != nullptr;
    }
    if (ok && deflate) {
        out = gzipLayer(destination, "wb");
        ok = out != nullptr;
    }
    char buffer[kBlockSize];
    while (ok) {
        const int got = in ? gzread(in, buffer, kBlockSize)
                           : static_cast<int>(std::fread(buffer, 1, kBlockSize, source));
        if (got < 0 || (!in && std::ferror(source))) {
            ok = false;
            break;
        }
        if (got > 0) {
            const int put = out ? gzwrite(out, buffer, static_cast<unsigned>(got))
                                : static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(got), destination));
            if (put != got) {
                ok = false;
                break;
            }
        }
        // A short block means the end. A source of 4096 bytes takes a third read, which gets 0.
        if (got < kBlockSize)
            break;
    }
    if (in)
        gzclose(in);
    // Closing writes the remaining compressed data and the gzip trailer, so a failure here is a
    // failed write.
    if (out && gzclose(out) != Z_OK)
        ok = false;
    return ok;
}

bool hasSuffixIgnoringCase(const XPString& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    if (text.length() < length)
        return false;
    const char* tail = text.c_str() + text.length() - length;
    for (size_t i = 0; i < length; ++i) {
        // The casts matter because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    }
    return true;
}
