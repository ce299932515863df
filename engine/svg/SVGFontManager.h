// Stand-in for the per-document font table until text and fonts exist: it
// belongs to its document and keeps the faces registered with it, from
// font elements, font files and local fonts. Nothing looks fonts up in it
// yet. Its table is built from the document on the first look-up after it
// was made or marked for update.
#ifndef SVG_FONT_MANAGER_H
#define SVG_FONT_MANAGER_H

#include <vector>

#include "SVGFontProperties.h"
#include "XPMemory.h"
#include "XPString.h"

class SVGDocument;
class SVGElementImpl;

// One registered face: from an SVG font element (no URL, no local name), a
// font file (the absolute URL) or a local font (its name). Until the font
// element has a class of its own, the element base names it.
struct SVGFontFace {
    XPString family;
    SVGFontProperties properties;
    XPString url;
    XPString localName;
    SVGElementImpl* fontElement;
};

class SVGFontManager : public XPAllocated {
public:
    explicit SVGFontManager(SVGDocument* document) : m_document(document) {}
    SVGFontManager(const SVGFontManager&) = delete;
    SVGFontManager& operator=(const SVGFontManager&) = delete;

    SVGDocument* getDocument() const { return m_document; }
    // Drops the table: the next look-up builds it again (style sheets may
    // hold font-face rules).
    void markForUpdate();
    void addFontFace(const XPString& family, const SVGFontProperties& properties,
                     const XPString& url, const XPString& localName,
                     SVGElementImpl* fontElement);
    // The faces, the table built first when it is out of date.
    const std::vector<SVGFontFace>& getFontFaces();

private:
    SVGDocument* m_document;
    std::vector<SVGFontFace> m_faces;
    bool m_upToDate = false;
};

#endif // SVG_FONT_MANAGER_H
