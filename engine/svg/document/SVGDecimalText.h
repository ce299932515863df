// Whole numbers kept as text (preference entries, the update server's
// answer): read the way atol reads them, but without its undefined
// overflow and whatever locale the process is in; written in decimal.
#ifndef SVG_DECIMAL_TEXT_H
#define SVG_DECIMAL_TEXT_H

#include "XPString.h"

// Leading blanks, a sign and digits; 0 when the text starts with no
// number; clamped to the range of long.
long SVGReadLong(const XPString& text);
XPString SVGLongText(long value);

#endif // SVG_DECIMAL_TEXT_H
