// The families of single values and lists: lengths, numbers, integers,
// keywords, times, texts and number lists, parsed from attribute and
// animation texts.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "CDocumentAnimatorList.h"
#include "TraitFamilyTestSupport.h"
#include "XPMemory.h"

using namespace familytest;

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class ValueFamilies : public FamilyTest {};

TEST_F(ValueFamilies, TestAtomsNameTheirTexts)
{
    // Called for its effect, as the result is dropped, and before the first atom is looked up.
    tables();
    // CSS keywords such as visiblepainted are in lower case because CSS identifiers are
    // lower-cased before they are matched, while attribute keywords such as xMidYMid keep their
    // capitals.
    const std::pair<int, const char*> atoms[] = {
        {kAtomBegin, "begin"},           {kAtomKeyTimes, "keyTimes"},
        {kAtomKeySplines, "keySplines"}, {kAtomRepeatCount, "repeatCount"},
        {kAtomStdDeviation, "stdDeviation"}, {kAtomViewBox, "viewBox"},
        {kAtomPreserveAspectRatio, "preserveAspectRatio"}, {kAtomPause, ">:pause"},
        {kAtomAttributeNS, ">:attributeNS"}, {kAtomXMidYMid, "xMidYMid"},
        {kAtomVisiblePainted, "visiblepainted"}, {kAtomEnableZoomAndPanControls,
                                                  "enableZoomAndPanControls"}};
    for (const auto& atom : atoms)
        EXPECT_EQ(atom.second, str(XPAtom::atom(atom.first)));
}

// A negative width becomes 0, while x may be negative. The unit must follow the number directly:
// "5 px" reads as 5 user units, and a trailing blank makes the unit unknown.
TEST_F(ValueFamilies, LengthsKeepTheirUnitAndClampTheirNumber)
{
    TestElement* e = make("rect");
    struct Case {
        int atom;
        bool isCSS;
        const char* text;
        float value;
        SVGLengthUnit unit;
        uint8_t isDefault;
    } cases[] = {
        {kAtomWidth, false, "-5", 0, kSVGLengthUserUnits, 0},
        {kAtomWidth, false, "5in", 5, kSVGLengthIn, 0},
        {kAtomWidth, false, "", 0, kSVGLengthUserUnits, 1},
        // Far values are kept as they are; those past the float range
        // clamp to its ends, never overflow.
        {kAtomX, false, "-1e30", -1e30f, kSVGLengthUserUnits, 0},
        {kAtomWidth, false, "2e30", 2e30f, kSVGLengthUserUnits, 0},
        {kAtomWidth, false, "1e39", FLT_MAX, kSVGLengthUserUnits, 0},
        {kAtomX, false, "-1e39px", -FLT_MAX, kSVGLengthPx, 0},
        {kAtomX, false, "5 px", 5, kSVGLengthUserUnits, 0},
        {kAtomX, false, "5px ", 5, kSVGLengthUnknown, 0},
        {kAtomX, false, "2.5e1pt", 25, kSVGLengthPt, 0},
        {kAtomX, false, "1.5em", 1.5f, kSVGLengthEms, 0},
        {kAtomX, false, "50%", 50, kSVGLengthPercentage, 0},
        {kAtomX, false, "3deg", 3, kSVGLengthUnknown, 0},
        {kTraitAtomBaselineShift, true, "Super", 0, kSVGLengthUnknown, 0},
        {kTraitAtomLetterSpacing, true, "normal", 0, kSVGLengthUserUnits, 0},
        {kTraitAtomLetterSpacing, true, "Normal", 0, kSVGLengthUnknown, 0},
        {kTraitAtomFontSize, true, "smaller", 83.33333f, kSVGLengthPercentage, 0},
        {kTraitAtomFontSize, true, "x-large", 17.28f, kSVGLengthUserUnits, 1},
        {kTraitAtomFontSize, true, "xx-small", 12 / 1.728f, kSVGLengthUserUnits, 1},
    };
    // The set is not checked here, since what counts is the state each text leaves behind.
    for (const Case& c : cases) {
        set(e, c.atom, c.text, c.isCSS);
        const SVGLength& length = get<SVGLength>(e, c.atom, c.isCSS);
        // The font size keywords are steps of 1.2 around 12: x-large is 12 * 1.44 = 17.28,
        // xx-small is 12 / 1.728, about 6.94, and smaller is 100 / 1.2 = 83.33 percent.
        EXPECT_FLOAT_EQ(c.value, length.value) << c.text;
        EXPECT_EQ(c.unit, length.unit) << c.text;
        // The flag is set by the empty width and by the absolute size keywords. A number that was
        // clamped does not set it.
        EXPECT_EQ(c.isDefault, length.isDefault) << c.text;
    }

    // Length keywords are matched with case.
    EXPECT_TRUE(set(e, kTraitAtomBaselineShift, "super", true));
    const SVGLength& shift = get<SVGLength>(e, kTraitAtomBaselineShift, true);
    // A keyword takes the place of a unit, and its code is then read through keyword() and not as
    // a number.
    EXPECT_EQ(kSVGLengthKeyword, shift.unit);
    EXPECT_EQ(2, shift.keyword());
    EXPECT_FALSE(set(e, kTraitAtomBaselineShift, "super", true));
}

// A pair fills its second half from the first when only one number is given. A list takes as many
// lengths as the text has.
TEST_F(ValueFamilies, LengthPairsAndLists)
{
    TestElement* e = make("feGaussianBlur");
    struct Case {
        const char* text;
        float first;
        float second;
    } cases[] = {{"3", 3, 3}, {"3,4", 3, 4}, {" 3 \t 4 ", 3, 4}, {"", 0, 0}};
    for (const Case& c : cases) {
        set(e, kAtomStdDeviation, c.text);
        const SVGLengthPair& pair = get<SVGLengthPair>(e, kAtomStdDeviation);
        EXPECT_EQ(c.first, pair.first.value) << c.text;
        // "3" gives 3 and 3, but the empty text gives 0 and 0.
        EXPECT_EQ(c.second, pair.second.value) << c.text;
    }

    EXPECT_TRUE(set(e, kAtomDx, "1 2%,3em"));
    const auto& list = get<SVGObjectArray<SVGLength>>(e, kAtomDx);
    ASSERT_EQ(3u, list.getCount());
    EXPECT_EQ(kSVGLengthPercentage, list[1].unit);
    EXPECT_EQ(3, list[2].value);
    EXPECT_EQ(kSVGLengthEms, list[2].unit);
    // The same three lengths with other separators are no change: the parsed values are compared,
    // not the texts.
    EXPECT_FALSE(set(e, kAtomDx, "1,2%  3em"));
    // The empty text is a valid empty list, so it clears the three items.
    EXPECT_TRUE(set(e, kAtomDx, ""));
    EXPECT_EQ(0u, get<SVGObjectArray<SVGLength>>(e, kAtomDx).getCount());
}

// Each attribute has its own rule for bad numbers: repeatCount falls back to -2, offset and
// opacity clamp to the range 0 to 1.
TEST_F(ValueFamilies, NumbersAndRepeatCounts)
{
    TestElement* e = make("animate");
    struct Case {
        int atom;
        bool isCSS;
        const char* text;
        float value;
    } cases[] = {
        {kAtomRepeatCount, false, "", -2},         {kAtomRepeatCount, false, "0", -2},
        {kAtomRepeatCount, false, "-3", -2},       {kAtomRepeatCount, false, "Indefinite", -2},
        {kAtomRepeatCount, false, "indefinite", -1}, {kAtomRepeatCount, false, "2.5", 2.5f},
        {kAtomOffset, false, "50%", 0.5f},         {kAtomOffset, false, "0.25", 0.25f},
        {kAtomOffset, false, "150%", 1},           {kAtomOffset, false, "-1", 0},
        {kTraitAtomOpacity, true, "1.5", 1},       {kTraitAtomOpacity, true, "nan", 0},
        {kTraitAtomOpacity, true, "junk", 0},
    };
    // For repeatCount, -1 stands for "indefinite" and -2 is what zero, negative or unreadable
    // texts give. For offset, 50% is 0.5 and 150% clamps to 1.
    for (const Case& c : cases) {
        set(e, c.atom, c.text, c.isCSS);
        EXPECT_EQ(c.value, get<float>(e, c.atom, c.isCSS)) << c.text;
    }
    // The distance of two numbers is their absolute difference: 0.75 - 0.25.
    EXPECT_FLOAT_EQ(0.5f, t.opacity.getDistance(e, nullptr, XPString("0.25"), XPString("0.75")));

    // As a CSS value only a plain number is taken.
    auto number = css("0.5");
    auto length = css("5px");
    EXPECT_TRUE(t.kelvoOpacityShare.setTraitValueCSS(e, kBaseValues, number.get()));
    EXPECT_FALSE(t.kelvoOpacityShare.setTraitValueCSS(e, kBaseValues, length.get()));
    // Still the 0.5 of the first call: the refused 5px did not overwrite it.
    EXPECT_EQ(0.5f, get<float>(e, kTraitAtomKelvoOpacityShare, true));
}

// A linked attribute stores two integers side by side. Both must be set and reset together, or one
// half would keep a stale value.
TEST_F(ValueFamilies, IntegersSaturateAndLinkedValuesSetBothHalves)
{
    TestElement* e = make("feConvolveMatrix");
    struct IntCase {
        const char* text;
        int32_t columns;
        int32_t rows;
    } orders[] = {
        {"3 4", 3, 4},
        {"5", 5, 0},
        {"2147483648000, -2147483648000", INT32_MAX, INT32_MIN},
        {"x", 0, 0},
    };
    for (const IntCase& c : orders) {
        set(e, kAtomOrder, c.text);
        // get returns the first half; taking its address gives access to the second one right
        // behind it.
        const auto* pair = &get<int32_t>(e, kAtomOrder);
        // 2147483648000 is past the 32-bit range and saturates at INT32_MAX instead of wrapping.
        EXPECT_EQ(c.columns, pair[0]) << c.text;
        // When the second number is missing, as in "5", the rows become 0 and are not copied from
        // the columns.
        EXPECT_EQ(c.rows, pair[1]) << c.text;
    }

    // The default of a linked attribute is the pair of both defaults.
    SVGElementImpl* image = make("image");
    // Read before anything is set, so these are the defaults.
    const auto* fresh = &get<int32_t>(image, kAtomPreserveAspectRatio);
    EXPECT_EQ(5, fresh[0]);
    EXPECT_EQ(1, fresh[1]);
    struct EnumCase {
        const char* text;
        int32_t align;
        int32_t meetOrSlice;
    } ratios[] = {{"xMinYMin slice", 1, 2}, {"xMinYMin", 1, 1}, {"bogus meet", 5, 1}};
    for (const EnumCase& c : ratios) {
        set(image, kAtomPreserveAspectRatio, c.text);
        const auto* pair = &get<int32_t>(image, kAtomPreserveAspectRatio);
        EXPECT_EQ(c.align, pair[0]) << c.text;
        // "xMinYMin" alone leaves the second half at its default of 1, and "bogus meet" falls back
        // to 5 for the first half only.
        EXPECT_EQ(c.meetOrSlice, pair[1]) << c.text;
    }
    // Removing the attribute resets both halves.
    set(image, kAtomPreserveAspectRatio, "xMinYMin slice");
    // Starts from 1 and 2, which both differ from the defaults, so the checks below show that each
    // half was reset.
    image->getTraitList().traitRemoved(image, kAtomPreserveAspectRatio, false);
    const auto* reset = &get<int32_t>(image, kAtomPreserveAspectRatio);
    EXPECT_EQ(5, reset[0]);
    EXPECT_EQ(1, reset[1]);
}

// The way in decides the matching: texts must match exactly, while parsed CSS identifiers are
// lower-cased first. For visibility, 0 is hidden and 2 is visible.
TEST_F(ValueFamilies, KeywordsMatchTextsExactlyAndCSSInLowerCase)
{
    TestElement* e = make("g");
    // An animation value of a property is a text: matched exactly.
    CTraitList& list = e->getTraitList();
    // animateValueString finds its value by offset, so the trait needs a place in the list before
    // the animation writes to it.
    const unsigned offset = list.getOrAddTraitValueOffset(e, kTraitAtomVisibility, true);
    // Must come before the animated values are written or read.
    list.prepareForAnimation(e);
    EXPECT_FALSE(t.visibility.animateValueString(e, offset, XPString("HIDDEN")));
    // The rejected text left the animated value at visible.
    EXPECT_EQ(2, get<int32_t>(e, kTraitAtomVisibility, true, kAnimatedValues));
    EXPECT_TRUE(t.visibility.animateValueString(e, offset, XPString("hidden")));
    EXPECT_EQ(0, get<int32_t>(e, kTraitAtomVisibility, true, kAnimatedValues));
    // Ends the animation so that the checks below deal with the base value alone.
    list.endAnimation(e);
    set(e, kTraitAtomVisibility, "HIDDEN", true);
    EXPECT_EQ(2, get<int32_t>(e, kTraitAtomVisibility, true));
    // As CSS the identifier is lower-cased first.
    set(e, kTraitAtomVisibility, "visible", true);
    auto hidden = css("HIDDEN");
    // The value was set to visible just before, so the true answer shows that the capitals were
    // matched.
    EXPECT_TRUE(t.visibility.setTraitValueCSS(e, kBaseValues, hidden.get()));
    EXPECT_EQ(0, get<int32_t>(e, kTraitAtomVisibility, true));
    auto number = css("3");
    // A number is not an identifier and cannot name a keyword.
    EXPECT_FALSE(t.visibility.setTraitValueCSS(e, kBaseValues, number.get()));

    // font-style as an attribute (of font-face) matches exactly.
    set(e, kTraitAtomFontStyle, "Italic");
    // 0 is normal, the default: "Italic" with a capital is not matched.
    EXPECT_EQ(0, get<int32_t>(e, kTraitAtomFontStyle));
    set(e, kTraitAtomFontStyle, "italic");
    EXPECT_EQ(1, get<int32_t>(e, kTraitAtomFontStyle));

    struct BoolCase {
        const char* text;
        int32_t value;
    } booleans[] = {{"false", 0}, {"true", 1}, {"maybe", 1}, {"FALSE", 1}};
    // Only the exact text "false" gives 0 here. "FALSE" and unknown words end up as 1.
    for (const BoolCase& c : booleans) {
        set(e, kAtomEnableZoomAndPanControls, c.text);
        EXPECT_EQ(c.value, get<int32_t>(e, kAtomEnableZoomAndPanControls)) << c.text;
    }

    // A keyword that records when it changed. The system clock stands
    // still, so the document time is still 1234 when the value is set.
    CDocumentAnimatorList::setSystemClockForTesting([]() -> int64_t { return 50000; });
    // Set after the clock is stopped. With a running clock, time could pass before the attribute
    // is set, and the recorded time would not be 1234.
    document.getDocumentAnimatorList()->setMainTimelineTime(1234);
    EXPECT_TRUE(set(e, kAtomPause, "all"));
    CDocumentAnimatorList::setSystemClockForTesting(nullptr);
    const CEnumWithTime& pause = get<CEnumWithTime>(e, kAtomPause);
    EXPECT_EQ(1, pause.keyword);
    EXPECT_EQ(1234, pause.changedTime);

    // Glyph orientations read the property's CSS syntax.
    struct Orientation {
        const char* text;
        int32_t value;
    } orientations[] = {{"90", 5}, {"-360", 0}, {"auto", 9}, {"45", 9}, {"", 9}, {"90deg", 9}};
    // -360 is a whole turn and gives the same as no rotation, 0. Angles between the quarter turns,
    // a unit and the empty text all give 9, the code of auto.
    for (const Orientation& c : orientations) {
        set(e, kTraitAtomGlyphOrientationVertical, c.text, true);
        EXPECT_EQ(c.value, get<int32_t>(e, kTraitAtomGlyphOrientationVertical, true)) << c.text;
    }
}

// Both lists are checked as a whole before they are stored, so one bad number leaves the old list
// in place.
TEST_F(ValueFamilies, KeyTimesAndKeySplinesKeepTheirValueWhenRejected)
{
    TestElement* e = make("animate");
    EXPECT_TRUE(set(e, kAtomKeyTimes, "0;0.5;1"));
    // In turn: times that go backwards, a first time that is not 0, a time past 1, and an item
    // that is not a number.
    for (const char* rejected : {"0;0.5;0.4", "0.1;1", "0;1.5", "0;x 1"}) {
        EXPECT_FALSE(set(e, kAtomKeyTimes, rejected)) << rejected;
        EXPECT_EQ(3u, get<SVGObjectArray<float>>(e, kAtomKeyTimes).getCount()) << rejected;
    }
    // Empty is not an error: it is accepted and clears the list.
    EXPECT_TRUE(set(e, kAtomKeyTimes, ""));
    EXPECT_EQ(0u, get<SVGObjectArray<float>>(e, kAtomKeyTimes).getCount());

    // Two splines of four numbers are stored flat as 8 floats. Blanks and commas may be mixed, and
    // a percentage is divided by 100.
    EXPECT_TRUE(set(e, kAtomKeySplines, "0 0 1 1; 0.5,0.5 0.5 50%"));
    const auto& splines = get<SVGObjectArray<float>>(e, kAtomKeySplines);
    ASSERT_EQ(8u, splines.getCount());
    EXPECT_EQ(0.5f, splines[7]);
    // In turn: a second spline with three numbers, a number past 1, and a spline with five
    // numbers.
    for (const char* rejected : {"0 0 1 1;1 1 0", "0 0 1 2", "0 0 1 1 1"}) {
        EXPECT_FALSE(set(e, kAtomKeySplines, rejected)) << rejected;
        EXPECT_EQ(8u, get<SVGObjectArray<float>>(e, kAtomKeySplines).getCount()) << rejected;
    }
}

// Times are stored in milliseconds. Text that is no time becomes indefinite instead of keeping the
// old value.
TEST_F(ValueFamilies, TimesAndTimeLists)
{
    TestElement* e = make("animate");
    EXPECT_TRUE(set(e, kAtomBegin, "1s;;x"));
    const auto& begin = get<SVGObjectArray<SVGSpecifiedTime>>(e, kAtomBegin);
    // Two entries, not three: the empty item between the semicolons is skipped, and "x" becomes
    // indefinite.
    ASSERT_EQ(2u, begin.getCount());
    EXPECT_EQ(SVGSpecifiedTime::kOffset, begin[0].type);
    EXPECT_EQ(1000, begin[0].offset);
    EXPECT_EQ(SVGSpecifiedTime::kIndefinite, begin[1].type);
    // Without the empty item the list is the same as before, so nothing changes.
    EXPECT_FALSE(set(e, kAtomBegin, "1s;x"));

    set(e, kAtomDur, "2.5s");
    EXPECT_EQ(2500, get<SVGSpecifiedTime>(e, kAtomDur).offset);
    set(e, kAtomDur, "later");
    EXPECT_EQ(SVGSpecifiedTime::kIndefinite, get<SVGSpecifiedTime>(e, kAtomDur).type);
    // Without events an event value is no time: the default.
    set(e, kAtomRepeatDur, "3s");
    set(e, kAtomRepeatDur, "a.click");
    // The 3s set just before is gone, so the default was really stored.
    EXPECT_EQ(SVGSpecifiedTime::kIndefinite, get<SVGSpecifiedTime>(e, kAtomRepeatDur).type);
    set(e, kAtomDur, "a.click");
    // The same text is an event for dur, so it depends on the attribute whether events are
    // allowed.
    EXPECT_EQ(SVGSpecifiedTime::kEvent, get<SVGSpecifiedTime>(e, kAtomDur).type);
}

TEST_F(ValueFamilies, TextsStringListsAndAngles)
{
    TestElement* e = make("animateMotion");
    EXPECT_TRUE(set(e, kAtomValues, " a ; b;;c "));
    const auto& values = get<SVGObjectArray<XPString>>(e, kAtomValues);
    // Unlike a time list, a string list keeps its empty item, so there are four. Blanks around
    // each item are trimmed.
    ASSERT_EQ(4u, values.getCount());
    EXPECT_EQ("a", str(values[0]));
    EXPECT_EQ("", str(values[2]));
    EXPECT_EQ("c", str(values[3]));

    EXPECT_TRUE(set(e, kTraitAtomFontFamily, "Arial,serif", true));
    EXPECT_FALSE(set(e, kTraitAtomFontFamily, "Arial,serif", true));
    EXPECT_EQ(2u, get<SVGStringList>(e, kTraitAtomFontFamily, true).GetCount());

    // This trait takes no value: the setter answers false, and the default is the empty text.
    EXPECT_FALSE(set(e, kAtomXmlns, "anything"));
    EXPECT_EQ("", str(*static_cast<const XPString*>(t.xmlns.getDefaultValue())));

    struct Angle {
        int atom;
        const char* text;
        int32_t kind;
        float angle;
    } angles[] = {
        {kAtomOrient, "auto", CRotateAngle::kAuto, 0},
        {kAtomOrient, "auto-reverse", CRotateAngle::kAngle, 0},
        {kAtomRotate, "auto-reverse", CRotateAngle::kAutoReverse, 0},
        {kAtomOrient, "30deg", CRotateAngle::kAngle, 30},
        {kAtomOrient, "1rad", CRotateAngle::kAngle, 57.29578f},
        {kAtomOrient, "100grad", CRotateAngle::kAngle, 90},
        {kAtomOrient, "3turns", CRotateAngle::kAngle, 0},
    };
    // auto-reverse is known to rotate but not to orient, where it becomes the angle 0.
    for (const Angle& c : angles) {
        set(e, c.atom, c.text);
        const CRotateAngle& angle = get<CRotateAngle>(e, c.atom);
        EXPECT_EQ(c.kind, angle.kind) << c.text;
        // Units are converted to degrees: 1rad is 180 / pi, 100grad is 100 * 0.9 = 90. An unknown
        // unit gives 0 and not the bare number.
        EXPECT_FLOAT_EQ(c.angle, angle.angle) << c.text;
    }
    // auto has no angle to subtract, so the distance is the fallback of 1. Two angles, as below,
    // give their difference.
    EXPECT_EQ(1.0f, t.orient.getDistance(e, nullptr, XPString("auto"), XPString("30")));
    EXPECT_EQ(20.0f, t.orient.getDistance(e, nullptr, XPString("10"), XPString("30")));
}

TEST_F(ValueFamilies, NamespaceTypesComeFromTheDocument)
{
    TestElement* e = make("animate");
    EXPECT_TRUE(set(e, kAtomAttributeNS, "http://www.w3.org/1999/xlink"));
    EXPECT_EQ(kNamespaceTypeXLink, get<int32_t>(e, kAtomAttributeNS));
    set(e, kAtomAttributeNS, "urn:nobody");
    // A namespace the document does not know gives 2, not an error.
    EXPECT_EQ(2, get<int32_t>(e, kAtomAttributeNS));
}

// Replacing a list must be all or nothing, even when memory runs out halfway.
TEST_F(ValueFamilies, ListsRunningOutOfMemoryKeepTheOldValue)
{
    TestElement* e = make("text");
    set(e, kAtomDx, "9");
    // Whichever allocation fails, the list is either the old one or the
    // whole new one.
    for (unsigned long n = 1; n < 20; ++n) {
        // Makes the nth allocation from here fail. Raising n moves the failure through the set one
        // allocation at a time.
        svgFailNthAllocation(n);
        const bool stored = set(e, kAtomDx, "1 2 3");
        // Switched off at once, before the checks allocate anything themselves.
        svgFailNthAllocation(0);
        const auto& list = get<SVGObjectArray<SVGLength>>(e, kAtomDx);
        // The first n past the allocations the set needs lets it succeed. A larger n would only
        // repeat that, so the loop ends.
        if (stored) {
            EXPECT_EQ(3u, list.getCount()) << n;
            break;
        }
        // An assert, because the next line reads the first item, which a half-built list might
        // lack.
        ASSERT_EQ(1u, list.getCount()) << n;
        EXPECT_EQ(9, list[0].value) << n;
    }
}

} // namespace
