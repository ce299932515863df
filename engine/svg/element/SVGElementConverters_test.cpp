// The element base's converters from cascaded CSS values, and storing one
// property value through them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CSSFunctionValues.h"
#include "CSSPrimitiveValue.h"
#include "SVGColorMgr.h"
#include "SVGICCColor.h"
#include "TraitFamilyTestSupport.h"

using namespace familytest;

namespace {

// A colour manager that has started and knows no profile: ICC colours
// are kept, and wait for their profiles.
class StartedColorMgr : public SVGColorMgr {
public:
    StartedColorMgr() { setInitialized(true); }
    static SVGColorMgr* make() { return new StartedColorMgr; }
};

// The colour manager's factory is set through a static function, so it would outlast the fixture
// object. Each test therefore installs it in SetUp and clears it in TearDown, in the reverse order
// of the base fixture's own steps.
class Converters : public FamilyTest {
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        SVGColorMgr::setFactory(&StartedColorMgr::make);
    }
    void TearDown() override
    {
        SVGColorMgr::setFactory(nullptr);
        FamilyTest::TearDown();
    }
};

TEST_F(Converters, KeywordPropertiesMatchInLowerCaseUnlessCaseMatters)
{
    TestElement* e = make("path");
    // A number is a font weight only when it is one of the keywords' hundreds: 400 gives 7 bare or
    // quoted, while 450, 400.5 and 1000 end at 0.
    struct Case {
        int atom;
        const char* text;
        int32_t stored;
    } cases[] = {
        {kTraitAtomFillRule, "evenodd", 1},
        // fill-rule's keywords are matched with case: the default stays.
        {kTraitAtomFillRule, "EVENODD", 0},
        {kTraitAtomStrokeLinecap, "ROUND", 1},
        {kTraitAtomStrokeLinecap, "wide", 0},
        {kTraitAtomVisibility, "Hidden", 0},
        {kTraitAtomPointerEvents, "none", 0},
        {kTraitAtomFontWeight, "400", 7},
        {kTraitAtomFontWeight, "\"400\"", 7},
        {kTraitAtomFontWeight, "BOLD", 1},
        {kTraitAtomFontWeight, "450", 0},
        {kTraitAtomFontWeight, "400.5", 0},
        {kTraitAtomFontWeight, "1000", 0},
        {kTraitAtomFontStretch, "condensed", 4},
        {kTraitAtomGlyphOrientationVertical, "180", 6},
        {kTraitAtomGlyphOrientationVertical, "auto", 9},
        {kTraitAtomGlyphOrientationVertical, "45", 9},
    };
    // The rows share one element and their order counts. "ROUND" leaves 1 in stroke-linecap before
    // "wide" is stored, so the 0 expected next shows that refused text does not leave the earlier
    // value standing.
    for (const Case& c : cases) {
        store(e, c.atom, c.text);
        EXPECT_EQ(c.stored, get<int32_t>(e, c.atom, true)) << c.text;
    }

    // The keyword converters of properties this element type lacks.
    auto value = css("tb");
    // Each variable below starts at a value other than the one expected, so a converter that
    // returned true without writing its result would be caught.
    SVGWritingMode mode = kSVGWritingModeLrTb;
    EXPECT_TRUE(SVGElementImpl::getWritingModeFromCSSValue(*value, &mode));
    EXPECT_EQ(kSVGWritingModeTb, mode);
    value = css("tb-rl");
    EXPECT_TRUE(SVGElementImpl::getWritingModeFromCSSValue(*value, &mode));
    EXPECT_EQ(kSVGWritingModeTbRl, mode);
    value = css("visibleStroke");
    SVGPointerEvents events = kSVGPointerEventsNone;
    EXPECT_TRUE(SVGElementImpl::getSVGPointerEventsFromCSSValue(*value, &events));
    EXPECT_EQ(kSVGPointerEventsVisibleStroke, events);
    value = css("table-cell");
    SVGCSSDisplay display = kSVGDisplayNone;
    EXPECT_TRUE(SVGElementImpl::getDisplayFromCSSValue(*value, &display));
    EXPECT_EQ(kSVGDisplayTableCell, display);
    value = css("auto");
    SVGOverflow overflow = kSVGOverflowVisible;
    EXPECT_FALSE(SVGElementImpl::getOverflowFromCSSValue(*value, &overflow));
    value = css("90");
    SVGGlyphOrientation orientation = kSVGGlyphOrientation0;
    EXPECT_TRUE(SVGElementImpl::getGlyphOrientationHorizontalFromCSSValue(*value, &orientation));
    EXPECT_EQ(5, orientation);
    // auto belongs to the vertical property alone: the table above stores it as 9 there, and the
    // horizontal converter refuses it.
    value = css("auto");
    EXPECT_FALSE(SVGElementImpl::getGlyphOrientationHorizontalFromCSSValue(*value, &orientation));
}

TEST_F(Converters, NumbersAndLengths)
{
    TestElement* e = make("rect");
    // Numbers out of range are brought to the nearest end: opacity 1.5 becomes 1 and -0.2 becomes
    // 0. A percentage is not read as its hundredth here, so "50%" ends as 1 and not as 0.5.
    struct FloatCase {
        int atom;
        const char* text;
        float stored;
    } numbers[] = {
        {kTraitAtomOpacity, "1.5", 1},           {kTraitAtomOpacity, "-0.2", 0},
        {kTraitAtomOpacity, "0.25", 0.25f},      {kTraitAtomOpacity, "50%", 1},
        {kTraitAtomStrokeMiterlimit, "0.5", 1},  {kTraitAtomStrokeMiterlimit, "7", 7},
        {kTraitAtomFontSizeAdjust, "none", 0},   {kTraitAtomFontSizeAdjust, "0.5", 0.5f},
        {kTraitAtomFontSizeAdjust, "-1", 0},
    };
    for (const FloatCase& c : numbers) {
        store(e, c.atom, c.text);
        EXPECT_EQ(c.stored, get<float>(e, c.atom, true)) << c.text;
    }

    // isDefault tells a length that was clamped from one that fell back. Stroke width -3 becomes 0
    // and still counts as set, while 3deg gives the default 1 with the flag on. Font size is
    // stricter: both 0 and -5px give the default 12.
    struct LengthCase {
        int atom;
        const char* text;
        float value;
        SVGLengthUnit unit;
        uint8_t isDefault;
    } lengths[] = {
        {kTraitAtomStrokeWidth, "2.5", 2.5f, kSVGLengthUserUnits, 0},
        {kTraitAtomStrokeWidth, "3mm", 3, kSVGLengthMm, 0},
        {kTraitAtomStrokeWidth, "3deg", 1, kSVGLengthUserUnits, 1},
        {kTraitAtomStrokeWidth, "-3", 0, kSVGLengthUserUnits, 0},
        {kTraitAtomFontSize, "0", 12, kSVGLengthUserUnits, 1},
        {kTraitAtomFontSize, "-5px", 12, kSVGLengthUserUnits, 1},
        {kTraitAtomFontSize, "smaller", 83.33333f, kSVGLengthPercentage, 0},
        {kTraitAtomFontSize, "LARGE", 14.4f, kSVGLengthUserUnits, 1},
        {kTraitAtomFontSize, "150%", 150, kSVGLengthPercentage, 0},
        {kTraitAtomLetterSpacing, "normal", 0, kSVGLengthUserUnits, 1},
        {kTraitAtomLetterSpacing, "2em", 2, kSVGLengthEms, 0},
    };
    for (const LengthCase& c : lengths) {
        store(e, c.atom, c.text);
        const SVGLength& length = get<SVGLength>(e, c.atom, true);
        // Compared with a tolerance, since some of these values have no exact float: 14.4 is 1.2
        // times the default size 12, and 83.33333 is 100 divided by 1.2.
        EXPECT_FLOAT_EQ(c.value, length.value) << c.text;
        EXPECT_EQ(c.unit, length.unit) << c.text;
        EXPECT_EQ(c.isDefault, length.isDefault) << c.text;
    }

    store(e, kTraitAtomBaselineShift, "super");
    EXPECT_EQ(kSVGLengthKeyword, get<SVGLength>(e, kTraitAtomBaselineShift, true).unit);
    // With the keyword unit the length carries a keyword's number instead of a distance, so it is
    // read through keyword(). A plain length such as 3px, stored further down, brings an ordinary
    // unit back to the same property.
    EXPECT_EQ(2, get<SVGLength>(e, kTraitAtomBaselineShift, true).keyword());
    // Case must match: "Super" is no keyword and no length, so the default.
    store(e, kTraitAtomBaselineShift, "Super");
    EXPECT_EQ(0, get<SVGLength>(e, kTraitAtomBaselineShift, true).keyword());
    store(e, kTraitAtomBaselineShift, "3px");
    EXPECT_EQ(kSVGLengthPx, get<SVGLength>(e, kTraitAtomBaselineShift, true).unit);

    SVGLength kerning;
    auto value = css("auto");
    EXPECT_TRUE(SVGElementImpl::getKerningFromCSSValue(*value, &kerning));
    EXPECT_EQ(kSVGLengthKeyword, kerning.unit);
    EXPECT_EQ(0, kerning.keyword());
    // The case of kerning's keyword counts, as with baseline-shift and unlike font-size, which
    // took "LARGE" above.
    value = css("Auto");
    EXPECT_FALSE(SVGElementImpl::getKerningFromCSSValue(*value, &kerning));
}

TEST_F(Converters, ColoursAndPaints)
{
    SVGRGBAQuad quad{};
    // 50% is 0.5 * 255 = 127.5, and adding 0.5 before the cast to a byte makes it 128. 100% gives
    // 255, and -20 is clamped to 0. Alpha is 255 for every rgb() colour.
    auto value = css("rgb(50%, 100%, -20)");
    EXPECT_TRUE(SVGElementImpl::getSVGRGBAQuadFromCSSValue(*value, &quad));
    EXPECT_EQ((SVGRGBAQuad{128, 255, 0, 255}), quad);
    value = css("Navy");
    EXPECT_TRUE(SVGElementImpl::getSVGRGBAQuadFromCSSValue(*value, &quad));
    EXPECT_EQ((SVGRGBAQuad{0, 0, 128, 255}), quad);
    value = css("#ff8000");
    EXPECT_TRUE(SVGElementImpl::getSVGRGBAQuadFromCSSValue(*value, &quad));
    EXPECT_EQ((SVGRGBAQuad{255, 128, 0, 255}), quad);
    value = css("blurple");
    EXPECT_FALSE(SVGElementImpl::getSVGRGBAQuadFromCSSValue(*value, &quad));

    TestElement* e = make("rect");
    SVGColor color;
    // The converter refuses this word before asking the table of colour names, so the result does
    // not depend on whether that table knows it.
    value = css("background");
    EXPECT_FALSE(e->getSVGColorFromCSSValue(*value, &color));
    value = css("CurrentColor");
    EXPECT_TRUE(e->getSVGColorFromCSSValue(*value, &color));
    EXPECT_TRUE(color.hasCurrent());
    // The keywords match whole words in any case, and nothing near them.
    const struct {
        const char* word;
        bool accepted;
        bool none;
        bool current;
    } words[] = {{"NONE", true, true, false},        {"nonee", false, false, false},
                 {"non", false, false, false},         {"currentcolo", false, false, false},
                 {"currentColorx", false, false, false}, {"BackGround", false, false, false},
                 {"backgroun", false, false, false},    {"Blue", true, false, false}};
    // The flags are checked for accepted words alone, because a refused keyword returns before
    // anything is written to the colour. "backgroun" is not the barred word and gets as far as the
    // colour names, which refuse it.
    for (const auto& w : words) {
        // A new colour for each row, so that a none or currentColor set by one row cannot be taken
        // for the result of the next.
        SVGColor c;
        value = css(w.word);
        EXPECT_EQ(w.accepted, e->getSVGColorFromCSSValue(*value, &c)) << w.word;
        if (w.accepted) {
            EXPECT_EQ(w.none, c.hasNone()) << w.word;
            EXPECT_EQ(w.current, c.hasCurrent()) << w.word;
        }
    }
    // An ICC colour after the sRGB one needs at least one component.
    value = css("red icc-color(profile)");
    // The name counts as a parameter, so this list has one where two are the least. The sRGB part
    // is written before the ICC part is examined: after this false, `color` already holds red, and
    // a caller must go by the result.
    EXPECT_FALSE(e->getSVGColorFromCSSValue(*value, &color));
    value = css("red icc-color(profile, 0.5, x)");
    // The loop stops at the first component that is not a number. The ICC colour being filled is
    // still held by its unique_ptr then, so it is freed and never reaches `color`.
    EXPECT_FALSE(e->getSVGColorFromCSSValue(*value, &color));
    SVGColor icc;
    value = css("red icc-color(profile, 0.5, 0.25)");
    EXPECT_TRUE(e->getSVGColorFromCSSValue(*value, &icc));
    ASSERT_TRUE(icc.hasICC());
    // Three parameters less the name make two components, and component 1 is parameter 2, the
    // 0.25. No intent is found for the name, which makes the converter fall back to "default". Red
    // stays beside the ICC colour as its sRGB value.
    EXPECT_EQ(2, icc.getICCColor()->getNumComponents());
    EXPECT_EQ(0.25f, icc.getICCColor()->getComponent(1));
    EXPECT_EQ("default", str(icc.getICCColor()->getRenderingIntent()));
    EXPECT_EQ(255, icc.getRed());
    // Without a colour manager the ICC colour cannot be had.
    SVGColorMgr::setFactory(nullptr);
    // The manager is asked for only when the value has more than one item; a lone "red" would
    // return true before that point and prove nothing here.
    EXPECT_FALSE(e->getSVGColorFromCSSValue(*value, &icc));
    SVGColorMgr::setFactory(&StartedColorMgr::make);

    // A server with a fallback colour, and one without.
    SVGPaint paint;
    // Item 0 is the server and the sublist from item 1 is converted as a colour. Assigning that
    // colour to the paint replaces the whole paint, so the converter sets the server again
    // afterwards; "#g" being there next to red depends on that second call.
    value = css("url(#g) red");
    EXPECT_TRUE(e->getSVGPaintFromCSSValue(*value, &paint));
    EXPECT_EQ("#g", str(paint.getPaintServer()));
    EXPECT_TRUE(paint.hasSRGB());
    EXPECT_EQ(255, paint.getRed());
    value = css("url(#g)");
    EXPECT_TRUE(e->getSVGPaintFromCSSValue(*value, &paint));
    EXPECT_TRUE(paint.hasPaintServer());
    // The same paint object held red a moment ago. The converter begins with setToUnknown, which
    // keeps the earlier fallback from showing through.
    EXPECT_FALSE(paint.hasSRGB());
    value = css("url(#g) none");
    EXPECT_TRUE(e->getSVGPaintFromCSSValue(*value, &paint));
    EXPECT_TRUE(paint.hasPaintServer());
    // A length is neither a keyword nor an rgb colour, so the fallback fails and the whole paint
    // is refused, although its server could be read.
    value = css("url(#g) 5px");
    EXPECT_FALSE(e->getSVGPaintFromCSSValue(*value, &paint));
    value = css("none");
    EXPECT_TRUE(e->getSVGPaintFromCSSValue(*value, &paint));
    EXPECT_TRUE(paint.hasNone());

    EXPECT_TRUE(store(e, kTraitAtomFill, "url(#g) red"));
    const SVGPaint& fill = get<SVGPaint>(e, kTraitAtomFill, true);
    EXPECT_EQ("#g", str(fill.getPaintServer()));
    EXPECT_EQ(255, fill.getRed());
    // Storing the paint also registers the element with the document's ID manager, under the id
    // without its "#".
    EXPECT_EQ(std::vector<std::string>{"g:3"}, registrationsOf(*document.getIDManager(), e));
}

// A colour made from numbers is read from its numbers until its argument
// values are made; both readings agree, and the values once made are what
// they always were, edited by scripts or not.
TEST_F(Converters, ColoursReadFromNumbersOrFromTheirArguments)
{
    const float huge = std::numeric_limits<float>::infinity();
    // The rows cover both ends of the range and beyond: -20 reads as 0 and 300 as 255, while 127.5
    // stays as it is because this reading clamps but does not round.
    const float numbers[][3] = {{255, 128, 0},  {0, 17, 34},      {-20, 300, 127.5f},
                                {huge, -huge, 1}, {std::nanf(""), 0.49f, 254.6f}};
    for (const auto& rgb : numbers) {
        CSSRGBColor color(rgb[0], rgb[1], rgb[2]);
        float fromNumbers[3];
        SVGElementImpl::getRGBFloatsFromCSSRGBColor(&color, &fromNumbers[0], &fromNumbers[1],
                                                    &fromNumbers[2]);
        float ignored[3];
        // Reading the floats must not have made the argument values. If it had, the second reading
        // below would take the same path as the first and the comparison would mean nothing.
        EXPECT_TRUE(color.getNumbers(ignored[0], ignored[1], ignored[2])) << "still numbers";
        // Asking for one argument ends the numbers form, so from here on the colour is read
        // through getRed, getGreen and getBlue.
        ASSERT_NE(nullptr, color.getRed());
        // The text keeps the number as given: the row that starts with -20 still says -20, though
        // it reads as 0.
        EXPECT_EQ(str(CSSFormatFloat(rgb[0])), str(color.getRed()->getCSSText()));
        EXPECT_FALSE(color.getNumbers(ignored[0], ignored[1], ignored[2]));
        float fromArguments[3];
        SVGElementImpl::getRGBFloatsFromCSSRGBColor(&color, &fromArguments[0], &fromArguments[1],
                                                    &fromArguments[2]);
        // The exact comparison also holds for the NaN row, since the clamp tests !(value > 0) and
        // turns NaN into 0; a NaN let through would not equal even itself.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fromArguments[i], fromNumbers[i]) << rgb[i];
        CSSRGBColor copy(color);
        EXPECT_EQ(str(color.getCSSText()), str(copy.getCSSText()));
    }

    CSSRGBColor edited(10, 20, 30);
    CSSRGBColor untouched(edited);
    // The copy is taken before this edit, so it must keep its own 20. As a number 50% is 0.5, and
    // 0.5 * 255 gives the 127.5 expected below.
    edited.getGreen()->setFloatValue(CSS_PERCENTAGE, 50);
    float rgb[3];
    SVGElementImpl::getRGBFloatsFromCSSRGBColor(&edited, &rgb[0], &rgb[1], &rgb[2]);
    EXPECT_EQ(127.5f, rgb[1]) << "the script's value counts";
    SVGElementImpl::getRGBFloatsFromCSSRGBColor(&untouched, &rgb[0], &rgb[1], &rgb[2]);
    EXPECT_EQ(20.0f, rgb[1]);
    EXPECT_EQ("rgb(10.000000, 20.000000, 30.000000)", str(untouched.getCSSText()));
}

TEST_F(Converters, ListsDecorationsAndReferences)
{
    TestElement* e = make("text");
    store(e, kTraitAtomFontFamily, "Arial Black, serif");
    const SVGStringList& families = get<SVGStringList>(e, kTraitAtomFontFamily, true);
    EXPECT_EQ("Arial Black,serif", str(families.BuildDelimitedString(',')));
    SVGStringList names;
    auto value = css("Arial 12");
    EXPECT_FALSE(SVGElementImpl::getSVGStringListFromCSSValue(*value, &names));

    // The bits add up: underline is 0x02, overline 0x04 and blink 0x10, so "underline blink" is
    // 0x12 and "underline overline" 0x06. One bad keyword discards the whole list.
    struct Decoration {
        const char* text;
        unsigned char stored;
    } decorations[] = {{"underline blink", 0x12}, {"none", 1}, {"none underline", 1},
                       {"underline bogus", 1}, {"underline overline", 0x06},
                       // Only blanks separate the keywords.
                       {"underline,overline", 1}, {"underline, overline", 1}, {"underline/overline", 1}};
    for (const Decoration& c : decorations) {
        store(e, kTraitAtomTextDecoration, c.text);
        EXPECT_EQ(c.stored, get<unsigned char>(e, kTraitAtomTextDecoration, true)) << c.text;
    }
    // In the table a refused list ends as 1, the same as a plain none. Calling the converter
    // itself shows that "none underline" is refused and not read as none.
    unsigned char bits = 0;
    value = css("none underline");
    EXPECT_FALSE(SVGElementImpl::getTextDecorationFromCSSValue(*value, &bits));

    SVGDashArray dashes;
    value = css("1 2px 3%");
    EXPECT_TRUE(SVGElementImpl::getStrokeDashArrayFromCSSValue(*value, &dashes));
    EXPECT_EQ(3u, dashes.getLength());
    value = css("1 2deg");
    EXPECT_FALSE(SVGElementImpl::getStrokeDashArrayFromCSSValue(*value, &dashes));
    // The list is refused as a whole: the 1 that came before 2deg is not kept, and the three
    // dashes of the earlier call remain.
    EXPECT_EQ(3u, dashes.getLength());
    value = css("none");
    EXPECT_TRUE(SVGElementImpl::getStrokeDashArrayFromCSSValue(*value, &dashes));
    EXPECT_EQ(0u, dashes.getLength());

    CEnableBackground background;
    value = css("new");
    EXPECT_TRUE(SVGElementImpl::getEnableBackgroundFromCSSValue(*value, &background));
    EXPECT_EQ(1, background.isNew);
    // Without numbers the rectangle is the empty one, which here stands for no rectangle given.
    EXPECT_EQ(SVGRectangle::emptyRect, background.rect);
    value = css("new 1 2 3 4");
    EXPECT_TRUE(SVGElementImpl::getEnableBackgroundFromCSSValue(*value, &background));
    EXPECT_EQ((SVGRectangle{1, 2, 3, 4}), background.rect);
    value = css("accumulate 1");
    EXPECT_FALSE(SVGElementImpl::getEnableBackgroundFromCSSValue(*value, &background));

    XPString reference;
    value = css("none");
    EXPECT_TRUE(SVGElementImpl::getNoneOrURIFromCSSValue(*value, &reference));
    EXPECT_EQ("", str(reference));
    // The case counts here, unlike in the paint converter, which lower-cases the keyword first and
    // accepts "NONE".
    value = css("NONE");
    EXPECT_FALSE(SVGElementImpl::getNoneOrURIFromCSSValue(*value, &reference));
    EXPECT_TRUE(store(e, kTraitAtomClipPath, "url(#c)"));
    EXPECT_EQ("#c", str(get<XPString>(e, kTraitAtomClipPath, true)));
}

TEST_F(Converters, StoringAPropertyValue)
{
    TestElement* e = make("g");
    // inherit marks the property inherited, once.
    auto inherit = css("inherit");
    EXPECT_TRUE(e->setInternalProperty(kTraitAtomOpacity, *inherit));
    EXPECT_TRUE(t.opacity.isInherited(e->getTraitList().getValuesBlock(kBaseValues)));
    EXPECT_FALSE(e->setPropertyToBeInherited(kTraitAtomOpacity));

    // A change notifies the element, except for pointer-events.
    const size_t before = e->getElementChanges().size();
    EXPECT_TRUE(store(e, kTraitAtomPointerEvents, "none"));
    EXPECT_EQ(before, e->getElementChanges().size());
    EXPECT_TRUE(store(e, kTraitAtomStrokeWidth, "4"));
    EXPECT_EQ(before + 1, e->getElementChanges().size());
    // Storing an equal value still returns true but notifies nobody, so the result tells that the
    // value was accepted, not that anything changed.
    EXPECT_TRUE(store(e, kTraitAtomStrokeWidth, "4"));
    EXPECT_EQ(before + 1, e->getElementChanges().size());

    // Properties without a converter store the CSS value themselves.
    EXPECT_TRUE(store(e, kTraitAtomAlignmentBaseline, "Central"));
    EXPECT_EQ(9, get<int32_t>(e, kTraitAtomAlignmentBaseline, true));
    EXPECT_TRUE(store(e, kTraitAtomKelvoKnockout, "true"));
    EXPECT_EQ(1, get<int32_t>(e, kTraitAtomKelvoKnockout, true));
    EXPECT_TRUE(store(e, kTraitAtomClip, "rect(1, 2, 3, 4)"));
    EXPECT_TRUE(get<SVGRectType>(e, kTraitAtomClip, true).isSet());

    // Shorthands and unknown ids store nothing.
    EXPECT_FALSE(store(e, kTraitAtomFont, "12px serif"));
    EXPECT_FALSE(store(e, kAtomWidth, "12"));

    // While animated, a base change is flagged.
    e->getTraitList().prepareForAnimation(e);
    // 5 differs from the 4 stored above, so this is a real change of the base value. It has to
    // come after prepareForAnimation, as the flag concerns changes made while animated.
    EXPECT_TRUE(store(e, kTraitAtomStrokeWidth, "5"));
    EXPECT_TRUE(e->getFlagBaseValueChanged());
}

} // namespace
