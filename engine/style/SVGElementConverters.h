// The door through which the trait containers reach the element base's
// converters that need no element: CSS values and attribute texts into
// lengths, units, font sizes, colour components, dash arrays, decorations,
// glyph orientations, font families and angles. The element base (a layer
// above) installs itself here when it is linked in; until it is, the
// stand-in behind the door rejects every value, so a container that needs
// a converter stores nothing or its default rather than a guess.
//
// The converters that need an element (colours, paints, transforms, paint
// servers) are virtual operations of SVGTraitElement instead.
#ifndef SVG_ELEMENT_CONVERTERS_H
#define SVG_ELEMENT_CONVERTERS_H

#include <cstdint>

#include "SVGPropertyKeywords.h"
#include "XPString.h"

class CSSRGBColor;
class CSSValue;
class SVGDashArray;
class SVGStringList;
struct SVGLength;

class ISVGElementConverters {
public:
    virtual ~ISVGElementConverters() = default;

    virtual bool getSVGLengthFromCSSValue(const CSSValue& value, SVGLength* out) const = 0;
    // The number a text starts with (as XPStringUtils::parseNumber reads
    // it), and the unit code of its suffix (1 none, 2 "%", 3 "em" ... 10
    // "pc", 11 to 17 angles, times and frequencies, 0 anything else).
    virtual float getNumberAndUnitsFromString(const XPString& text, float defaultValue,
                                              unsigned short* unit) const = 0;
    virtual bool getFontSizeFromKeyword(const XPString& keyword, SVGLength* out) const = 0;
    virtual bool getFontSizeFromCSSValue(const CSSValue& value, SVGLength* out) const = 0;
    // Components from 0 to 255.
    virtual void getRGBFloatsFromCSSRGBColor(const CSSRGBColor* color, float* r, float* g,
                                             float* b) const = 0;
    virtual bool getStrokeDashArrayFromCSSValue(const CSSValue& value, SVGDashArray* out) const = 0;
    virtual bool getTextDecorationFromCSSValue(const CSSValue& value, unsigned char* out) const = 0;
    virtual bool getGlyphOrientationVerticalFromCSSValue(const CSSValue& value,
                                                         SVGGlyphOrientation* out) const = 0;
    virtual bool getGlyphOrientationHorizontalFromCSSValue(const CSSValue& value,
                                                           SVGGlyphOrientation* out) const = 0;
    virtual bool getSVGStringListFromCSSValue(const CSSValue& value, SVGStringList* out) const = 0;
    // Degrees; the default for an empty text or an unknown unit.
    virtual float getAngleFromString(const XPString& text, float defaultValue) const = 0;
};

class SVGElementConverters {
public:
    // The installed converters, or the stand-in that rejects everything.
    static const ISVGElementConverters& get();
    // Null restores the stand-in. The caller keeps ownership.
    static void install(const ISVGElementConverters* converters);
};

#endif // SVG_ELEMENT_CONVERTERS_H
