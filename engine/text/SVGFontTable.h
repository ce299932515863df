// The font manager's table: for each family name (exactly as written) a
// chain of entries, one for each face the document declares and one for
// each installed font found for a request, each with the font made for it
// once it is asked for.
#ifndef SVG_FONT_TABLE_H
#define SVG_FONT_TABLE_H

#include "SVGFontProperties.h"
#include "SVGHashtable.h"
#include "XPMemory.h"
#include "XPString.h"

class SVGAbstractFont;
class SVGElementImpl;

struct SVGFontTableEntry : public XPAllocated {
    XPString name;
    // One reference, held until the table goes; null until made.
    SVGAbstractFont* font = nullptr;
    SVGFontProperties properties{};
    // A font-face source: a URL, or "#" and the id of a font element.
    XPString source;
    // A local font's name in the font engine.
    XPString faceName;
    // The font element whose glyphs the family's font shows.
    SVGElementImpl* svgFont = nullptr;
    SVGFontTableEntry* next = nullptr;
};

class SVGFontTable : public XPAllocated {
public:
    SVGFontTable() : m_chains(0, true) {}
    SVGFontTable(const SVGFontTable&) = delete;
    SVGFontTable& operator=(const SVGFontTable&) = delete;
    // Releases every entry's font.
    ~SVGFontTable();

    // A new entry with only the name, at the end of the family's chain;
    // null when memory runs out.
    SVGFontTableEntry* insert(const XPString& family);
    // The first entry of the family's chain, or null.
    SVGFontTableEntry* find(const XPString& family) const;

private:
    SVGHashtable m_chains;
};

#endif // SVG_FONT_TABLE_H
