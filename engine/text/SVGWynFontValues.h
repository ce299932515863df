// Numeric values of a font-engine font, read whole or not at all.
#ifndef SVG_WYN_FONT_VALUES_H
#define SVG_WYN_FONT_VALUES_H

#include <cstdint>

#include "FontaneInterfaces.h"

// Reads count 32-bit values under the key; false, leaving the output
// alone, for no font, a count outside 1 to 64, or an answer that is not
// exactly that many values.
bool readFontValues(WynFontDict* font, const char* key, int32_t* out, int32_t count);

#endif // SVG_WYN_FONT_VALUES_H
