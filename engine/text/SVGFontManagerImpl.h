// The document's font manager over the text layer's fonts. For each
// family it looks first at the faces the document declares (SVG font
// elements, @font-face sources and local names), then at the fonts
// installed with the font engine, and a family list ends at the host's
// default family and the default font. Every font it makes stays in its
// table, so all text of the document that asks for the same family and
// properties shares one font object, until the document's faces may have
// changed (markForUpdate).
#ifndef SVG_FONT_MANAGER_IMPL_H
#define SVG_FONT_MANAGER_IMPL_H

#include "FontaneInterfaces.h"
#include "SVGFontManager.h"

class SVGContext;
class SVGFontTable;
struct SVGFontTableEntry;

class SVGFontManagerImpl : public SVGFontManager {
public:
    explicit SVGFontManagerImpl(SVGDocument* document) : SVGFontManager(document) {}
    // Also stops the font transfers its document started and drops the
    // oldest downloaded fonts beyond those kept for later documents.
    ~SVGFontManagerImpl() override;

    // Makes documents' managers of this class from here on.
    static void installFactory();

    void addFontFace(const XPString& family, const SVGFontProperties& properties,
                     const XPString& source, const XPString& faceName,
                     SVGElementImpl* fontElement) override;
    SVGAbstractFont* findFont(const XPString& family, const SVGFontProperties& request,
                              SVGDrawTextContainerElement* textElement, int* quality) override;
    SVGAbstractFont* findFont(const SVGStringList* families, const SVGFontProperties& request,
                              SVGDrawTextContainerElement* textElement) override;
    void markForUpdate() override { releaseFonts(); }
    void releaseFonts() override;

    // Makes the table and has the document register its faces, when there
    // is no table.
    void update();
    // The font answered when nothing else is: the host's default family,
    // "ArialMT", or the first of the common families installed; without
    // any, a font without glyphs.
    void allocDefaultFont();

private:
    SVGContext* getContext() const;
    void* getFontContext() const;
    // Makes the entry's font from a local name, a font element or a
    // downloaded font, when it has none yet. False when a local name was
    // asked for and the font engine does not have it.
    bool makeEntryFont(SVGFontTableEntry& entry);
    // The downloaded font of the entry's source URL, made the entry's font
    // when it has arrived.
    void takeDownloadedFont(SVGFontTableEntry& entry);
    // The font element a "#" source names, else null.
    SVGElementImpl* fontElementNamedBy(const XPString& source) const;
    // The same, after asking for the font file for the text element, which
    // lays out again when the file arrives.
    void downloadFont(SVGFontTableEntry& entry, SVGDrawTextContainerElement* textElement);
    // The installed font for the family, when it matches the request
    // better than *quality: by name for a plain request, else by the
    // family's faces. The properties and face name of what was found are
    // written back. Sets *askedByName when the family was looked up by
    // name.
    WynFontDict* findInstalledFont(const XPString& family, const SVGFontProperties& request,
                                   SVGFontProperties* found, int* quality, XPString* faceName,
                                   bool* askedByName);

    SVGFontTable* m_table = nullptr;
    SVGAbstractFont* m_defaultFont = nullptr;
};

#endif // SVG_FONT_MANAGER_IMPL_H
