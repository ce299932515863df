// One glyph of laid-out text: its identifier in its font, its ink box in
// the glyph's own upright frame, its advances and its position, all in
// user units.
#ifndef TL_GLYPH_H
#define TL_GLYPH_H

#include <cstdint>

struct TLGlyph {
    int32_t glyphID = 0;
    float xMin = 0;
    float xMax = 0;
    float yMin = 0;
    float yMax = 0;
    float advanceX = 0;
    float advanceY = 0;
    float x = 0;
    float y = 0;
};

#endif // TL_GLYPH_H
