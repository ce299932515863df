// How well faces match requests, and the style and weight that a font's
// name and weight class give.
#include "FontUtils.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// A style difference outweighs everything else, unless it is only upright
// against slanted without italic forms.
const int kItalicMismatch = 100;
const int kObliqueMismatch = 1;
const int kVariantMismatch = 50;
const int kPerWeightStep = 10;
const int kPerStretchStep = 4;

long long distance(int a, int b)
{
    return std::llabs(static_cast<long long>(a) - static_cast<long long>(b));
}

} // namespace

int FontUtils::MatchQuality(const SVGFontProperties& a, const SVGFontProperties& b)
{
    long long quality = 0;
    if (a.style != b.style)
        quality += a.style == kSVGFontStyleItalic || b.style == kSVGFontStyleItalic ? kItalicMismatch
                                                                                    : kObliqueMismatch;
    if (a.variant != b.variant)
        quality += kVariantMismatch;
    quality += kPerWeightStep * distance(a.weight, b.weight);
    quality += kPerStretchStep * distance(a.stretch, b.stretch);
    // Codes out of range must not wrap round into a good match.
    return quality > INT_MAX ? INT_MAX : static_cast<int>(quality);
}

SVGFontWeight FontUtils::WeightFromWeightClass(int weightClass)
{
    if (weightClass < 100)
        return kSVGFontWeight100;
    if (weightClass > 900)
        return kSVGFontWeight900;
    return static_cast<SVGFontWeight>((weightClass - 100) / 100 + kSVGFontWeight100);
}

bool FontUtils::GetStyleFromName(const char* name, SVGFontStyle& style, SVGFontStyle defaultStyle)
{
    if (name && std::strstr(name, "Italic")) {
        style = kSVGFontStyleItalic;
        return true;
    }
    if (name && std::strstr(name, "Oblique")) {
        style = kSVGFontStyleOblique;
        return true;
    }
    style = defaultStyle;
    return false;
}
