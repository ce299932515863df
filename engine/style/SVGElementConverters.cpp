/*
 * Chooses between two implementations of the converter interface: the installed one, if there is
 * one, and a fallback with fixed answers. The choice is made on each call of get, so an install
 * takes effect at the next get, while a reference fetched earlier still points to the previous
 * object.
 */
#include "SVGElementConverters.h"

#include "SVGLength.h"
#include "XPStringUtils.h"

namespace {

// Behind the door until the element base is linked in: nothing converts.
class RejectingConverters : public ISVGElementConverters {
public:
    bool getSVGLengthFromCSSValue(const CSSValue&, SVGLength* out) const override
    {
        // A null output is accepted here; otherwise it receives a length of unknown unit, so stale
        // contents cannot pass for a result.
        if (out)
            *out = rejectedLength();
        return false;
    }
    float getNumberAndUnitsFromString(const XPString& text, float defaultValue,
                                      unsigned short* unit) const override
    {
        *unit = 0;
        // The number is still parsed, although unit 0 reports the suffix as not recognised.
        return XPStringUtils::parseNumber(text, defaultValue);
    }
    bool getFontSizeFromKeyword(const XPString&, SVGLength*) const override { return false; }
    bool getFontSizeFromCSSValue(const CSSValue&, SVGLength*) const override { return false; }
    void getRGBFloatsFromCSSRGBColor(const CSSRGBColor*, float* r, float* g,
                                     float* b) const override
    {
        *r = *g = *b = 0;
    }
    bool getStrokeDashArrayFromCSSValue(const CSSValue&, SVGDashArray*) const override
    {
        return false;
    }
    // Writes 1 even though it reports failure, unlike the dash array and glyph orientation
    // converters, which leave their output untouched.
    bool getTextDecorationFromCSSValue(const CSSValue&, unsigned char* out) const override
    {
        *out = 1;
        return false;
    }
    bool getGlyphOrientationVerticalFromCSSValue(const CSSValue&,
                                                 SVGGlyphOrientation*) const override
    {
        return false;
    }
    bool getGlyphOrientationHorizontalFromCSSValue(const CSSValue&,
                                                   SVGGlyphOrientation*) const override
    {
        return false;
    }
    bool getSVGStringListFromCSSValue(const CSSValue&, SVGStringList*) const override
    {
        return false;
    }
    float getAngleFromString(const XPString&, float defaultValue) const override
    {
        return defaultValue;
    }

private:
    static SVGLength rejectedLength()
    {
        SVGLength length;
        length.unit = kSVGLengthUnknown;
        return length;
    }
};

const RejectingConverters gRejectingConverters;
const ISVGElementConverters* gInstalledConverters = nullptr;

} // namespace

const ISVGElementConverters& SVGElementConverters::get()
{
    return gInstalledConverters ? *gInstalledConverters : gRejectingConverters;
}

void SVGElementConverters::install(const ISVGElementConverters* converters)
{
    // Just the pointer is kept, so the installed object has to stay alive until null or another
    // object replaces it.
    gInstalledConverters = converters;
}
