// Saves the document's bytes as loaded, from the host's cache, to the
// file the user chose: compressed with gzip when the chosen type or name
// ends in "svgz", plain otherwise, whatever form the bytes arrived in.
#ifndef SVG_SAVE_RECEIVER_H
#define SVG_SAVE_RECEIVER_H

#include "SVGDocumentFileRequest.h"
#include "XPString.h"

// A UTF-8 path in the locale's multibyte encoding; empty when it cannot be
// spelled there.
XPString platformPath(const XPString& path);

class SVGSaveReceiver : public SVGDocumentFileRequest {
public:
    // `path` is UTF-8; `type` as chosen in the save dialog (may be empty).
    SVGSaveReceiver(SVGScriptableRenderer* view, const XPString& path, const XPString& type)
        : SVGDocumentFileRequest(view), m_path(path), m_type(type)
    {
    }

    // Whether a file saved under this path and type is gzip data: a type
    // ending in "svgz" or "svg" decides, any other the path's ending.
    static bool wantsCompression(const XPString& path, const XPString& type);

    // Copies the source file to the path; false (and the file at the path
    // untouched) when that failed.
    static bool save(const XPString& source, const XPString& path, const XPString& type);

protected:
    void useFile(SVGScriptableRenderer* view, const XPString& path) override;

private:
    XPString m_path;
    XPString m_type;
};

#endif // SVG_SAVE_RECEIVER_H
