// The view object's saves and its source page.
#include "SVGScriptableRenderer.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <zlib.h>

#include "SVGDrawDocument.h"
#include "SVGSaveReceiver.h"
#include "SVGSourceReceiver.h"
#include "XPZString.h"
#include "ZString.h"

namespace {

// Writes the text to the stream, through gzip when asked.
bool writeText(std::FILE* out, const XPString& text, bool compressed)
{
    if (!compressed)
        return std::fwrite(text.c_str(), 1, text.length(), out) == text.length();
    // gzclose closes the descriptor it was given. The duplicate leaves the stream's own open for
    // the caller, who still has to close it.
    const int fd = dup(fileno(out));
    gzFile layer = fd >= 0 ? gzdopen(fd, "wb") : nullptr;
    if (!layer) {
        // A failed gzdopen does not take over the descriptor, so it is closed here.
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // gzwrite returns 0 for an empty text as well as for an error, hence the separate test.
    const bool written = text.empty() || gzwrite(layer, text.c_str(), static_cast<unsigned>(text.length())) > 0;
    // gzclose stands first so that it runs even after a failed write. It also writes out what zlib
    // still holds, so its result counts as part of the save.
    return gzclose(layer) == Z_OK && written;
}

} // namespace

void SVGScriptableRenderer::saveAs(const XPString& path, const XPString& type, long mode)
{
    saveDocument(path, type, mode, SVGSaveTarget::kReplace);
}

void SVGScriptableRenderer::saveDocument(const XPString& path, const XPString& type, long mode, SVGSaveTarget target)
{
    // SAVE_DEFAULT falls back on the choice performMenuAction stored. A snapshot prints the
    // document as it now stands; any other save goes through a file request.
    const bool snapshot = mode == SAVE_SNAPSHOT || (mode == SAVE_DEFAULT && m_saveSnapshot);
    if (!snapshot) {
        SVGDocumentFileRequest::start(new SVGSaveReceiver(this, path, type, target));
        return;
    }
    if (!m_document)
        return;
    XPString text;
    m_document->printNode(text);
    // An empty print ends here, before a file is opened or replaced.
    if (text.empty())
        return;
    const bool compressed = std::strcmp(type.c_str(), "svgz") == 0;
    const XPString written =
        writeSavedFile(path, target, [&](std::FILE* out) { return writeText(out, text, compressed); });
    // An empty path means there is nothing to report, and a save with kReplace is not reported
    // here either.
    if (!written.empty() && target == SVGSaveTarget::kNewFile)
        reportSavedFile(written);
}

void SVGScriptableRenderer::reportSavedFile(const XPString& path)
{
    static const char kSaved[] = "$$$/String/Shared/SAVED_FILE=Saved as ^1";
    // The length leaves out the terminating zero that sizeof counts.
    XPZString message(kSaved, sizeof kSaved - 1);
    // Marked as a value of its own, so that the path is shown as it is.
    XPString literal("$$$/Path=");
    literal += path;
    message.zstring().Replace(1, ZString(literal.c_str(), literal.length()));
    showStatus(message.unicode_str());
}

void SVGScriptableRenderer::viewSource(bool)
{
    SVGDocumentFileRequest::start(new SVGSourceReceiver(this));
}

void SVGScriptableRenderer::setSourcePage(const XPString& path)
{
    // The view keeps one source page at a time and deletes the old file when another path, or an
    // empty one, takes its place. Setting the same path again must not delete the file just named.
    if (!m_sourcePage.empty() && m_sourcePage != path)
        ::unlink(m_sourcePage.c_str());
    m_sourcePage = path;
}

void SVGScriptableRenderer::addDocumentFileRequest(SVGDocumentFileRequest* request)
{
    // Stores the bare pointer, so a request has to be removed before it is destroyed.
    m_documentFileRequests.push_back(request);
}

void SVGScriptableRenderer::removeDocumentFileRequest(SVGDocumentFileRequest* request)
{
    const auto found = std::find(m_documentFileRequests.begin(), m_documentFileRequests.end(), request);
    // A request that endDocumentFileWork has already taken off the list is not found, and removing
    // it does nothing.
    if (found != m_documentFileRequests.end())
        m_documentFileRequests.erase(found);
}

void SVGScriptableRenderer::endDocumentFileWork()
{
    // Each request leaves the list before it is told, so that one that
    // ends at once cannot disturb the loop.
    while (!m_documentFileRequests.empty()) {
        SVGDocumentFileRequest* request = m_documentFileRequests.back();
        m_documentFileRequests.pop_back();
        request->viewGone();
    }
    // Comes last, so a page set while the requests were being told is deleted too.
    setSourcePage(XPString());
}
