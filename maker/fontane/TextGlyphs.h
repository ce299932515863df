// The glyphs of a text: one strike for each of its UTF-16 units, so that
// the caller's character positions and glyph positions stay one to one.
#ifndef FONTANE_TEXT_GLYPHS_H
#define FONTANE_TEXT_GLYPHS_H

#include "Encodings.h"
#include "FontFace.h"

namespace fontane {

// A surrogate pair's character goes to the first unit's strike and the
// second unit's strike holds kWynNoGlyph; a unit that is no character
// (a surrogate out of a pair) and a character the face lacks get glyph 0.
// With vertical set, glyphs take their vertical forms.
void textGlyphs(FontFace& face, const Utf16Units& units, bool vertical, _t_WynStrike* strikes);

} // namespace fontane

#endif // FONTANE_TEXT_GLYPHS_H
