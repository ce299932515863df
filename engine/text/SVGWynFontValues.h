// Values of a font-engine font: numbers read whole or not at all, and
// texts.
#ifndef SVG_WYN_FONT_VALUES_H
#define SVG_WYN_FONT_VALUES_H

#include <cstdint>

#include "FontaneInterfaces.h"
#include "XPString.h"

// Reads count 32-bit values under the key; false, leaving the output
// alone, for no font, a count outside 1 to 64, or an answer that is not
// exactly that many values.
bool readFontValues(WynFontDict* font, const char* key, int32_t* out, int32_t count);
// The text under the key, read into size bytes (at most
// kMaxFontTextSize); empty for no font or when the font does not answer.
constexpr uint32_t kMaxFontTextSize = 512;
XPString readFontText(WynFontDict* font, const char* key, uint32_t size);

#endif // SVG_WYN_FONT_VALUES_H
