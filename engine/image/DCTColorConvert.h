// Output lines: every component brought to full resolution by repeating
// its samples, then the components interleaved and converted from YCbCr
// (or YCCK) when the image's colour transform says so.
#ifndef DCT_COLOR_CONVERT_H
#define DCT_COLOR_CONVERT_H

#include <cstdint>

#include "DCTDecoder.h"

void DCTBuildColorTables(DCTColorTables& tables);

// Writes line `line` (0 to 8 x vMax - 1) of the current strips: width x
// components bytes.
void DCTWriteStripLine(DCTDecoder& decoder, uint32_t line, uint8_t* destination);

#endif // DCT_COLOR_CONVERT_H
