// The per-document font manager: which font serves a family (or a list of
// families) and a set of font properties, among the faces the document
// declares (font elements, @font-face rules), the installed fonts and a
// default font. Every document owns one, made when the document is.
//
// This is the side the document sees: it registers its faces and tells
// the manager when they may have changed. The text layer implements the
// look-ups over its fonts and installs the factory that makes managers
// (setFactory); without a factory a document gets this base, which keeps
// nothing and finds no font.
//
// Fonts are reference-counted: a font the manager answers carries one
// reference for the caller, who releases it.
#ifndef SVG_FONT_MANAGER_H
#define SVG_FONT_MANAGER_H

#include "SVGFontProperties.h"
#include "XPMemory.h"
#include "XPString.h"

class SVGAbstractFont;
class SVGDocument;
class SVGDrawTextContainerElement;
class SVGElementImpl;
class SVGStringList;

class SVGFontManager : public XPAllocated {
public:
    using Factory = SVGFontManager* (*)(SVGDocument* document);

    // How the managers of documents made from here on are made; null goes
    // back to this base.
    static void setFactory(Factory factory);
    // A new manager for the document: the factory's, else this base. The
    // document is still being built: a manager must not call it here.
    static SVGFontManager* create(SVGDocument* document);

    explicit SVGFontManager(SVGDocument* document) : m_document(document) {}
    SVGFontManager(const SVGFontManager&) = delete;
    SVGFontManager& operator=(const SVGFontManager&) = delete;
    virtual ~SVGFontManager() = default;

    SVGDocument* getDocument() const { return m_document; }

    // One face the document declares: from an SVG font element (no source,
    // no face name, the element), an @font-face rule's source URL, or a
    // local font's name. The document registers its faces when the
    // manager asks it (SVGDocument::collectFontFaces). Until the font
    // element has a class of its own, the element base names it.
    virtual void addFontFace(const XPString& family, const SVGFontProperties& properties,
                             const XPString& source, const XPString& faceName,
                             SVGElementImpl* fontElement);

    // The best font of one family for the request, or null; *quality (when
    // given) receives how well it matches, lower being better and 0 exact.
    virtual SVGAbstractFont* findFont(const XPString& family, const SVGFontProperties& request,
                                      SVGDrawTextContainerElement* textElement, int* quality);
    // The best font of the first family that matches best, else of the
    // host's default family, else the default font: never null once fonts
    // can be made (this base makes none).
    virtual SVGAbstractFont* findFont(const SVGStringList* families,
                                      const SVGFontProperties& request,
                                      SVGDrawTextContainerElement* textElement);

    // Forget every font and face found so far: the document's faces may
    // have changed. The next look-up asks the document for them again.
    virtual void markForUpdate() {}
    virtual void releaseFonts() {}

private:
    SVGDocument* m_document;
};

#endif // SVG_FONT_MANAGER_H
