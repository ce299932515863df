/*
 * Turns a document's source file into an HTML page in a temporary file and has the view open it in
 * a new window. The bytes pass in blocks through a decoder chain that ends in the page writer. A
 * failure on the way to the page yields an empty path, on which useFile stops without navigating.
 */
#include "SVGSourceReceiver.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "FileURL.h"
#include "HTMLFileWriter.h"
#include "PlatformPaths.h"
#include "SVGScriptableRenderer.h"

namespace {

constexpr int kBlockSize = 1000;
const char kPageName[] = "SVGViewSource-XXXXXX.html";
constexpr int kPageSuffixLength = 5;  // ".html"

// A new page file in the directory; null when none could be made.
FILE* makePageFile(const XPString& directory, XPString& path)
{
    const XPString pattern = directory + XPString(kPageName);
    // mkstemps writes the unique name over the X characters in place, so it needs a writable,
    // terminated copy.
    char* name = static_cast<char*>(std::malloc(pattern.length() + 1));
    if (!name)
        return nullptr;
    pattern.copy(name, pattern.length());
    name[pattern.length()] = '\0';
    FILE* file = nullptr;
    const int fd = mkstemps(name, kPageSuffixLength);
    if (fd >= 0) {
        file = fdopen(fd, "wb");
        if (file) {
            path = XPString(name);
        } else {
            ::close(fd);
            ::unlink(name);
        }
    }
    std::free(name);
    return file;
}

// Feeds the source through the decoder its first bytes choose into the
// page writer; false when nothing was written.
bool convert(FILE* in, FILE* out, bool utf8Page)
{
    char block[kBlockSize];
    size_t got = std::fread(block, 1, kBlockSize, in);
    // The decoder is chosen by the first two bytes, so a source of two bytes or fewer makes no
    // page.
    if (got <= 2)
        return false;
    // An inflating stage owns the writer behind it.
    Decoder* chain = Decoder::findDecoder(block[0], block[1], new HTMLFileWriter(out, true, utf8Page));
    bool fed = true;
    while (fed && got > 0) {
        fed = chain->decode(block, static_cast<int>(got), false);
        got = std::fread(block, 1, kBlockSize, in);
    }
    // The empty last call marks the end of the input; a decoder that has already stopped is not
    // given it.
    if (fed)
        chain->decode(block, 0, true);
    // The writer was given the output file, so it goes before the caller closes that file.
    delete chain;
    return true;
}

} // namespace

XPString SVGSourceReceiver::writeSourcePage(const XPString& source, bool utf8Page)
{
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return XPString();
    XPString directory;
    GetTempPath(directory, 0, nullptr);
    XPString path;
    FILE* out = directory.empty() ? nullptr : makePageFile(directory, path);
    if (!out)
        out = makePageFile(XPString("/tmp/"), path);
    if (!out) {
        std::fclose(in);
        return XPString();
    }
    const bool written = convert(in, out, utf8Page);
    // Closing flushes what is still buffered, so a failure here can mean a truncated page, which
    // is removed.
    const bool closed = std::fclose(out) == 0;
    std::fclose(in);
    if (!written || !closed) {
        ::unlink(path.c_str());
        return XPString();
    }
    return path;
}

void SVGSourceReceiver::useFile(SVGScriptableRenderer* view, const XPString& path)
{
    if (path.empty())
        return;
    const XPString page = writeSourcePage(path, view->supportsUTF8InHTML());
    if (page.empty())
        return;
    view->setSourcePage(page);
    XPString url;
    pathToCanonicalURL(page.c_str(), 0, url);
    if (!url.empty())
        view->gotoLocation(url, XPString("_blank"));
}
