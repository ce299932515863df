// What a span element hands its child spans while baselines are aligned:
// the dominant baseline and the font record whose baseline table it comes
// from, the baseline and font record glyphs are currently aligned on, the
// orientation of the glyphs last aligned, and the offset across the line
// that results (user units).
#ifndef SVG_TEXT_PARENT_BASELINE_INFO_H
#define SVG_TEXT_PARENT_BASELINE_INFO_H

#include <cstdint>

#include "SVGPropertyKeywords.h"

struct SVGTextParentBaselineInfo {
    SVGBaselineIdentifier dominantBaseline = kSVGBaselineAlphabetic;
    int32_t dominantFontRecord = 0;
    SVGBaselineIdentifier currentBaseline = kSVGBaselineAlphabetic;
    int32_t currentFontRecord = 0;
    SVGGlyphOrientation orientation = kSVGGlyphOrientation0;
    float offset = 0;
};

#endif // SVG_TEXT_PARENT_BASELINE_INFO_H
