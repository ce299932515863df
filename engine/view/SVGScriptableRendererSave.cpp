// The view object's saves and its source page.
#include "SVGScriptableRenderer.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <zlib.h>

#include "SVGDrawDocument.h"
#include "SVGFileCopy.h"
#include "SVGReplacingFile.h"
#include "SVGSaveReceiver.h"
#include "SVGSourceReceiver.h"

namespace {

// Writes the text to the path, through gzip when asked; false (and the
// file untouched) when that failed.
bool writeText(const XPString& path, const XPString& text, bool compressed)
{
    SVGReplacingFile out(path.c_str());
    if (!out.stream())
        return false;
    if (!compressed)
        return std::fwrite(text.c_str(), 1, text.length(), out.stream()) == text.length() && out.commit();
    const int fd = dup(fileno(out.stream()));
    gzFile layer = fd >= 0 ? gzdopen(fd, "wb") : nullptr;
    if (!layer) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const bool written = text.empty() || gzwrite(layer, text.c_str(), static_cast<unsigned>(text.length())) > 0;
    return gzclose(layer) == Z_OK && written && out.commit();
}

} // namespace

void SVGScriptableRenderer::saveAs(const XPString& path, const XPString& type, long mode)
{
    const bool snapshot = mode == SAVE_SNAPSHOT || (mode == SAVE_DEFAULT && m_saveSnapshot);
    if (!snapshot) {
        SVGDocumentFileRequest::start(new SVGSaveReceiver(this, path, type));
        return;
    }
    if (!m_document)
        return;
    XPString text;
    m_document->printNode(text);
    if (text.empty())
        return;
    const XPString target = platformPath(path);
    if (!target.empty())
        writeText(target, text, std::strcmp(type.c_str(), "svgz") == 0);
}

void SVGScriptableRenderer::viewSource(bool)
{
    SVGDocumentFileRequest::start(new SVGSourceReceiver(this));
}

void SVGScriptableRenderer::setSourcePage(const XPString& path)
{
    if (!m_sourcePage.empty() && m_sourcePage != path)
        ::unlink(m_sourcePage.c_str());
    m_sourcePage = path;
}

void SVGScriptableRenderer::addDocumentFileRequest(SVGDocumentFileRequest* request)
{
    m_documentFileRequests.push_back(request);
}

void SVGScriptableRenderer::removeDocumentFileRequest(SVGDocumentFileRequest* request)
{
    const auto found = std::find(m_documentFileRequests.begin(), m_documentFileRequests.end(), request);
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
    setSourcePage(XPString());
}
