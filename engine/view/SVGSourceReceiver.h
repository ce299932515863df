// Shows the document's source: its bytes, from the host's cache, become
// an HTML page in a new private file of the temporary directory, which
// the host opens in a new window. The view removes its previous page when
// it makes the next one, and its last one when it ends.
#ifndef SVG_SOURCE_RECEIVER_H
#define SVG_SOURCE_RECEIVER_H

#include "SVGDocumentFileRequest.h"
#include "XPString.h"

class SVGSourceReceiver : public SVGDocumentFileRequest {
public:
    explicit SVGSourceReceiver(SVGScriptableRenderer* view) : SVGDocumentFileRequest(view) {}

    // Writes the page of the source file into a new file
    // ("SVGViewSource-XXXXXX.html", mode 0600, in $TMPDIR or else /tmp);
    // answers its path, empty when no page was made. `utf8Page` heads an
    // 8-bit source as UTF-8 rather than ISO-8859-1.
    static XPString writeSourcePage(const XPString& source, bool utf8Page);

protected:
    void useFile(SVGScriptableRenderer* view, const XPString& path) override;
};

#endif // SVG_SOURCE_RECEIVER_H
