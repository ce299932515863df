// Saves the document's bytes as loaded, from the host's cache, to the
// file the user chose: compressed with gzip when the chosen type or name
// ends in "svgz", plain otherwise, whatever form the bytes arrived in.
#ifndef SVG_SAVE_RECEIVER_H
#define SVG_SAVE_RECEIVER_H

#include <cstdio>
#include <functional>

#include "SVGDocumentFileRequest.h"
#include "XPString.h"

// A UTF-8 path in the locale's multibyte encoding; empty when it cannot be
// spelled there.
XPString platformPath(const XPString& path);

// How a save treats a file that is at its path already.
enum class SVGSaveTarget {
    // Replaced, once the new file is complete.
    kReplace,
    // Kept: the save takes the next free name (SVGNewFile).
    kNewFile
};

// Writes a saved file through `write` at the UTF-8 path as the target
// says; answers the UTF-8 path written, empty when nothing was saved.
XPString writeSavedFile(const XPString& path, SVGSaveTarget target, const std::function<bool(std::FILE*)>& write);

class SVGSaveReceiver : public SVGDocumentFileRequest {
public:
    // `path` is UTF-8; `type` as chosen in the save dialog (may be empty).
    SVGSaveReceiver(SVGScriptableRenderer* view, const XPString& path, const XPString& type,
                    SVGSaveTarget target = SVGSaveTarget::kReplace)
        : SVGDocumentFileRequest(view), m_path(path), m_type(type), m_target(target)
    {
    }

    // Whether a file saved under this path and type is gzip data: a type
    // ending in "svgz" or "svg" decides, any other the path's ending.
    static bool wantsCompression(const XPString& path, const XPString& type);

    // Copies the source file to the path as the target says; answers the
    // path written, empty when that failed (a file at the path is then
    // untouched).
    static XPString save(const XPString& source, const XPString& path, const XPString& type,
                         SVGSaveTarget target = SVGSaveTarget::kReplace);

protected:
    void useFile(SVGScriptableRenderer* view, const XPString& path) override;

private:
    XPString m_path;
    XPString m_type;
    SVGSaveTarget m_target;
};

#endif // SVG_SAVE_RECEIVER_H
