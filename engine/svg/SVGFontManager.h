// Stand-in for the per-document font table until text and fonts exist: it
// belongs to its document and registers no faces.
#ifndef SVG_FONT_MANAGER_H
#define SVG_FONT_MANAGER_H

#include "XPMemory.h"

class SVGDocument;

class SVGFontManager : public XPAllocated {
public:
    explicit SVGFontManager(SVGDocument* document) : m_document(document) {}
    SVGFontManager(const SVGFontManager&) = delete;
    SVGFontManager& operator=(const SVGFontManager&) = delete;

    SVGDocument* getDocument() const { return m_document; }
    // The table is built on demand from the document; there is none yet.
    void markForUpdate() {}

private:
    SVGDocument* m_document;
};

#endif // SVG_FONT_MANAGER_H
