// The atoms the trait code names by number must name the right texts.
#include "TraitAtoms.h"

#include <gtest/gtest.h>

#include <string>

#include "SVGAtom.h"
#include "XPAtom.h"

namespace {

// Checks each listed constant against the text it must stand for. The constants are plain numbers,
// so a shifted or mistyped one would still compile and quietly select another atom; comparing the
// texts is what exposes it. A constant without a row in the table is not checked, so a new one
// needs its own row.
TEST(TraitAtoms, NameTheirTexts)
{
    // Nothing below mentions this object again, as the lookups go through the static XPAtom::atom.
    // It is constructed ahead of them and stays alive until the loop has finished.
    SVGAtom atoms;
    // Each row pairs a constant with its exact text. For the separator atoms the order of the
    // characters counts as well: the blanks start with the space, while the comma set ends with
    // it. Code that splits text takes its separators from an atom's text, as the linked trait
    // container does, so a wrong number there would change where values are split, not just a
    // name.
    const std::pair<int, const char*> named[] = {
        {kTraitAtomSemicolon, ";"},
        {kTraitAtomParenAndBlanks, "( \r\n\t"},
        {kTraitAtomBlanks, " \r\n\t"},
        {kTraitAtomCommaAndBlanks, ",\r\n\t "},
        {kTraitAtomKelvoBlendingMode, ">:kelvo-blending-mode"},
        {kTraitAtomKelvoFillOpacityShare, ">:kelvo-fill-opacity-share"},
        {kTraitAtomKelvoKnockout, ">:kelvo-knockout"},
        {kTraitAtomKelvoOpacityShare, ">:kelvo-opacity-share"},
        {kTraitAtomKelvoStrokeOpacityShare, ">:kelvo-stroke-opacity-share"},
        {kTraitAtomAlignmentBaseline, "alignment-baseline"},
        {kTraitAtomBaselineShift, "baseline-shift"},
        {kTraitAtomClip, "clip"},
        {kTraitAtomClipPath, "clip-path"},
        {kTraitAtomClipRule, "clip-rule"},
        {kTraitAtomColor, "color"},
        {kTraitAtomColorInterpolation, "color-interpolation"},
        {kTraitAtomColorInterpolationFilters, "color-interpolation-filters"},
        {kTraitAtomColorProfile, "color-profile"},
        {kTraitAtomColorRendering, "color-rendering"},
        {kTraitAtomDirection, "direction"},
        {kTraitAtomDisplay, "display"},
        {kTraitAtomDominantBaseline, "dominant-baseline"},
        {kTraitAtomEnableBackground, "enable-background"},
        {kTraitAtomFill, "fill"},
        {kTraitAtomFillOpacity, "fill-opacity"},
        {kTraitAtomFillRule, "fill-rule"},
        {kTraitAtomFilter, "filter"},
        {kTraitAtomFloodColor, "flood-color"},
        {kTraitAtomFloodOpacity, "flood-opacity"},
        {kTraitAtomFont, "font"},
        {kTraitAtomFontFamily, "font-family"},
        {kTraitAtomFontSize, "font-size"},
        {kTraitAtomFontSizeAdjust, "font-size-adjust"},
        {kTraitAtomFontStretch, "font-stretch"},
        {kTraitAtomFontStyle, "font-style"},
        {kTraitAtomFontVariant, "font-variant"},
        {kTraitAtomFontWeight, "font-weight"},
        {kTraitAtomGlyphOrientationHorizontal, "glyph-orientation-horizontal"},
        {kTraitAtomGlyphOrientationVertical, "glyph-orientation-vertical"},
        {kTraitAtomImageRendering, "image-rendering"},
        {kTraitAtomKerning, "kerning"},
        {kTraitAtomLetterSpacing, "letter-spacing"},
        {kTraitAtomLightingColor, "lighting-color"},
        {kTraitAtomMarker, "marker"},
        {kTraitAtomMarkerEnd, "marker-end"},
        {kTraitAtomMarkerMid, "marker-mid"},
        {kTraitAtomMarkerStart, "marker-start"},
        {kTraitAtomMask, "mask"},
        {kTraitAtomOpacity, "opacity"},
        {kTraitAtomOverflow, "overflow"},
        {kTraitAtomPointerEvents, "pointer-events"},
        {kTraitAtomShapeRendering, "shape-rendering"},
        {kTraitAtomStopColor, "stop-color"},
        {kTraitAtomStopOpacity, "stop-opacity"},
        {kTraitAtomStroke, "stroke"},
        {kTraitAtomStrokeDasharray, "stroke-dasharray"},
        {kTraitAtomStrokeDashoffset, "stroke-dashoffset"},
        {kTraitAtomStrokeLinecap, "stroke-linecap"},
        {kTraitAtomStrokeLinejoin, "stroke-linejoin"},
        {kTraitAtomStrokeMiterlimit, "stroke-miterlimit"},
        {kTraitAtomStrokeOpacity, "stroke-opacity"},
        {kTraitAtomStrokeWidth, "stroke-width"},
        {kTraitAtomTextAnchor, "text-anchor"},
        {kTraitAtomTextDecoration, "text-decoration"},
        {kTraitAtomTextRendering, "text-rendering"},
        {kTraitAtomUnicodeBidi, "unicode-bidi"},
        {kTraitAtomVisibility, "visibility"},
        {kTraitAtomWordSpacing, "word-spacing"},
        {kTraitAtomWritingMode, "writing-mode"},
        {kTraitAtomAccumulate, "accumulate"},
        {kTraitAtomAuto, "auto"},
        {kTraitAtomAutoReverse, "auto-reverse"},
        {kTraitAtomCaption, "caption"},
        {kTraitAtomFalse, "false"},
        {kTraitAtomIcon, "icon"},
        {kTraitAtomId, "id"},
        {kTraitAtomIndefinite, "indefinite"},
        {kTraitAtomMenu, "menu"},
        {kTraitAtomMessageBox, "message-box"},
        {kTraitAtomRepeat, "repeat"},
        {kTraitAtomSmallCaption, "small-caption"},
        {kTraitAtomStatusBar, "status-bar"},
        {kTraitAtomTransform, "transform"},
        {kTraitAtomTrue, "true"},
    };
    // The comparison is by characters, not by pointer, and is case-sensitive. EXPECT lets the loop
    // go on after a mismatch, so one run reports every wrong row. The number is added to the
    // message because the two texts alone do not show which value was looked up: if the constant
    // for "clip" named "clip-path", the failure would print both texts and the number behind them.
    for (const auto& atom : named)
        EXPECT_STREQ(atom.second, XPAtom::atom(atom.first).c_str()) << atom.first;
}

} // namespace
