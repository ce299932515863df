// The font records of a text's draw record: one per distinct request of
// family list, size, size adjustment and font properties, holding the
// font that answers it and the em sizes measures are taken at. Later
// layouts of the same text reuse a record whose request is unchanged.
#ifndef SVG_TEXT_FONT_RECORDS_H
#define SVG_TEXT_FONT_RECORDS_H

#include <cstdint>

#include "SVGFontProperties.h"
#include "XPString.h"

class SVGAbstractFont;
class SVGTextDrawRecord;

struct SVGTextFontRequest {
    // The font-family list joined with "," and trimmed.
    XPString family;
    // font-size in user units.
    float size = 0;
    // font-size-adjust; 0 or less for none.
    float sizeAdjust = 0;
    SVGFontProperties properties = kSVGDefaultFontProperties;
};

namespace SVGTextFontRecords {

// The record with exactly this request, or -1.
int32_t find(const SVGTextDrawRecord& record, const SVGTextFontRequest& request);
// A new record for the request answered by the font (whose reference the
// record takes over; it may be null, then nothing has glyphs). Its em
// height follows font-size-adjust and its em width makes up for a
// stretch the font does not have; an upright font answering an italic or
// oblique request is slanted. -1 (the font released) when memory runs out.
int32_t append(SVGTextDrawRecord& record, const SVGTextFontRequest& request, SVGAbstractFont* font);
// A copy of record `source`'s request for another font (an alternate
// glyph's): that font's own properties, measured at the plain size across.
// The record adds its own reference. -1 when memory runs out.
int32_t appendCopy(SVGTextDrawRecord& record, int32_t source, SVGAbstractFont* font);

// The size vertical measures are taken at: the size that gives the font
// the adjusted x-height, or the size itself without a usable adjustment.
float emHeightFor(float size, float sizeAdjust, const SVGAbstractFont* font);
// The factor that widens or narrows a font of one stretch to look like
// another: 1.1, 1.2, 1.44, 1.728 for one to four steps, none beyond.
float stretchFactor(int requestedStretch, int fontStretch);

} // namespace SVGTextFontRecords

#endif // SVG_TEXT_FONT_RECORDS_H
