// The forms glyphs take in vertical text: the substitutions of the layout
// tables' 'vert' feature (brackets and punctuation turned or moved for
// vertical lines), applied glyph by glyph.
#ifndef FONTANE_VERTICAL_ALTERNATES_H
#define FONTANE_VERTICAL_ALTERNATES_H

#include <ft2build.h>
#include FT_FREETYPE_H

#include <hb.h>

#include <vector>

namespace fontane {

// The substitution lookups of the feature, for every script and language,
// in the order the tables apply them.
std::vector<unsigned> verticalLookups(hb_face_t* face);

// The glyph after those lookups: each one-to-one substitution (or the
// first of a set of alternates) replaces it.
FT_UInt verticalAlternate(hb_face_t* face, const std::vector<unsigned>& lookups, FT_UInt glyph);

} // namespace fontane

#endif // FONTANE_VERTICAL_ALTERNATES_H
