/* Glyphs set by their vertical origin: upright glyphs of vertical text (and
 * glyphs turned across horizontal text) stand with the middle of the top
 * of their em box on their position, not with their horizontal origin.
 * A record flagged so asks the font server where each glyph's vertical
 * origin lies; a font server of version 2 answers. The font engine's
 * vertical instances measure glyph boxes from the same origin. */
#ifndef ZYG_VERTICAL_GLYPHS_H
#define ZYG_VERTICAL_GLYPHS_H

#include "ZygInterfaces.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The flag of a text record whose glyphs are set by their vertical origin. */
enum { kZygTextVerticalGlyphs = 4 };

/* A font server of this version is a ZygFontServer2. */
enum { kZygFontServerVersion2 = 2 };

typedef struct ZygFontServer2 {
    ZygFontServer server; /* its version kZygFontServerVersion2 */
    /* The glyph's vertical origin, in ems with y up from the origin its
     * outline is given from. Answers 1 when the glyph exists, 0 (and 0, 0)
     * otherwise. */
    int32_t (*glyphVerticalOrigin)(WynFontDict* font, const float* designVector, int32_t axisCount,
                                   int32_t glyphID, float* x, float* y);
} ZygFontServer2;

#ifdef __cplusplus
}
#endif

#endif /* ZYG_VERTICAL_GLYPHS_H */
