// The numbers that keyword-valued CSS properties store (the keyword
// containers' values, and what the element base's converters give).
#ifndef SVG_PROPERTY_KEYWORDS_H
#define SVG_PROPERTY_KEYWORDS_H

#include <cstdint>

// Gives each keyword of a CSS property a fixed number, stored as a 32-bit signed integer. Every
// property counts on its own, so a number means nothing without its property: 1 is evenodd for the
// fill rule and a round cap for line caps. Zero is often the CSS initial value but not always, so
// zeroed storage is no substitute for setting defaults. No enum has a number for inherit, which
// has to be handled apart from these values.
enum SVGFillRule : int32_t { kSVGFillRuleNonZero = 0, kSVGFillRuleEvenOdd = 1 };

enum SVGShapeRendering : int32_t {
    kSVGShapeRenderingAuto = 0,
    kSVGShapeRenderingOptimizeSpeed = 1,
    // Text rendering shares the numbers 0, 1 and 3 with this property, but its 2 is
    // optimizeLegibility, so the two are not interchangeable.
    kSVGShapeRenderingCrispEdges = 2,
    kSVGShapeRenderingGeometricPrecision = 3
};

enum SVGColorInterpolation : int32_t {
    kSVGColorInterpolationAuto = 0,
    kSVGColorInterpolationSRGB = 1,
    kSVGColorInterpolationLinearRGB = 2
};

enum SVGColorRendering : int32_t {
    kSVGColorRenderingAuto = 0,
    kSVGColorRenderingOptimizeSpeed = 1,
    kSVGColorRenderingOptimizeQuality = 2
};

enum SVGTextRendering : int32_t {
    kSVGTextRenderingAuto = 0,
    kSVGTextRenderingOptimizeSpeed = 1,
    kSVGTextRenderingOptimizeLegibility = 2,
    kSVGTextRenderingGeometricPrecision = 3
};

enum SVGImageRendering : int32_t {
    kSVGImageRenderingAuto = 0,
    kSVGImageRenderingOptimizeSpeed = 1,
    kSVGImageRenderingOptimizeQuality = 2
};

enum SVGLineCap : int32_t { kSVGLineCapButt = 0, kSVGLineCapRound = 1, kSVGLineCapSquare = 2 };

enum SVGLineJoin : int32_t { kSVGLineJoinMiter = 0, kSVGLineJoinRound = 1, kSVGLineJoinBevel = 2 };

enum SVGCSSVisibility : int32_t {
    // Zero hides here, while the CSS initial value, visible, is 2.
    kSVGVisibilityHidden = 0,
    kSVGVisibilityCollapse = 1,
    kSVGVisibilityVisible = 2
};

enum SVGOverflow : int32_t {
    // The CSS value auto has no number of its own here.
    kSVGOverflowVisible = 0,
    kSVGOverflowHidden = 1,
    kSVGOverflowScroll = 2
};

enum SVGCSSDisplay : int32_t {
    // In SVG only none stops an element from being rendered; the other values all draw it, so test
    // against 0 and not for inline.
    kSVGDisplayNone = 0,
    kSVGDisplayInline = 1,
    kSVGDisplayBlock = 2,
    kSVGDisplayListItem = 3,
    kSVGDisplayRunIn = 4,
    kSVGDisplayCompact = 5,
    kSVGDisplayMarker = 6,
    kSVGDisplayTable = 7,
    kSVGDisplayInlineTable = 8,
    kSVGDisplayTableRowGroup = 9,
    kSVGDisplayTableHeaderGroup = 10,
    kSVGDisplayTableFooterGroup = 11,
    kSVGDisplayTableRow = 12,
    kSVGDisplayTableColumnGroup = 13,
    kSVGDisplayTableColumn = 14,
    kSVGDisplayTableCell = 15,
    kSVGDisplayTableCaption = 16
};

// A bit set: 1 painted, 2 fill, 4 stroke, 8 only when visible.
enum SVGPointerEvents : int32_t {
    kSVGPointerEventsNone = 0,
    kSVGPointerEventsPainted = 1,
    kSVGPointerEventsFill = 2,
    kSVGPointerEventsStroke = 4,
    // Fill and stroke together, 2 + 4; adding the visible bit, 8, gives kSVGPointerEventsVisible,
    // 14. Test single bits with a mask: comparing with kSVGPointerEventsFill would miss 6, 10 and
    // 14, which contain it.
    kSVGPointerEventsAll = 6,
    kSVGPointerEventsVisiblePainted = 9,
    kSVGPointerEventsVisibleFill = 10,
    kSVGPointerEventsVisibleStroke = 12,
    kSVGPointerEventsVisible = 14
};

enum SVGWritingMode : int32_t {
    kSVGWritingModeLrTb = 0,
    kSVGWritingModeRlTb = 1,
    kSVGWritingModeTbRl = 2,
    // The short forms mean the same as the long ones three places earlier, so a test for vertical
    // text has to accept both 2 and 5.
    kSVGWritingModeLr = 3,
    kSVGWritingModeRl = 4,
    kSVGWritingModeTb = 5
};

// The angles -360, -270, -180, -90, 0, 90, 180, 270, 360 as 0 to 8, and
// auto (vertical text only) as 9.
enum SVGGlyphOrientation : int32_t {
    kSVGGlyphOrientationMinus360 = 0,
    // The number is the angle divided by 90, plus 4: 270 gives 3 + 4 = 7. Values 1 to 3 are valid
    // though they have no name. Check for auto before converting back, since 9 would come out as
    // 450 degrees.
    kSVGGlyphOrientation0 = 4,
    kSVGGlyphOrientation90 = 5,
    kSVGGlyphOrientation180 = 6,
    kSVGGlyphOrientation270 = 7,
    kSVGGlyphOrientation360 = 8,
    kSVGGlyphOrientationAuto = 9
};

// The baselines a glyph can be aligned on: the alignment-baseline values
// that name a baseline (auto and baseline pick one of these).
enum SVGBaselineIdentifier : int32_t {
    kSVGBaselineTop = 0,
    kSVGBaselineBeforeEdge = 1,
    kSVGBaselineTextTop = 2,
    kSVGBaselineTextBeforeEdge = 3,
    kSVGBaselineBottom = 4,
    kSVGBaselineAfterEdge = 5,
    kSVGBaselineTextBottom = 6,
    kSVGBaselineTextAfterEdge = 7,
    kSVGBaselineMiddle = 8,
    kSVGBaselineCentral = 9,
    kSVGBaselineIdeographic = 10,
    kSVGBaselineAlphabetic = 11,
    kSVGBaselineHanging = 12,
    kSVGBaselineMathematical = 13
};

enum SVGDirection : int32_t { kSVGDirectionLtr = 0, kSVGDirectionRtl = 1 };

enum SVGUnicodeBidi : int32_t {
    kSVGUnicodeBidiNormal = 0,
    kSVGUnicodeBidiEmbed = 1,
    kSVGUnicodeBidiOverride = 2
};

enum SVGTextAnchor : int32_t {
    kSVGTextAnchorStart = 0,
    kSVGTextAnchorMiddle = 1,
    kSVGTextAnchorEnd = 2
};

enum SVGFontStyle : int32_t {
    kSVGFontStyleNormal = 0,
    kSVGFontStyleItalic = 1,
    kSVGFontStyleOblique = 2
};

enum SVGFontVariant : int32_t { kSVGFontVariantNormal = 0, kSVGFontVariantSmallCaps = 1 };

// normal, bold, bolder, lighter, then 100 to 900 as 4 to 12.
enum SVGFontWeight : int32_t {
    kSVGFontWeightNormal = 0,
    kSVGFontWeightBold = 1,
    kSVGFontWeightBolder = 2,
    kSVGFontWeightLighter = 3,
    // A numeric weight is stored as its hundreds plus 3, so 500 is 8, a valid value without a
    // name. CSS treats normal as 400 and bold as 700, yet they are stored as 0 and 1 and not as 7
    // and 10, so comparing the raw numbers does not compare weights.
    kSVGFontWeight100 = 4,
    kSVGFontWeight400 = 7,
    kSVGFontWeight700 = 10,
    kSVGFontWeight900 = 12
};

enum SVGFontStretch : int32_t {
    // Narrower and wider are relative to the inherited width and must be resolved first. Only 2 to
    // 10 run in order from narrowest to widest, with normal in the middle at 6.
    kSVGFontStretchNarrower = 0,
    kSVGFontStretchWider = 1,
    kSVGFontStretchUltraCondensed = 2,
    kSVGFontStretchExtraCondensed = 3,
    kSVGFontStretchCondensed = 4,
    kSVGFontStretchSemiCondensed = 5,
    kSVGFontStretchNormal = 6,
    kSVGFontStretchSemiExpanded = 7,
    kSVGFontStretchExpanded = 8,
    kSVGFontStretchExtraExpanded = 9,
    kSVGFontStretchUltraExpanded = 10
};

#endif // SVG_PROPERTY_KEYWORDS_H
