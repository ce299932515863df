// The graphics record of one run of glyphs: what the port's Show is handed
// for the glyphs of one element in one font, rotation and orientation.
#ifndef SVG_TEXT_ZYG_RECORD_H
#define SVG_TEXT_ZYG_RECORD_H

#include <cstdint>

#include "SVGPropertyKeywords.h"
#include "SVGTextRecord.h"

class SVGGenericTextSpan;
struct SVGTextFontRecord;

// A new record (SVGDeleteFloatTextRecord frees it) over `glyphCount`
// strikes that the caller keeps, with its own copy of the characters, in
// the font record's font. The glyph matrix scales an em to the font
// record's em width and height, slants it when the font record is
// synthetically oblique, and turns it by `rotation` degrees plus the
// angle of the glyph orientation. The record names the span's element
// index as its place in the text's parent tree. Null when memory runs out.
_SVGFloatTextRecord* makeZygTextRecord(const SVGTextFontRecord& fontRecord,
                                       const _SVGStrike* strikes, int32_t glyphCount,
                                       const unsigned short* characters, int32_t characterCount,
                                       SVGGenericTextSpan* span, SVGGlyphOrientation orientation,
                                       float rotation, bool rotated, bool singleOffset);

#endif // SVG_TEXT_ZYG_RECORD_H
