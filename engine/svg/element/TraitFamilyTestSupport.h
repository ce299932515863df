// Test doubles for the trait container families: a host context that
// records its status line, an element that can paint (a gradient in
// miniature), and one set of containers built once per test program, as
// the element tables build them: the CSS properties the tests use in the
// global table, and three element types (one with many attributes, a
// polygon and a polyline). Header only: no part of the library.
#ifndef TRAIT_FAMILY_TEST_SUPPORT_H
#define TRAIT_FAMILY_TEST_SUPPORT_H

#include <cfloat>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CColorTraitContainers.h"
#include "CEnumTraitContainers.h"
#include "CGeometryTraitContainers.h"
#include "CLengthTraitContainers.h"
#include "CListTraitContainers.h"
#include "CPathTraitContainers.h"
#include "CSSParser.h"
#include "CSSValue.h"
#include "CScalarTraitContainers.h"
#include "CShorthandTraitContainers.h"
#include "CStringTraitContainers.h"
#include "CStrokeAndTextTraitContainers.h"
#include "CTimeTraitContainers.h"
#include "SVGAtom.h"
#include "RecordingSVGContext.h"
#include "SVGDrawDocument.h"
#include "SVGElementImpl.h"
#include "SVGElementTestSupport.h"
#include "SVGIdManager.h"
#include "SVGElementValues.h"
#include "TraitAtoms.h"
#include "XPAtom.h"
#include "XPUString.h"

namespace familytest {

using svgtest::TestElement;

// Attribute atoms the element types below use.
enum Atom : int {
    // The values are atom ids given by hand, with gaps and out of numeric order, so a new entry
    // needs its own explicit number. Being an unscoped enum with an int base, an entry passes
    // directly where a container or the helpers below take an int atom.
    kAtomEnableZoomAndPanControls = 48,
    kAtomAttributeNS = 84,
    kAtomBegin = 99,
    kAtomD = 150,
    kAtomDur = 180,
    kAtomDx = 181,
    kAtomHeight = 281,
    kAtomHref = 290,
    kAtomOffset = 411,
    kAtomOrder = 447,
    kAtomOrient = 442,
    kAtomPause = 466,
    kAtomPoints = 470,
    kAtomPreserveAspectRatio = 479,
    kAtomKeySplines = 325,
    kAtomKeyTimes = 326,
    kAtomRepeatCount = 499,
    kAtomRepeatDur = 501,
    kAtomRotate = 513,
    kAtomStdDeviation = 563,
    kAtomType = 638,
    kAtomValues = 659,
    kAtomViewBox = 666,
    kAtomWidth = 681,
    kAtomX = 685,
    kAtomXmlns = 709,
    // Keywords of the tables below.
    kAtomMinus360 = 11,
    kAtomMinus270 = 12,
    kAtomMinus180 = 13,
    kAtomMinus90 = 14,
    // From here the digits in a name are the keyword's text, not its value: kAtom400 is atom 28,
    // the id for the keyword 400.
    kAtom0 = 15,
    kAtom90 = 20,
    kAtom100 = 21,
    kAtom180 = 23,
    kAtom200 = 24,
    kAtom270 = 25,
    kAtom300 = 26,
    kAtom360 = 27,
    kAtom400 = 28,
    kAtom500 = 29,
    kAtom600 = 30,
    kAtom700 = 31,
    kAtom800 = 32,
    kAtom900 = 33,
    kAtomAll = 60,
    kAtomBaseline = 96,
    kAtomBold = 107,
    kAtomBolder = 108,
    kAtomButt = 110,
    kAtomCentral = 115,
    kAtomCollapse = 128,
    kAtomCondensed = 139,
    kAtomDependents = 154,
    kAtomEvenodd = 194,
    kAtomHidden = 284,
    kAtomItalic = 312,
    kAtomLighter = 342,
    kAtomMeet = 371,
    kAtomNone = 399,
    kAtomNonzero = 404,
    kAtomNormal = 405,
    kAtomOblique = 408,
    kAtomRound = 514,
    kAtomSlice = 543,
    kAtomSmallCaps = 546,
    kAtomSquare = 557,
    kAtomSub = 583,
    kAtomSuper = 586,
    kAtomVisible = 670,
    kAtomVisiblePainted = 672,
    kAtomXMidYMid = 699,
    kAtomXMinYMin = 704
};

// A table entry pairs a keyword's atom with the value stored for it. The stored value is
// independent of position: visible comes first here yet stores 2. Containers receive such a table
// as a pointer plus a separate count, so adding an entry means changing the count where the table
// is used.
inline const CTraitContainer::EnumValue kVisibilityKeywords[] = {
    {kAtomVisible, 2}, {kAtomCollapse, 1}, {kAtomHidden, 0}};
inline const CTraitContainer::EnumValue kFillRuleKeywords[] = {{kAtomNonzero, 0},
                                                               {kAtomEvenodd, 1}};
inline const CTraitContainer::EnumValue kLinecapKeywords[] = {
    {kAtomButt, 0}, {kAtomRound, 1}, {kAtomSquare, 2}};
// The stored values are neither consecutive nor sorted, so they can't serve as indexes into this
// table: all is the fourth entry and stores 6.
inline const CTraitContainer::EnumValue kPointerEventsKeywords[] = {
    {kAtomNone, 0}, {kAtomVisiblePainted, 9}, {kAtomVisible, 14}, {kAtomAll, 6}};
inline const CTraitContainer::EnumValue kFontStyleKeywords[] = {
    {kAtomNormal, 0}, {kAtomItalic, 1}, {kAtomOblique, 2}};
inline const CTraitContainer::EnumValue kFontVariantKeywords[] = {{kAtomNormal, 0},
                                                                  {kAtomSmallCaps, 1}};
// The named weights and the numeric ones have separate values, so normal (0) and 400 (7) are
// stored differently, as are bold (1) and 700 (10). A test that sets one and expects the other's
// value fails.
inline const CTraitContainer::EnumValue kFontWeightKeywords[] = {
    {kAtomNormal, 0}, {kAtomBold, 1},  {kAtomBolder, 2}, {kAtomLighter, 3}, {kAtom100, 4},
    {kAtom200, 5},    {kAtom300, 6},   {kAtom400, 7},    {kAtom500, 8},     {kAtom600, 9},
    {kAtom700, 10},   {kAtom800, 11},  {kAtom900, 12}};
// Two keywords are enough for the tests. They keep the values 4 and 6 rather than being renumbered
// from 0, and the container's default of 6 relies on that.
inline const CTraitContainer::EnumValue kFontStretchKeywords[] = {{kAtomCondensed, 4},
                                                                  {kAtomNormal, 6}};
inline const CTraitContainer::EnumValue kAlignmentKeywords[] = {{kTraitAtomAuto, 14},
                                                                {kAtomBaseline, 15},
                                                                {kAtomCentral, 9}};
// For the angles the stored value v means (v - 4) * 90 degrees: 0 gives -360, 4 gives 0 and 5
// gives 90. The pattern ends at 360 with 8; auto takes 9 and is not an angle.
inline const CTraitContainer::EnumValue kGlyphOrientationKeywords[] = {
    {kAtomMinus360, 0}, {kAtomMinus270, 1}, {kAtomMinus180, 2}, {kAtomMinus90, 3},
    {kAtom0, 4},        {kAtom90, 5},       {kAtom180, 6},      {kAtom270, 7},
    {kAtom360, 8},      {kTraitAtomAuto, 9}};
inline const CTraitContainer::EnumValue kBaselineShiftKeywords[] = {
    {kAtomBaseline, 0}, {kAtomSub, 1}, {kAtomSuper, 2}};
// These values pair with kMeetOrSliceKeywords: preserveAspectRatio stores the alignment itself and
// leaves the meet or slice half to a linked container.
inline const CTraitContainer::EnumValue kAlignKeywords[] = {{kAtomXMinYMin, 1},
                                                            {kAtomXMidYMid, 5}};
inline const CTraitContainer::EnumValue kMeetOrSliceKeywords[] = {{kAtomMeet, 1},
                                                                  {kAtomSlice, 2}};
inline const CTraitContainer::EnumValue kPauseKeywords[] = {
    {kAtomNone, 0}, {kAtomAll, 1}, {kAtomDependents, 2}};

// The bound of a number or length that has none of its own.
const float kBig = FLT_MAX;
// Passed in the argument after the atom by the containers below, and as the atom itself by the
// hidden ones, which have no attribute name of their own.
const int kNo = CTraitContainer::kNoAtom;
// The namespace type of CSS properties.
const long kCSS = 1;
const long kPlain = kNamespaceTypeAnonymous;

// Builds a length that holds a keyword instead of a number. It is needed for the default of
// baselineShift, where keyword 0 is baseline in kBaselineShiftKeywords.
inline SVGLength keywordLength(int32_t keyword)
{
    SVGLength length;
    length.setKeyword(keyword);
    return length;
}

// Members are initialized in declaration order, so the list heads must stay above the containers.
// Declared below them, a head would be passed on before its own initializer had run, and that
// initializer would then set it to null again. Containers that take the address of another one are
// likewise placed after it.
struct FamilyTables {
    CTraitContainer* properties = nullptr;
    // The list that FamilyTest::make gives an element when the caller names none, and the one the
    // root element uses.
    CTraitContainer* element = nullptr;
    CTraitContainer* polygon = nullptr;
    CTraitContainer* polyline = nullptr;
    // Kept apart from the element list so that orderRows and meetOrSlice are not attributes of an
    // element by themselves. They are reached through the pointers that order and
    // preserveAspectRatio receive.
    CTraitContainer* hidden = nullptr;

    // CSS properties, as the property table builds them.
    CFloatTraitContainer fillOpacity{
        properties, kTraitAtomFillOpacity, kNo, 0xc1, kCSS, 0x8, 1, 0, 1};
    CFloatTraitContainer opacity{properties, kTraitAtomOpacity, kNo, 0x81, kCSS, 0x80, 1, 0, 1};
    // The last three arguments are the default, the lower bound and the upper bound: 4 when unset,
    // no less than 1, and no upper limit of its own.
    CFloatTraitContainer strokeMiterlimit{
        properties, kTraitAtomStrokeMiterlimit, kNo, 0xc1, kCSS, 0x8, 4, 1, kBig};
    CFloatTraitContainerWithShorthand fontSizeAdjust{
        properties, kTraitAtomFontSizeAdjust, kNo, 0x40c1, kCSS, 0x20, 0, 0, kBig};
    // The default is a number with its unit, 1 in user units, followed by the bounds. The lower
    // bound of 0 rules out negative widths, whereas letterSpacing below starts at -kBig because
    // negative spacing is valid.
    CSVGLengthTraitContainer strokeWidth{
        properties, kTraitAtomStrokeWidth, kNo, 0xc1, kCSS, 0x8, 1, kSVGLengthUserUnits, 0, kBig};
    CSVGFontSizeTraitContainer fontSize{
        properties, kTraitAtomFontSize, kNo, 0x40c1, kCSS, 0x20, 12, kSVGLengthUserUnits, 0, kBig};
    CFloatNormalOrLengthTraitContainer letterSpacing{
        properties, kTraitAtomLetterSpacing, kNo, 0xc1, kCSS, 0x800, 0, kSVGLengthUserUnits, -kBig,
        kBig};
    // After the flags come the default, the number of table entries and the table. The default is
    // a stored value and not an index: 2 is visible, the first of the three entries.
    CEnumTraitContainer visibility{
        properties, kTraitAtomVisibility, kNo, 0xc1, kCSS, 0x80, 2, 3, kVisibilityKeywords};
    // The default 9 is visiblePainted. Read as an index it would lie far outside the four entries.
    CEnumTraitContainer pointerEvents{
        properties, kTraitAtomPointerEvents, kNo, 0xc1, kCSS, 0x80, 9, 4, kPointerEventsKeywords};
    CEnumTraitContainer strokeLinecap{
        properties, kTraitAtomStrokeLinecap, kNo, 0xc1, kCSS, 0x8, 0, 3, kLinecapKeywords};
    CEnumTraitContainer fillRule{
        properties, kTraitAtomFillRule, kNo, 0xc1, kCSS, 0x8, 0, 2, kFillRuleKeywords};
    CEnumTraitContainer alignmentBaseline{
        properties, kTraitAtomAlignmentBaseline, kNo, 0x81, kCSS, 0x800, 14, 3, kAlignmentKeywords};
    CEnumTraitContainerWithShorthand fontStyle{
        properties, kTraitAtomFontStyle, kNo, 0x40c1, kCSS, 0x20, 0, 3, kFontStyleKeywords};
    CEnumTraitContainerWithShorthand fontVariant{
        properties, kTraitAtomFontVariant, kNo, 0x40c1, kCSS, 0x20, 0, 2, kFontVariantKeywords};
    // The default 6 is normal, although the table has just two entries.
    CEnumTraitContainerWithShorthand fontStretch{
        properties, kTraitAtomFontStretch, kNo, 0x40c1, kCSS, 0x20, 6, 2, kFontStretchKeywords};
    CEnumTraitContainerWithShorthand fontWeight{
        properties, kTraitAtomFontWeight, kNo, 0x40c1, kCSS, 0x20, 0, 13, kFontWeightKeywords};
    // The default 9 is auto, the one entry of the ten that is not an angle.
    CGlyphOrientationTraitContainer glyphOrientationVertical{
        properties, kTraitAtomGlyphOrientationVertical, kNo, 0xc5, kCSS, 0x800, 9, 10,
        kGlyphOrientationKeywords};
    CEnableBackgroundContainer enableBackground{
        properties, kTraitAtomEnableBackground, kNo, 0x05, kCSS, 0x2, CEnableBackground()};
    // This container and the next sit in the same list as the CSS properties but carry another
    // namespace type, so membership of the properties list does not imply kCSS.
    CBoolTraitContainer kelvoKnockout{
        properties, kTraitAtomKelvoKnockout, kNo, 0x81, kNamespaceTypeKelvo, 0x80, false};
    CFloatTraitContainer kelvoOpacityShare{
        properties, kTraitAtomKelvoOpacityShare, kNo, 0x81, kNamespaceTypeKelvo, 0x80, 1, 0, 1};
    // The default is a keyword, not a length, so this uses the constructor that takes a ready
    // SVGLength. The three keywords come before the bounds, which leave lengths of either sign
    // open.
    CSVGLengthTraitContainer baselineShift{
        properties, kTraitAtomBaselineShift, kNo, 0x81, kCSS, 0x800, keywordLength(0), 3,
        kBaselineShiftKeywords, -kBig, kBig};
    CXPStringTraitContainer colorProfile{
        properties, kTraitAtomColorProfile, kNo, 0x881, kCSS, 0x100, XPString()};
    // The id type at the end tells what kind of reference the property makes. filter and clipPath
    // share one class and differ in their atom and in this type.
    CXPStringCSSValueNoneOrURITraitContainer filter{
        properties, kTraitAtomFilter, kNo, 0x81, kCSS, 0x80, XPString(), kSVGIdTypeFilter};
    CXPStringCSSValueNoneOrURITraitContainer clipPath{
        properties, kTraitAtomClipPath, kNo, 0x81, kCSS, 0x80, XPString(), kSVGIdTypeClipPath};
    CXPMarkerContainer marker{
        properties, kTraitAtomMarker, kNo, 0x2881, kCSS, 0, XPString(), kSVGIdTypeMarker};
    // The start, mid and end markers each have their own id type, so references to the same marker
    // id from different positions can be told apart.
    CXPSpecificMarkerContainer markerStart{
        properties, kTraitAtomMarkerStart, kNo, 0x40c1, kCSS, 0x400, XPString(),
        kSVGIdTypeMarkerStart};
    CXPSpecificMarkerContainer markerMid{
        properties, kTraitAtomMarkerMid, kNo, 0x40c1, kCSS, 0x400, XPString(), kSVGIdTypeMarkerMid};
    CXPSpecificMarkerContainer markerEnd{
        properties, kTraitAtomMarkerEnd, kNo, 0x40c1, kCSS, 0x400, XPString(), kSVGIdTypeMarkerEnd};
    CSVGStringListTraitContainerWithShorthand fontFamily{
        properties, kTraitAtomFontFamily, kNo, 0x40c1, kCSS, 0x20, SVGStringList()};
    // The shorthand that seven of the containers above name through setShorthandAtom in the
    // constructor: the size, size adjustment, style, variant, stretch, weight and family.
    CXPFontTraitContainer font{properties, kTraitAtomFont, kNo, 0x2081, kCSS, 0, XPString()};
    CDashArrayTraitContainer strokeDasharray{
        properties, kTraitAtomStrokeDasharray, kNo, 0xc1, kCSS, 0x8, SVGDashArray()};
    CSVGColorTraitContainer stopColor{
        properties, kTraitAtomStopColor, kNo, 0x81, kCSS, 0x40, SVGColor(0.0f, 0.0f, 0.0f)};
    CColorTraitContainer floodColor{
        properties, kTraitAtomFloodColor, kNo, 0x81, kCSS, 0x4, SVGRGBAQuad{0, 0, 0, 255}};
    CColorTraitContainer color{
        properties, kTraitAtomColor, kNo, 0xc1, kCSS, 0x1, SVGRGBAQuad{0, 0, 0, 255}};
    CSVGPaintTraitContainer stroke{
        properties, kTraitAtomStroke, kNo, 0xc1, kCSS, 0x8, SVGPaint(), kSVGIdTypeStroke};
    // The default is the colour black, given as three zero components, while stroke starts from a
    // default-constructed SVGPaint. The two defaults are therefore not interchangeable.
    CSVGPaintTraitContainer fill{
        properties, kTraitAtomFill, kNo, 0xc1, kCSS, 0x8, SVGPaint(0, 0, 0), kSVGIdTypeFill};
    CTextDecorationTraitContainer textDecoration{
        properties, kTraitAtomTextDecoration, kNo, 0x81, kCSS, 0x800, 1};
    CSVGRectTraitContainer clip{properties, kTraitAtomClip, kNo, 0x81, kCSS, 0x2000, SVGRectType()};

    // Hidden halves of the linked attributes.
    CIntTraitContainer orderRows{hidden, kNo, kNo, 0x02, kPlain, 0, 3};
    // The second half of preserveAspectRatio. The default 1 is meet, which together with that
    // container's own default 5 gives xMidYMid meet, the default in the SVG specification.
    CEnumTraitContainer meetOrSlice{hidden, kNo, kNo, 0x02, kPlain, 0, 1, 2, kMeetOrSliceKeywords};

    // One element type's attributes.
    CTransformTraitContainer transform{
        element, kTraitAtomTransform, kNo, 0x02, kPlain, 0, SVGMatrix::identity};
    CSVGLengthTraitContainer x{
        element, kAtomX, kNo, 0x02, kPlain, 0, 0, kSVGLengthUserUnits, -kBig, kBig};
    // Differs from x in its lower bound: a width starts at 0, a position may be negative.
    CSVGLengthTraitContainer width{
        element, kAtomWidth, kNo, 0x02, kPlain, 0, 0, kSVGLengthUserUnits, 0, kBig};
    CSVGLengthPairTraitContainer stdDeviation{
        element, kAtomStdDeviation, kNo, 0x202, kPlain, 0, 0, kSVGLengthUserUnits};
    CRepeatCountTraitContainer repeatCount{
        element, kAtomRepeatCount, kNo, 0x02, kPlain, 0, CRepeatCountTraitContainer::kNoCount};
    CFloatOrPercentTraitContainer offset{element, kAtomOffset, kNo, 0x02, kPlain, 0, 0, 0, 1};
    CSVGFloatArrayTraitContainer keyTimes{
        element, kAtomKeyTimes, kNo, 0x02, kPlain, 0, SVGObjectArray<float>(), 1,
        &CSVGFloatArrayTraitContainer::validateKeyTimes};
    // A spline in keySplines is four control point numbers, which the 4 here matches; keyTimes is
    // a plain list and passes 1. Each also names its own validation function, so the two are not
    // checked by the same rule.
    CSVGFloatArrayTraitContainer keySplines{
        element, kAtomKeySplines, kNo, 0x02, kPlain, 0, SVGObjectArray<float>(), 4,
        &CSVGFloatArrayTraitContainer::validateKeySplines};
    CAnimTimeArrayTraitContainer begin{
        element, kAtomBegin, kNo, 0x02, kPlain, 0, SVGObjectArray<SVGSpecifiedTime>()};
    CAnimTimeTraitContainer dur{element, kAtomDur, kNo, 0x02, kPlain, 0, SVGSpecifiedTime()};
    CAnimTimeNoEventsTraitContainer repeatDur{
        element, kAtomRepeatDur, kNo, 0x02, kPlain, 0, SVGSpecifiedTime()};
    CSVGRectangleTraitContainer viewBox{
        element, kAtomViewBox, kNo, 0x02, kPlain, 0, SVGRectangle{0, 0, 0, 0}};
    CPathPathTraitContainer d{element, kAtomD, kNo, 0x02, kPlain, 0, SVGPathType()};
    CObjectReferenceTraitContainer href{
        element, kAtomHref, kNo, 0x02, kNamespaceTypeXLink, 0, kSVGIdTypeUseHref};
    // The 3 is the default of the first number and orderRows holds the second, also 3 by default,
    // so an unset order reads as 3 by 3.
    CLinkedIntTraitContainer order{element, kAtomOrder, kNo, 0x02, kPlain, 0, 3, &orderRows};
    CLinkedEnumTraitContainer preserveAspectRatio{
        element, kAtomPreserveAspectRatio, kNo, 0x02, kPlain, 0, 5, 2, kAlignKeywords,
        &meetOrSlice};
    CRotateAngleContainer orient{element, kAtomOrient, kNo, 0x02, kPlain, 0, CRotateAngle(), false};
    CRotateAngleContainer rotate{element, kAtomRotate, kNo, 0x02, kPlain, 0, CRotateAngle(), true};
    CStringArrayTraitContainer values{
        element, kAtomValues, kNo, 0x02, kPlain, 0, SVGObjectArray<XPString>(), nullptr};
    CNamespaceTraitContainer attributeNS{
        element, kAtomAttributeNS, kNo, 0x02, kNamespaceTypeKelvo, 0, 2};
    CEnumWithTimeTraitContainer pause{
        element, kAtomPause, kNo, 0x402, kNamespaceTypeKelvo, 0, 0, 3, kPauseKeywords};
    CUnusedAttributeTraitContainer xmlns{element, kAtomXmlns, kNo, 0x06, kNamespaceTypeXMLNS, 0};
    CBoolTraitContainer enableZoomAndPanControls{
        element, kAtomEnableZoomAndPanControls, kNo, 0x06, kPlain, 0, true};
    CSVGLengthArrayTraitContainer dx{
        element, kAtomDx, kNo, 0x02, kPlain, 0, SVGObjectArray<SVGLength>(), 0, nullptr};
    CXPStringTraitContainer type{element, kAtomType, kNo, 0x06, kPlain, 0, XPString("text/css")};
    // Uses the same atom as the fontStyle property but belongs to the element list and the plain
    // namespace type. A lookup by atom alone would be ambiguous, which is why set and get below
    // take isCSS.
    CEnumTraitContainer fontStyleAttribute{
        element, kTraitAtomFontStyle, kNo, 0x02, kPlain, 0, 0, 3, kFontStyleKeywords};

    // polygon and polyline have separate lists for the same atom and container class, with
    // different flags. A test for one shape must create its element with that shape's list.
    CPathPolyTraitContainer polygonPoints{
        polygon, kAtomPoints, kNo, 0x8002, kPlain, 0, SVGPathType()};
    CTransformTraitContainer polygonTransform{
        polygon, kTraitAtomTransform, kNo, 0x02, kPlain, 0, SVGMatrix::identity};
    CPathPolyTraitContainer polylinePoints{
        polyline, kAtomPoints, kNo, 0x02, kPlain, 0, SVGPathType()};

    // The body runs once the containers above exist, so they can be linked to their shorthand and
    // the finished property list can be published.
    FamilyTables()
    {
        fontSizeAdjust.setShorthandAtom(kTraitAtomFont);
        fontSize.setShorthandAtom(kTraitAtomFont);
        fontStyle.setShorthandAtom(kTraitAtomFont);
        fontVariant.setShorthandAtom(kTraitAtomFont);
        fontStretch.setShorthandAtom(kTraitAtomFont);
        fontWeight.setShorthandAtom(kTraitAtomFont);
        fontFamily.setShorthandAtom(kTraitAtomFont);
        // Sets static state of SVGElementValues, so a second FamilyTables would replace the list
        // for every element in the program. Use tables() instead of creating another.
        SVGElementValues::m_CSSPropertiesTraitContainerList = properties;
        SVGElementValues::m_pGlobalAttributeTraitContainerList = nullptr;
    }
};

// Builds the tables on the first call and returns the same object afterwards. Because the function
// is inline, the test sources of one program share its statics.
inline FamilyTables& tables()
{
    // Must stay above the tables: the statics are constructed in this order, so the atoms exist
    // before any container does, and they are destroyed in reverse, so the atoms also outlive the
    // containers.
    static SVGAtom atoms;
    static FamilyTables built;
    return built;
}

using StatusContext = svgtest::RecordingSVGContext;

// A gradient in miniature: a paint server.
class PaintServerElement : public svgtest::TestElement {
public:
    using svgtest::TestElement::TestElement;
    // The one difference from TestElement, whose constructors are inherited, so it is created with
    // the same arguments.
    bool isPaintServer() const override { return true; }
};

// A document with a root element of the test element type; elements made
// with `make` are appended to the root (in the document) unless detached.
class FamilyTest : public ::testing::Test {
protected:
    // The member order matters. t is bound before make reads t.element, and context is declared
    // before document, which holds its address and is destroyed first.
    FamilyTest() : t(tables()), document(&context)
    {
        // Passes false for attach because make would otherwise append to root, which has no value
        // until this assignment is done.
        root = make("svg", t.element, false);
        document.appendChild(root);
    }

    // An attached element belongs to the tree, so the caller must not delete the returned pointer.
    // With attach false the caller owns it. Either way it is created with the fixture's document.
    svgtest::TestElement* make(const char* name, CTraitContainer* list = nullptr,
                               bool attach = true)
    {
        auto* e = new svgtest::TestElement(XPString(name), XPString(), nullptr, nullptr, &document,
                                     list ? list : t.element);
        if (attach)
            root->appendChild(e);
        return e;
    }
    // An element outside the document (owned by the test).
    std::unique_ptr<svgtest::TestElement> detached(const char* name = "g")
    {
        // Attaching is switched off so that the unique_ptr is the sole owner. To append the
        // element later, call release() on the pointer first, or it would be deleted while still
        // in the tree.
        return std::unique_ptr<svgtest::TestElement>(make(name, nullptr, false));
    }

    // Sends the text through the trait list's own parsing and returns its result. Pass isCSS as
    // true for a property such as opacity; the default addresses a plain attribute.
    static bool set(SVGElementImpl* e, int atom, const char* text, bool isCSS = false)
    {
        return e->getTraitList().setTraitValue(e, atom, isCSS, XPString(text));
    }
    // The trait list hands back an untyped pointer, so T must be exactly the type the container
    // stores, for example float for opacity; the cast checks nothing. The atom must belong to the
    // element's attributes or, with isCSS, to the properties. An unset trait yields its default,
    // so this cannot show whether a value was set.
    template <class T>
    static const T& get(const SVGElementImpl* e, int atom, bool isCSS = false,
                        ValuesBlockSelector block = kBaseValues)
    {
        return *static_cast<const T*>(e->getTraitList().getTraitValueOrDefault(block, atom, isCSS));
    }
    // The value of "property: text", parsed as the cascade would.
    static std::unique_ptr<CSSValue> css(const char* text)
    {
        return std::unique_ptr<CSSValue>(CSSParser::parseCSSValue(XPString(text)));
    }
    // Stores "property: text" on the element as the cascade would (which,
    // unlike a text setter, clears the property's inherit bit).
    static bool store(SVGElementImpl* e, int atom, const char* text)
    {
        // The parsed value lives until this function returns and is passed on by reference.
        auto value = css(text);
        EXPECT_NE(nullptr, value) << text;
        // EXPECT_NE records a failure but lets the test continue, so the null check is still
        // needed before the dereference. Text that does not parse gives false.
        return value && e->setInternalProperty(atom, *value);
    }

    // Shared by the tests of the program: a change made to a container through t is still there in
    // the next test.
    FamilyTables& t;
    StatusContext context;
    SVGDrawDocument document;
    SVGElementImpl* root;
};

// Copies by length rather than up to the first zero character, and gives tests a type that
// compares by content and prints in failure messages.
inline std::string str(const XPString& text)
{
    return std::string(text.c_str(), text.length());
}

// Where the element is registered as referring to an id, as "id:type",
// once per registration.
inline std::vector<std::string> registrationsOf(const SVGIdManager& registry,
                                                const Changeable* element)
{
    // Results follow the registry's slots and then the entries in each tracker, not the order of
    // registration. A test with several ids should not expect them in the order it set them.
    std::vector<std::string> out;
    for (unsigned long slot = 0; slot < registry.getSize(); ++slot) {
        // A slot may be empty and then holds null. The registry stores untyped values, hence the
        // cast.
        const auto* tracker = static_cast<const SVGIdTracker*>(registry.getValue(slot));
        if (!tracker)
            continue;
        const SVGIdTracker::TrackerArray& entries = tracker->getReferencingEntries();
        for (int32_t i = 0; i < entries.count; ++i) {
            // Compares addresses, so an equal-looking second element is not counted.
            if (entries.nodes[i].element != element)
                continue;
            // An entry keeps a count instead of repeating itself, and the loop unfolds it: id "a"
            // with type 3 and count 2 adds "a:3" twice. This lets a test notice a reference
            // registered twice or released once too few.
            for (int32_t n = 0; n < entries.nodes[i].count; ++n)
                out.push_back(str(tracker->getId()) + ":" + std::to_string(entries.nodes[i].type));
        }
    }
    return out;
}

} // namespace familytest

#endif // TRAIT_FAMILY_TEST_SUPPORT_H
