// A style made from a font that lacks it: strokes thickened for a bold
// face, glyphs sheared for an oblique one. A faux face measures and draws
// its glyphs so changed, in the same font units as its base.
#ifndef FONTANE_FAUX_STYLE_H
#define FONTANE_FAUX_STYLE_H

#include <ft2build.h>
#include FT_FREETYPE_H

namespace fontane {

struct FauxStyle {
    bool embolden = false;
    bool slant = false;

    bool any() const { return embolden || slant; }
    bool operator==(const FauxStyle& other) const { return embolden == other.embolden && slant == other.slant; }
};

// Changes a glyph loaded unscaled into the slot: its outline, its box and
// (for emboldening) its advances.
void applyFauxStyle(FT_Face face, const FauxStyle& style);

// The font's box (font units, y up) grown to hold every changed glyph.
FT_BBox fauxBox(FT_Face face, const FauxStyle& style);

} // namespace fontane

#endif // FONTANE_FAUX_STYLE_H
