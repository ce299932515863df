// XML that scripts parse through the window object: into a new fragment
// of a document they name, or into a new plain document of their own.
// Parse errors are not reported; whatever parsed before one stays.
#ifndef SVG_SCRIPT_XML_H
#define SVG_SCRIPT_XML_H

#include "XMLDocument.h"
#include "XPString.h"

class SVGScriptableRenderer;
class XPDocumentFragment;

// A plain document made for a script with the view as its context. The
// script's wrapper may keep it past the view's end: the view then takes
// itself away as its context (detachFromView), so the document never
// reaches a view that is gone.
class SVGScriptXMLDocument : public XMLDocument {
public:
    explicit SVGScriptXMLDocument(SVGScriptableRenderer* view);
    SVGScriptXMLDocument(const SVGScriptXMLDocument& other);
    SVGScriptXMLDocument& operator=(const SVGScriptXMLDocument&) = delete;
    ~SVGScriptXMLDocument() override;

    // Clones are tracked like the original.
    XPNode* cloneNodeShallow() const override;
    void detachFromView();

private:
    SVGScriptableRenderer* m_view;
};

// A new fragment of the owner holding what parsed; null when the owner
// makes no fragments.
XPDocumentFragment* SVGParseXMLFragment(XPDocument* owner, const XPString& text);
// A new plain document of the view holding what parsed.
SVGScriptXMLDocument* SVGParseXMLDocument(SVGScriptableRenderer* view, const XPString& text);

#endif // SVG_SCRIPT_XML_H
