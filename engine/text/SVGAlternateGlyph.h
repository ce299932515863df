// The glyph an altGlyph shows in place of its characters: one its own
// font names by glyphRef, else the one its xlink:href's altGlyphDef names
// (by glyph name in the font the altGlyphDef's style finds, or as a glyph
// element of a font element). Layout decides once which font the glyph is
// in; translation then finds the glyph in that font again.
#ifndef SVG_ALTERNATE_GLYPH_H
#define SVG_ALTERNATE_GLYPH_H

#include "XPString.h"

class SVGAbstractFont;
class SVGAltGlyphDefElementImpl;
class SVGDrawTextContainerElement;
class SVGElementImpl;
class SVGGenericGlyphElementImpl;
struct TLGlyph;

namespace SVGAlternateGlyph {

// The font the altGlyph's glyph is in, with one reference for the caller;
// null when the glyph cannot be found (the characters show instead).
// `font` is the font of the altGlyph's own style.
SVGAbstractFont* fontFor(SVGElementImpl* altGlyph, SVGAbstractFont* font,
                         SVGDrawTextContainerElement* textElement, bool vertical);
// Fills the glyph from `font`, the font `fontFor` answered, at the em
// size; false when it has no such glyph.
bool glyphFor(SVGElementImpl* altGlyph, SVGAbstractFont* font, bool vertical, float emWidth,
              float emHeight, TLGlyph* glyph);

// The altGlyphDef the altGlyph's xlink:href names, else null.
SVGAltGlyphDefElementImpl* definitionOf(const SVGElementImpl& altGlyph);
// The glyph element a reference names when it is a glyph of a font
// element, else null.
SVGGenericGlyphElementImpl* fontGlyphOf(const SVGElementImpl& from, const XPString& reference);

} // namespace SVGAlternateGlyph

#endif // SVG_ALTERNATE_GLYPH_H
