// The element base's converters from cascaded CSS values into the values
// the property containers store: lengths, numbers, keywords, texts, font
// families, dash arrays, text decorations and enable-background. Colours
// and paints are in SVGElementColorConversion.cpp.
#include "SVGElementImpl.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "CGeometryTraitContainers.h"
#include "CSSPrimitiveValue.h"
#include "CSSValue.h"
#include "CStrokeAndTextTraitContainers.h"
#include "SVGDashArray.h"
#include "SVGLength.h"
#include "SVGStringList.h"
#include "XPStringUtils.h"

namespace {

// The numbers are cast straight to a property's enum by keywordFromCSSValue, so each table has to
// agree with its enum value for value. Texts are compared exactly, and most lookups lower-case the
// input first, so an entry written with a capital letter would miss.
struct KeywordNumber {
    const char* text;
    int32_t number;
};

const KeywordNumber kFillRules[] = {{"nonzero", 0}, {"evenodd", 1}};
const KeywordNumber kShapeRenderings[] = {
    {"auto", 0}, {"optimizespeed", 1}, {"crispedges", 2}, {"geometricprecision", 3}};
const KeywordNumber kColorInterpolations[] = {{"auto", 0}, {"srgb", 1}, {"linearrgb", 2}};
const KeywordNumber kColorRenderings[] = {
    {"auto", 0}, {"optimizespeed", 1}, {"optimizequality", 2}};
const KeywordNumber kTextRenderings[] = {
    {"auto", 0}, {"optimizespeed", 1}, {"optimizelegibility", 2}, {"geometricprecision", 3}};
const KeywordNumber kLineCaps[] = {{"butt", 0}, {"round", 1}, {"square", 2}};
const KeywordNumber kLineJoins[] = {{"miter", 0}, {"round", 1}, {"bevel", 2}};
// "visible" is 2 here but 0 in kOverflows, and "hidden" is 0 here but 1 there, so the two tables
// can't stand in for each other.
const KeywordNumber kVisibilities[] = {{"hidden", 0}, {"collapse", 1}, {"visible", 2}};
const KeywordNumber kOverflows[] = {{"visible", 0}, {"hidden", 1}, {"scroll", 2}};
const KeywordNumber kDisplays[] = {
    {"none", 0},           {"inline", 1},
    {"block", 2},          {"list-item", 3},
    {"run-in", 4},         {"compact", 5},
    {"marker", 6},         {"table", 7},
    {"inline-table", 8},   {"table-row-group", 9},
    {"table-header-group", 10}, {"table-footer-group", 11},
    {"table-row", 12},     {"table-column-group", 13},
    {"table-column", 14},  {"table-cell", 15},
    {"table-caption", 16}};
// The numbers combine as bits: "all" is fill 2 plus stroke 4, and each "visible..." form adds 8 to
// its plain counterpart, so "visiblestroke" is 8 + 4 = 12 and "visible" is 8 + 6 = 14. A new entry
// has to keep this pattern.
const KeywordNumber kPointerEvents[] = {
    {"none", 0},           {"painted", 1},         {"fill", 2},
    {"stroke", 4},         {"all", 6},             {"visiblepainted", 9},
    {"visiblefill", 10},   {"visiblestroke", 12},  {"visible", 14}};
const KeywordNumber kWritingModes[] = {{"lr-tb", 0}, {"rl-tb", 1}, {"tb-rl", 2},
                                       {"lr", 3},    {"rl", 4},    {"tb", 5}};
const KeywordNumber kDirections[] = {{"ltr", 0}, {"rtl", 1}};
const KeywordNumber kUnicodeBidis[] = {{"normal", 0}, {"embed", 1}, {"bidi-override", 2}};
const KeywordNumber kTextAnchors[] = {{"start", 0}, {"middle", 1}, {"end", 2}};
const KeywordNumber kFontStyles[] = {{"normal", 0}, {"italic", 1}, {"oblique", 2}};
const KeywordNumber kFontVariants[] = {{"normal", 0}, {"small-caps", 1}};
// "normal" and "400" stay different values (0 and 7), as do "bold" and "700" (1 and 10). The
// numeric weights are texts here because getFontWeightFromCSSValue prints a number before looking
// it up.
const KeywordNumber kFontWeights[] = {
    {"normal", 0}, {"bold", 1}, {"bolder", 2}, {"lighter", 3}, {"100", 4},
    {"200", 5},    {"300", 6},  {"400", 7},    {"500", 8},     {"600", 9},
    {"700", 10},   {"800", 11}, {"900", 12}};
const KeywordNumber kFontStretches[] = {
    {"narrower", 0},        {"wider", 1},           {"ultra-condensed", 2},
    {"extra-condensed", 3}, {"condensed", 4},       {"semi-condensed", 5},
    {"normal", 6},          {"semi-expanded", 7},   {"expanded", 8},
    {"extra-expanded", 9},  {"ultra-expanded", 10}};
const KeywordNumber kBaselineShifts[] = {{"baseline", 0}, {"sub", 1}, {"super", 2}};
// These numbers are flags that getTextDecorationFromCSSValue ORs together. "none" is absent
// because it counts only when it stands alone, which that method tests before it searches the
// table.
const KeywordNumber kTextDecorations[] = {
    {"underline", CTextDecorationTraitContainer::kUnderline},
    {"overline", CTextDecorationTraitContainer::kOverline},
    {"line-through", CTextDecorationTraitContainer::kLineThrough},
    {"blink", CTextDecorationTraitContainer::kBlink}};
// The angles of glyph orientations, stored as their index.
const float kGlyphAngles[] = {-360, -270, -180, -90, 0, 90, 180, 270, 360};

// The font-size keywords: 12 * 1.2^k user units for the absolute sizes,
// percentages for the relative ones.
struct FontSizeKeyword {
    const char* text;
    float value;
    SVGLengthUnit unit;
};

// Worked out from medium at 12: "small" is 12 / 1.2 = 10, "x-small" 12 / 1.44 = 8.33, and
// "x-large" 12 * 1.44 = 17.28. "smaller" is 100 / 1.2 percent, one step down the same scale.
const FontSizeKeyword kFontSizes[] = {
    {"xx-small", float(12 / 1.728), kSVGLengthUserUnits},
    {"x-small", float(12 / 1.44), kSVGLengthUserUnits},
    {"small", 10, kSVGLengthUserUnits},
    {"medium", 12, kSVGLengthUserUnits},
    {"large", 14.4f, kSVGLengthUserUnits},
    {"x-large", 17.28f, kSVGLengthUserUnits},
    {"xx-large", 20.736f, kSVGLengthUserUnits},
    {"smaller", 83.33333f, kSVGLengthPercentage},
    {"larger", 120, kSVGLengthPercentage},
};

// A missing item gets type 0, which matches none of the types tested here, so callers can compare
// the type first and dereference the item only after a match.
unsigned short typeOf(const CSSValue* item)
{
    return item ? item->getPrimitiveType() : 0;
}

bool isText(unsigned short type)
{
    return type == CSS_IDENT || type == CSS_STRING;
}

// The first item's identifier, lower-cased unless case matters.
bool identifierOf(const CSSValue& value, bool caseSensitive, XPString* text)
{
    // Only the first item is looked at. Converters for which further items matter, such as text
    // decoration and enable-background, check getLength() themselves.
    const CSSValue* item = value.item(0);
    if (typeOf(item) != CSS_IDENT)
        return false;
    *text = item->getStringValue();
    if (!caseSensitive)
        XPStringUtils::tolower(*text);
    return true;
}

// N is deduced from the array reference, so the loop covers the whole table without a count or an
// end marker. When nothing matches, number keeps its earlier value.
template <size_t N>
bool findKeyword(const XPString& text, const KeywordNumber (&table)[N], int32_t* number)
{
    for (const KeywordNumber& keyword : table) {
        if (text == keyword.text) {
            *number = keyword.number;
            return true;
        }
    }
    return false;
}

// The result is written only after both the identifier test and the lookup succeed, so on false
// the caller's value stays as it was.
template <class Keyword, size_t N>
bool keywordFromCSSValue(const CSSValue& value, const KeywordNumber (&table)[N],
                         bool caseSensitive, Keyword* out)
{
    XPString text;
    int32_t number = 0;
    if (!identifierOf(value, caseSensitive, &text) || !findKeyword(text, table, &number))
        return false;
    *out = Keyword(number);
    return true;
}

// The first item's number, when it is a plain number.
bool numberOf(const CSSValue& value, float* number)
{
    // A number with a unit or a percent sign has another type and is refused, so "50%" is no
    // opacity here.
    const CSSValue* item = value.item(0);
    if (typeOf(item) != CSS_NUMBER)
        return false;
    *number = item->getFloatValue(CSS_NUMBER);
    return true;
}

// Exact float comparison works because the listed angles are whole numbers that a float holds
// exactly. The index is stored, not the angle: 90 gives 5 and -360 gives 0, while 45 or 450 is
// refused. Reordering kGlyphAngles would change the stored values.
bool glyphOrientationOf(const CSSValue& value, SVGGlyphOrientation* out)
{
    float angle = 0;
    if (!numberOf(value, &angle))
        return false;
    for (int32_t i = 0; i < int32_t(sizeof kGlyphAngles / sizeof kGlyphAngles[0]); ++i) {
        if (angle == kGlyphAngles[i]) {
            *out = SVGGlyphOrientation(i);
            return true;
        }
    }
    return false;
}

// isDefault is passed as 1 for a failed conversion, for "normal" spacing and for the absolute
// font-size keywords, and as 0 for lengths written out in the value.
SVGLength lengthOf(float value, SVGLengthUnit unit, uint8_t isDefault)
{
    SVGLength length;
    length.value = value;
    length.unit = unit;
    length.isDefault = isDefault;
    return length;
}

} // namespace

// Unlike most converters here, this one writes out on failure too, leaving a zero length of
// unknown unit with isDefault set. A caller that must keep its old value on failure needs a local
// SVGLength, as in getFontSizeFromCSSValue.
bool SVGElementImpl::getSVGLengthFromCSSValue(const CSSValue& value, SVGLength* out)
{
    const CSSValue* item = value.item(0);
    const unsigned short type = typeOf(item);
    // A plain number and a dimension whose unit CSS doesn't know both become user units: the
    // number is kept and the unknown unit is dropped.
    if (type == CSS_NUMBER || type == CSS_DIMENSION) {
        *out = lengthOf(item->getFloatValue(type), kSVGLengthUserUnits, 0);
        return true;
    }
    // The cast relies on the CSS types from CSS_PERCENTAGE to CSS_PC having the same numbers as
    // the SVGLengthUnit values. Types beyond that range, such as angles, fall through to the
    // failure below.
    if (type >= CSS_PERCENTAGE && type <= CSS_PC) {
        *out = lengthOf(item->getFloatValue(type), SVGLengthUnit(type), 0);
        return true;
    }
    *out = lengthOf(0, kSVGLengthUnknown, 1);
    return false;
}

// Works on a lower-cased copy, so "Large" gives 14.4 user units with isDefault 1, and "smaller"
// gives 83.33333 percent with isDefault 0. An unknown keyword leaves out untouched.
bool SVGElementImpl::getFontSizeFromKeyword(const XPString& keyword, SVGLength* out)
{
    XPString text = keyword;
    XPStringUtils::tolower(text);
    for (const FontSizeKeyword& size : kFontSizes) {
        if (text == size.text) {
            // The absolute sizes count as given by default.
            *out = lengthOf(size.value, size.unit, size.unit == kSVGLengthUserUnits ? 1 : 0);
            return true;
        }
    }
    return false;
}

bool SVGElementImpl::getFontSizeFromCSSValue(const CSSValue& value, SVGLength* out)
{
    const CSSValue* item = value.item(0);
    // An identifier is settled by the keyword table alone. It never reaches the length conversion,
    // which would refuse it anyway.
    if (typeOf(item) == CSS_IDENT)
        return getFontSizeFromKeyword(item->getStringValue(), out);
    SVGLength length;
    // The negated comparison refuses zero, negative sizes and NaN alike. The length goes through a
    // local because getSVGLengthFromCSSValue overwrites its output even when it fails.
    if (!getSVGLengthFromCSSValue(value, &length) || !(length.value > 0))
        return false;
    *out = length;
    return true;
}

bool SVGElementImpl::getBaselineShiftFromCSSValue(const CSSValue& value, SVGLength* out)
{
    XPString text;
    int32_t keyword = 0;
    // The match is case-sensitive. An identifier outside the table, such as "Sub", goes on to the
    // length conversion, which returns false and sets out to the unknown length.
    if (identifierOf(value, true, &text) && findKeyword(text, kBaselineShifts, &keyword)) {
        out->setKeyword(keyword);
        out->isDefault = 0;
        return true;
    }
    return getSVGLengthFromCSSValue(value, out);
}

bool SVGElementImpl::getKerningFromCSSValue(const CSSValue& value, SVGLength* out)
{
    XPString text;
    if (identifierOf(value, true, &text)) {
        // Here any identifier other than "auto" fails at once and leaves out unchanged, whereas
        // the baseline-shift and spacing converters let theirs fall through to the length
        // conversion, which overwrites it.
        if (text != "auto")
            return false;
        out->setKeyword(0);
        out->isDefault = 0;
        return true;
    }
    return getSVGLengthFromCSSValue(value, out);
}

bool SVGElementImpl::getSpacingFromCSSValue(const CSSValue& value, SVGLength* out)
{
    XPString text;
    // "normal" is stored as zero user units with isDefault 1, which keeps it distinguishable from
    // a written 0, whose isDefault is 0. Another identifier ends in the length conversion's
    // failure.
    if (identifierOf(value, true, &text) && text == "normal") {
        *out = lengthOf(0, kSVGLengthUserUnits, 1);
        return true;
    }
    return getSVGLengthFromCSSValue(value, out);
}

bool SVGElementImpl::getOpacityFromCSSValue(const CSSValue& value, float* out)
{
    float number = 0;
    if (!numberOf(value, &number))
        return false;
    *out = number >= 1 ? 1.0f : number > 0 ? number : 0.0f;
    return true;
}

// A limit below 1 is raised to 1 instead of being refused, so 0.5 is stored as 1 and 4 stays 4.
bool SVGElementImpl::getStrokeMiterLimitFromCSSValue(const CSSValue& value, float* out)
{
    float number = 0;
    if (!numberOf(value, &number))
        return false;
    *out = number > 1 ? number : 1.0f;
    return true;
}

// "none" is stored as 0. That can't be confused with a written number, because zero and negative
// numbers are refused below.
bool SVGElementImpl::getFontSizeAdjustFromCSSValue(const CSSValue& value, float* out)
{
    XPString text;
    if (identifierOf(value, false, &text)) {
        if (text != "none")
            return false;
        *out = 0;
        return true;
    }
    float number = 0;
    if (!numberOf(value, &number) || !(number > 0))
        return false;
    *out = number;
    return true;
}

bool SVGElementImpl::getXPStringFromCSSValue(const CSSValue& value, XPString* out)
{
    const CSSValue* item = value.item(0);
    if (!isText(typeOf(item)))
        return false;
    *out = item->getStringValue();
    return true;
}

bool SVGElementImpl::getSVGStringListFromCSSValue(const CSSValue& value, SVGStringList* out)
{
    // The names are gathered in a local list so that an item of the wrong type, found halfway
    // through, returns false with out still as it was.
    SVGStringList names;
    XPString name;
    const unsigned long count = value.getLength();
    for (unsigned long i = 0; i < count; ++i) {
        const CSSValue* item = value.item(i);
        if (!isText(typeOf(item)))
            return false;
        const char separator = value.itemSeparator(i);
        // itemSeparator(i) is the separator in front of item i. A comma closes the name collected
        // so far, while other separators join it: Times New Roman, serif has four items and gives
        // the two names "Times New Roman" and "serif".
        if (i > 0 && separator == ',') {
            names.AddString(new XPString(name));
            name = XPString();
        } else if (i > 0) {
            // Items with no recorded separator are joined by a blank, so the words of an unquoted
            // name don't run together.
            name += separator ? separator : ' ';
        }
        name += item->getStringValue();
    }
    // The loop adds a name only on reaching the comma after it, so the last one is added here. A
    // value without items adds nothing, and out then receives an empty list.
    if (count > 0)
        names.AddString(new XPString(name));
    out->Replace(names);
    return true;
}

bool SVGElementImpl::getNoneOrURIFromCSSValue(const CSSValue& value, XPString* out)
{
    const CSSValue* item = value.item(0);
    const unsigned short type = typeOf(item);
    // "none" succeeds with an empty string, so readers of the stored value have to take empty as
    // no reference. The comparison is case-sensitive: "None" is refused.
    if (type == CSS_IDENT && item->getStringValue() == "none") {
        *out = XPString();
        return true;
    }
    if (type != CSS_URI)
        return false;
    *out = item->getStringValue();
    return true;
}

bool SVGElementImpl::getStrokeDashArrayFromCSSValue(const CSSValue& value, SVGDashArray* out)
{
    XPString text;
    if (identifierOf(value, false, &text) && text == "none") {
        out->setLength(0);
        return true;
    }
    const unsigned long count = value.getLength();
    // The first pass checks every item before out is resized, so a bad one leaves the old array
    // whole. It also rules out missing items, whose type 0 lies below CSS_NUMBER, and the second
    // pass can therefore dereference without a test.
    for (unsigned long i = 0; i < count; ++i) {
        const unsigned short type = typeOf(value.item(i));
        // The accepted range doubles as the unit range, since the type is cast to SVGLengthUnit
        // below. A dimension with an unknown unit is refused here, although
        // getSVGLengthFromCSSValue takes it as user units.
        if (type < CSS_NUMBER || type > CSS_PC)
            return false;
    }
    // Throws std::bad_alloc, leaving out as it was, when memory runs out.
    out->setLength(count);
    for (unsigned long i = 0; i < count; ++i) {
        const CSSValue* item = value.item(i);
        const unsigned short type = item->getPrimitiveType();
        out->setItem(i, lengthOf(item->getFloatValue(type), SVGLengthUnit(type), 0));
    }
    return true;
}

// Each failure path stores kNone, so after a false return the caller's earlier decoration is gone,
// unlike with the plain keyword converters.
bool SVGElementImpl::getTextDecorationFromCSSValue(const CSSValue& value, unsigned char* out)
{
    const unsigned long count = value.getLength();
    XPString text;
    // "none" is valid only by itself. In "none underline" the count is 2, so the loop looks "none"
    // up, doesn't find it in kTextDecorations and refuses the whole value.
    if (count == 1 && identifierOf(value, false, &text) && text == "none") {
        *out = CTextDecorationTraitContainer::kNone;
        return true;
    }
    unsigned char bits = 0;
    for (unsigned long i = 0; i < count; ++i) {
        const CSSValue* item = value.item(i);
        int32_t bit = 0;
        // The keywords stand apart by blanks only: "underline,overline" is
        // no value of the property.
        if (i > 0 && value.itemSeparator(i) != ' ') {
            *out = CTextDecorationTraitContainer::kNone;
            return false;
        }
        if (typeOf(item) == CSS_IDENT) {
            text = item->getStringValue();
            XPStringUtils::tolower(text);
        }
        if (typeOf(item) != CSS_IDENT || !findKeyword(text, kTextDecorations, &bit)) {
            *out = CTextDecorationTraitContainer::kNone;
            return false;
        }
        // "underline overline" sets both flags, and a repeated keyword changes nothing.
        bits |= static_cast<unsigned char>(bit);
    }
    // A value without items skips the loop and fails here.
    if (!bits) {
        *out = CTextDecorationTraitContainer::kNone;
        return false;
    }
    *out = bits;
    return true;
}

bool SVGElementImpl::getEnableBackgroundFromCSSValue(const CSSValue& value, CEnableBackground* out)
{
    XPString text;
    if (!identifierOf(value, false, &text))
        return false;
    const unsigned long count = value.getLength();
    // "accumulate" must stand alone. With further items it falls to the test for "new" below and
    // is refused, leaving out unchanged.
    if (text == "accumulate" && count == 1) {
        out->isNew = 0;
        out->rect = SVGRectangle::emptyRect;
        return true;
    }
    if (text != "new")
        return false;
    out->isNew = 1;
    out->rect = SVGRectangle::emptyRect;
    // The region is taken only from exactly four numbers after "new": "new 0 0 100 50" gives the
    // rectangle {0, 0, 100, 50}. With another count, as in "new 0 0 100", the value still
    // succeeds, with the empty rectangle.
    if (count == 5) {
        float numbers[4];
        for (unsigned long i = 0; i < 4; ++i) {
            const CSSValue* item = value.item(i + 1);
            // Numbers are collected in a local array, so a non-number among them leaves the
            // rectangle empty rather than partly filled, and "new" still holds.
            if (typeOf(item) != CSS_NUMBER)
                return true;
            numbers[i] = item->getFloatValue(CSS_NUMBER);
        }
        out->rect = SVGRectangle{numbers[0], numbers[1], numbers[2], numbers[3]};
    }
    return true;
}

bool SVGElementImpl::getSVGFillRuleFromCSSValue(const CSSValue& value, SVGFillRule* out)
{
    // Fill rule is the one keyword property here matched with its case as written: "EvenOdd" is
    // refused, while the converters below lower-case first.
    return keywordFromCSSValue(value, kFillRules, true, out);
}

bool SVGElementImpl::getShapeRenderingFromCSSValue(const CSSValue& value, SVGShapeRendering* out)
{
    return keywordFromCSSValue(value, kShapeRenderings, false, out);
}

bool SVGElementImpl::getColorInterpolationFromCSSValue(const CSSValue& value,
                                                       SVGColorInterpolation* out)
{
    // Lower-casing is what lets the mixed-case spelling "linearRGB" match the table's "linearrgb".
    // The rendering keywords, such as "optimizeSpeed", depend on it in the same way.
    return keywordFromCSSValue(value, kColorInterpolations, false, out);
}

bool SVGElementImpl::getColorRenderingFromCSSValue(const CSSValue& value, SVGColorRendering* out)
{
    return keywordFromCSSValue(value, kColorRenderings, false, out);
}

bool SVGElementImpl::getTextRenderingFromCSSValue(const CSSValue& value, SVGTextRendering* out)
{
    return keywordFromCSSValue(value, kTextRenderings, false, out);
}

bool SVGElementImpl::getImageRenderingFromCSSValue(const CSSValue& value, SVGImageRendering* out)
{
    // The same keywords as color-rendering.
    return keywordFromCSSValue(value, kColorRenderings, false, out);
}

bool SVGElementImpl::getStrokeLineCapFromCSSValue(const CSSValue& value, SVGLineCap* out)
{
    return keywordFromCSSValue(value, kLineCaps, false, out);
}

bool SVGElementImpl::getStrokeLineJoinFromCSSValue(const CSSValue& value, SVGLineJoin* out)
{
    return keywordFromCSSValue(value, kLineJoins, false, out);
}

bool SVGElementImpl::getVisibilityFromCSSValue(const CSSValue& value, SVGCSSVisibility* out)
{
    return keywordFromCSSValue(value, kVisibilities, false, out);
}

bool SVGElementImpl::getOverflowFromCSSValue(const CSSValue& value, SVGOverflow* out)
{
    return keywordFromCSSValue(value, kOverflows, false, out);
}

bool SVGElementImpl::getDisplayFromCSSValue(const CSSValue& value, SVGCSSDisplay* out)
{
    return keywordFromCSSValue(value, kDisplays, false, out);
}

bool SVGElementImpl::getSVGPointerEventsFromCSSValue(const CSSValue& value, SVGPointerEvents* out)
{
    return keywordFromCSSValue(value, kPointerEvents, false, out);
}

bool SVGElementImpl::getWritingModeFromCSSValue(const CSSValue& value, SVGWritingMode* out)
{
    // The short and long forms keep separate numbers, "lr" 3 and "lr-tb" 0, so code reading the
    // stored mode has to handle both.
    return keywordFromCSSValue(value, kWritingModes, false, out);
}

bool SVGElementImpl::getGlyphOrientationHorizontalFromCSSValue(const CSSValue& value,
                                                               SVGGlyphOrientation* out)
{
    // There is no "auto" for the horizontal orientation: an identifier fails the number test in
    // glyphOrientationOf.
    return glyphOrientationOf(value, out);
}

bool SVGElementImpl::getGlyphOrientationVerticalFromCSSValue(const CSSValue& value,
                                                             SVGGlyphOrientation* out)
{
    XPString text;
    // An identifier is decided here, and one other than "auto" is refused. Numbers go on to the
    // shared angle lookup.
    if (identifierOf(value, false, &text)) {
        if (text != "auto")
            return false;
        *out = kSVGGlyphOrientationAuto;
        return true;
    }
    return glyphOrientationOf(value, out);
}

bool SVGElementImpl::getDirectionFromCSSValue(const CSSValue& value, SVGDirection* out)
{
    return keywordFromCSSValue(value, kDirections, false, out);
}

bool SVGElementImpl::getUnicodeBidiFromCSSValue(const CSSValue& value, SVGUnicodeBidi* out)
{
    return keywordFromCSSValue(value, kUnicodeBidis, false, out);
}

bool SVGElementImpl::getTextAnchorFromCSSValue(const CSSValue& value, SVGTextAnchor* out)
{
    return keywordFromCSSValue(value, kTextAnchors, false, out);
}

bool SVGElementImpl::getFontStyleFromCSSValue(const CSSValue& value, SVGFontStyle* out)
{
    return keywordFromCSSValue(value, kFontStyles, false, out);
}

bool SVGElementImpl::getFontVariantFromCSSValue(const CSSValue& value, SVGFontVariant* out)
{
    return keywordFromCSSValue(value, kFontVariants, false, out);
}

// Numbers and keywords meet in one text lookup: the number 700 is printed as "700" and found as
// 10. 350 passes the range test but is missing from the table, so it is refused there.
bool SVGElementImpl::getFontWeightFromCSSValue(const CSSValue& value, SVGFontWeight* out)
{
    const CSSValue* item = value.item(0);
    XPString text;
    if (typeOf(item) == CSS_NUMBER) {
        // Only a whole number from 100 to 900 can be one of the nine.
        const float number = item->getFloatValue(CSS_NUMBER);
        // The range test keeps the printed text to three digits, which fits the buffer, and its
        // negated form refuses NaN as well.
        if (!(number >= 100 && number <= 900) || number != std::floor(number))
            return false;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%.0f", double(number));
        text = XPString(digits);
    } else if (isText(typeOf(item))) {
        text = item->getStringValue();
        XPStringUtils::tolower(text);
    } else {
        return false;
    }
    int32_t number = 0;
    if (!findKeyword(text, kFontWeights, &number))
        return false;
    *out = SVGFontWeight(number);
    return true;
}

bool SVGElementImpl::getFontStretchFromCSSValue(const CSSValue& value, SVGFontStretch* out)
{
    // The relative keywords "narrower" and "wider" are stored as values of their own (0 and 1);
    // nothing is resolved against a parent's stretch here.
    return keywordFromCSSValue(value, kFontStretches, false, out);
}
