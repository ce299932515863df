// The font server handed to the graphics manager: glyph outlines in ems.
#ifndef FONTANE_GLYPH_OUTLINES_H
#define FONTANE_GLYPH_OUTLINES_H

#include "ZygInterfaces.h"

namespace fontane {

ZygFontServer* fontServer();

} // namespace fontane

#endif // FONTANE_GLYPH_OUTLINES_H
