/*
 * Checks CSSValue together with the primitive values, lists and function objects behind it. The
 * tests build values directly from a unit and a text, number or argument value, then compare the
 * text, numbers and child objects they give back. Only the setCSSText test needs a parser, and it
 * installs test parsers through ParserScope. Several tests depend on the order of their steps,
 * because reading a colour object or setting a number changes what the same value answers
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include <cmath>

#include "CSSFunctionValues.h"
#include "CSSPrimitiveValue.h"
#include "CSSValue.h"
#include "CSSValueList.h"
#include "CommaLocaleTestSupport.h"
#include "StyleTestSupport.h"

using styletest::str;

namespace {

// One row of the conversion table: a text stored in one unit, and the number expected when it is
// read in another.
struct Conversion {
    const char* text;
    unsigned short storedUnit;
    unsigned short requestedUnit;
    float expected;
};

} // namespace

// The rows cover each family of units, and the last ones pair units that have no conversion and
// must answer 0 rather than the stored number.
TEST(CSSValueTest, UnitConversions)
{
    const Conversion cases[] = {
        {"2.54cm", CSS_CM, CSS_IN, 1.0f},
        {"72pt", CSS_PT, CSS_IN, 1.0f},
        {"1pc", CSS_PC, CSS_PT, 12.0f},
        {"10mm", CSS_MM, CSS_CM, 1.0f},
        {"1500ms", CSS_MS, CSS_S, 1.5f},
        {"2s", CSS_S, CSS_MS, 2000.0f},
        {"2kHz", CSS_KHZ, CSS_HZ, 2000.0f},
        {"500Hz", CSS_HZ, CSS_KHZ, 0.5f},
        {"50%", CSS_PERCENTAGE, CSS_NUMBER, 0.5f},
        {"0.5", CSS_NUMBER, CSS_PERCENTAGE, 50.0f},
        {"7", CSS_DIMENSION, CSS_NUMBER, 7.0f},
        {"180deg", CSS_DEG, CSS_RAD, static_cast<float>(M_PI)},
        {"100grad", CSS_GRAD, CSS_DEG, 90.0f},
        {"12px", CSS_PX, CSS_PX, 12.0f},
        // Relative lengths, pixels and unrelated units do not convert.
        {"2em", CSS_EMS, CSS_PX, 0.0f},
        {"12px", CSS_PX, CSS_IN, 0.0f},
        {"1in", CSS_IN, CSS_PX, 0.0f},
        {"2s", CSS_S, CSS_HZ, 0.0f},
        {"50%", CSS_PERCENTAGE, CSS_DIMENSION, 0.0f},
        {"3", CSS_NUMBER, CSS_STRING, 0.0f},
    };
    for (const Conversion& c : cases) {
        // The text carries its unit as well, so this also checks that the number is read correctly
        // in front of "cm", "kHz" or "%".
        CSSValue value(c.storedUnit, XPString(c.text));
        // The small tolerance allows for rounding in factors such as 25.4 and pi, and the streamed
        // text names the failing row.
        EXPECT_NEAR(value.getFloatValue(c.requestedUnit), c.expected, 1e-5f)
            << c.text << " as unit " << c.requestedUnit;
    }
    // An identifier holds no number, so even a request for CSS_NUMBER answers 0.
    CSSValue name(CSS_IDENT, XPString("red"));
    EXPECT_EQ(name.getFloatValue(CSS_NUMBER), 0.0f);
    // A conversion that leaves the float range clamps to it.
    CSSValue huge(CSS_S, XPString("3e38s"));
    // 3e38 seconds would be 3e41 milliseconds, beyond the largest float of about 3.4e38.
    EXPECT_EQ(huge.getFloatValue(CSS_MS), FLT_MAX);
}

TEST(CSSValueTest, TextIsKeptUntilTheValueChanges)
{
    CSSValue value(CSS_PX, XPString("12px"));
    EXPECT_EQ(str(value.getCSSText()), "12px");
    EXPECT_EQ(value.getFloatValue(CSS_PX), 12.0f);

    // The number stays 12, yet the text changes from "12px" to "12.000000px": setting a number
    // always writes the text anew, here in "%f" form with the unit after it.
    value.setFloatValue(CSS_PX, 12);
    EXPECT_EQ(str(value.getCSSText()), "12.000000px");
    value.setFloatValue(CSS_NUMBER, 2.5f);
    EXPECT_EQ(str(value.getCSSText()), "2.500000");

    // A unit that carries no number leaves an unknown value with the number text.
    value.setFloatValue(CSS_STRING, 3);
    EXPECT_EQ(value.getPrimitiveType(), CSS_UNKNOWN);
    EXPECT_EQ(str(value.getCSSText()), "3.000000");

    CSSValue fromNumber(CSS_CM, 1.5f);
    EXPECT_EQ(str(fromNumber.getCSSText()), "1.500000cm");
    // A URL cannot be made from a number. Unlike setFloatValue() with CSS_STRING above, which
    // keeps the number text, the constructor leaves a null text.
    CSSValue badUnit(CSS_URI, 1.0f);
    EXPECT_EQ(badUnit.getPrimitiveType(), CSS_UNKNOWN);
    EXPECT_TRUE(badUnit.getCSSText().isNull());
}

// In a locale with a decimal comma, plain "%f" output would give "1,500000cm", which is not a CSS
// number. The locale object must stay in scope while the values are written and read.
TEST(CSSValueTest, NumberTextKeepsItsPointInACommaDecimalLocale)
{
    CommaLocale locale;
    ASSERT_TRUE(locale.active()) << "de_DE.UTF-8 must be installed (scripts/install-deps.sh)";
    CSSValue value(CSS_CM, 1.5f);
    EXPECT_EQ(str(value.getCSSText()), "1.500000cm");
    // The text reads back as the number it was written from.
    CSSValue reread(CSS_CM, value.getCSSText());
    EXPECT_EQ(reread.getFloatValue(CSS_CM), 1.5f);
}

TEST(CSSValueTest, StringValues)
{
    CSSValue value(CSS_URI, XPString("#grad"));
    // The value holds the bare "#grad"; url( ) and the quotes appear only in the CSS text, and
    // getStringValue() returns the text without them.
    EXPECT_EQ(str(value.getCSSText()), "url(\"#grad\")");
    EXPECT_EQ(str(value.getStringValue()), "#grad");

    value.setStringValue(CSS_ATTR, XPString("title"));
    EXPECT_EQ(str(value.getCSSText()), "attr(title)");
    value.setStringValue(CSS_NUMBER, XPString("5"));  // not a string unit: nothing
    EXPECT_EQ(value.getPrimitiveType(), CSS_ATTR);
    EXPECT_EQ(str(value.getCSSText()), "attr(title)");

    CSSValue number(CSS_NUMBER, XPString("4"));
    // A null string means the value is not primitive, while an empty one means it is primitive but
    // holds no string. Both cases are pinned here and just below.
    EXPECT_FALSE(number.getStringValue().isNull());
    EXPECT_TRUE(number.getStringValue().empty());

    CSSValue inherit(CSS_INHERIT);
    EXPECT_TRUE(inherit.getStringValue().isNull());  // not primitive
    EXPECT_EQ(inherit.getFloatValue(CSS_NUMBER), 0.0f);

    // 77 is not a known unit, so the value becomes unknown and its text is dropped instead of
    // kept.
    CSSValue unknownUnit(77, XPString("x"));
    EXPECT_EQ(unknownUnit.getPrimitiveType(), CSS_UNKNOWN);
    EXPECT_TRUE(unknownUnit.getCSSText().isNull());
}

TEST(CSSValueTest, InheritActsAsAListOfOne)
{
    CSSValue inherit(CSS_INHERIT);
    EXPECT_EQ(str(inherit.getCSSText()), "inherit");
    EXPECT_EQ(inherit.getLength(), 1u);
    // The item is the value itself, compared by address, and not a copy.
    EXPECT_EQ(inherit.item(0), &inherit);
    EXPECT_EQ(inherit.item(1), nullptr);
    EXPECT_EQ(inherit.itemSeparator(0), ' ');
}

TEST(CSSValueTest, ListTextSeparatorsAndSubLists)
{
    CSSValue list(CSS_VALUE_LIST);
    EXPECT_TRUE(list.getCSSText().isNull());
    // As the parser stores "a b, c": each operator with the term after it,
    // the first term with ",". The text must read back as it was written.
    list.appendValue(new CSSValue(CSS_IDENT, XPString("a")), ',');
    list.appendValue(new CSSValue(CSS_IDENT, XPString("b")), ' ');
    list.appendValue(new CSSValue(CSS_IDENT, XPString("c")), ',');
    EXPECT_EQ(str(list.getCSSText()), "a b, c");
    EXPECT_EQ(list.getLength(), 3u);
    EXPECT_EQ(list.itemSeparator(1), ' ');

    // Asks for five items from index 1 of a list of three and gets the two that remain.
    CSSValue* tail = list.createSubList(1, 5);
    ASSERT_EQ(tail->getLength(), 2u);
    EXPECT_NE(tail->item(0), list.item(1));  // copies
    EXPECT_EQ(tail->itemSeparator(0), ' ');
    // The copy of b still stores its blank, but a first item's separator is not written, so the
    // text starts with "b".
    EXPECT_EQ(str(tail->getCSSText()), "b, c");
    CSSValue::deleteSubList(tail);

    CSSValue single(CSS_NUMBER, XPString("5"));
    // A single value counts as a list of one, so its sub-list is a real list that holds a copy of
    // it.
    CSSValue* one = single.createSubList(0, 3);
    EXPECT_EQ(str(one->getCSSText()), "5");
    CSSValue::deleteSubList(one);

    // A value that is not a list cannot take items; the item is not leaked.
    single.appendValue(new CSSValue(CSS_IDENT, XPString("x")), ',');
    EXPECT_EQ(single.getLength(), 1u);
}

TEST(CSSValueTest, CopiesAreDeepAndIndependent)
{
    CSSValue list(CSS_VALUE_LIST);
    list.appendValue(new CSSValue(CSS_URI, XPString("a.svg")), ',');
    // The casts pick the constructor that takes bytes, which leaves the text to be written from
    // the numbers.
    list.appendValue(new CSSValue(CSS_RGBCOLOR, static_cast<unsigned char>(255),
                                  static_cast<unsigned char>(0), static_cast<unsigned char>(0)),
                     ' ');
    CSSValue copy(list);
    // Changes the original after the copy was made; the copy must still read "a.svg" below.
    list.item(0)->setStringValue(CSS_URI, XPString("b.svg"));
    EXPECT_EQ(str(copy.getCSSText()), "url(\"a.svg\") rgb(255.000000, 0.000000, 0.000000)");
    ASSERT_NE(copy.item(1)->getRGBColorValue(), nullptr);
    // Two different colour objects show that the copy does not share the one in the original.
    EXPECT_NE(copy.item(1)->getRGBColorValue(), list.item(1)->getRGBColorValue());

    CSSValue range(CSS_UNICODE_RANGE, XPString("U+0-7F"));
    CSSValue rangeCopy(range);
    EXPECT_EQ(str(rangeCopy.getCSSText()), "U+0-7F");
    // The text of a unicode range survives copying, but no range object is made from it.
    EXPECT_EQ(rangeCopy.getUnicodeRangeValue(), nullptr);
}

TEST(CSSValueTest, FunctionValues)
{
    // The null separator selects counter(). The next value has one and so becomes counters(),
    // where the separator is written before the list style although the constructor takes it last.
    CSSValue counter(CSS_COUNTER, XPString("c"), XPString("decimal"), XPString());
    EXPECT_EQ(str(counter.getCSSText()), "counter(c,decimal)");
    ASSERT_NE(counter.getCounterValue(), nullptr);
    EXPECT_EQ(counter.getCounterValue()->getClass(), 42);
    CSSValue counters(CSS_COUNTER, XPString("c"), XPString("roman"), XPString("."));
    EXPECT_EQ(str(counters.getCSSText()), "counters(c,\".\",roman)");

    // Missing rgb() arguments are padded with 0, missing rect() edges with auto.
    CSSValue color(CSS_RGBCOLOR, new CSSValue(CSS_NUMBER, XPString("10")));
    EXPECT_EQ(str(color.getCSSText()), "rgb(10, 0, 0)");
    ASSERT_NE(color.getRGBColorValue(), nullptr);
    EXPECT_EQ(str(color.getRGBColorValue()->getBlue()->getCSSText()), "0");

    CSSValue edges(CSS_VALUE_LIST);
    edges.appendValue(new CSSValue(CSS_PX, XPString("1px")), ',');
    edges.appendValue(new CSSValue(CSS_PX, XPString("2px")), ',');
    // The constructor takes ownership of its arguments, so it gets a heap copy; edges lives on the
    // stack and must not be deleted by it.
    CSSValue rect(CSS_RECT, new CSSValue(edges));
    EXPECT_EQ(str(rect.getCSSText()), "rect(1px, 2px, auto, auto)");
    // Left is the fourth edge, and only two were given, so it is one of those filled in.
    EXPECT_EQ(str(rect.getRectValue()->getLeft()->getCSSText()), "auto");

    CSSValue attr(CSS_ATTR, new CSSValue(CSS_IDENT, XPString("title")));
    EXPECT_EQ(attr.getPrimitiveType(), CSS_ATTR);
    EXPECT_EQ(str(attr.getCSSText()), "attr(title)");
    // attr() needs a name, so a number as its argument gives an unknown value.
    CSSValue badAttr(CSS_ATTR, new CSSValue(CSS_NUMBER, XPString("1")));
    EXPECT_EQ(badAttr.getPrimitiveType(), CSS_UNKNOWN);

    CSSValue icc(CSS_ICC_COLOR, new CSSValue(CSS_IDENT, XPString("p")));
    EXPECT_EQ(str(icc.getCSSText()), "icc-color(p)");
    ASSERT_NE(icc.getICCColorParameters(), nullptr);
    // An ICC colour keeps its arguments as a parameter value and has no RGB object.
    EXPECT_EQ(icc.getRGBColorValue(), nullptr);

    CSSValue given(CSS_RGBCOLOR, 1.0f, 2.0f, 3.0f, XPString("#010203"));
    // A text given along with the numbers is kept as it is, where the byte constructor would write
    // rgb( ) from them.
    EXPECT_EQ(str(given.getCSSText()), "#010203");
    EXPECT_EQ(given.getRGBColorValue()->getGreen()->getFloatValue(CSS_NUMBER), 2.0f);
}

TEST(CSSValueTest, SetCSSTextAbsorbsTheParsedValue)
{
    CSSValue value(CSS_PX, XPString("12px"));
    {
        // Rejected text leaves an unknown, empty value.
        styletest::RejectingParser rejecting;
        // The scope limits the rejecting parser to this block, so the parser installed after it
        // handles the later calls.
        styletest::ParserScope scope(&rejecting);
        value.setCSSText(XPString("inherit"));
        EXPECT_EQ(value.getCSSValueType(), CSS_PRIMITIVE_VALUE);
        EXPECT_EQ(value.getPrimitiveType(), CSS_UNKNOWN);
        // Rejected text leaves an empty string that is not null, unlike the null text of a
        // primitive value made from its type alone.
        EXPECT_FALSE(value.getCSSText().isNull());
        EXPECT_TRUE(value.getCSSText().empty());
    }
    styletest::FakeParser parser;
    styletest::ParserScope scope(&parser);
    value.setCSSText(XPString("inherit"));
    EXPECT_TRUE(value.isInheritValue());

    value.setCSSText(XPString("blue"));
    ASSERT_TRUE(value.isPrimitiveValue());
    // The primitive value was made inside the parsed value, which has since been deleted, so its
    // owner must have been moved to this one.
    EXPECT_EQ(value.getPrimitiveValue()->getOwner(), &value);
    EXPECT_EQ(str(value.getCSSText()), "blue");

    CSSValue list(CSS_VALUE_LIST);
    list.appendValue(new CSSValue(CSS_IDENT, XPString("x")), ',');
    // absorbValueObject() deletes what it is given, so it gets a heap copy and the local list
    // stays intact.
    value.absorbValueObject(new CSSValue(list));
    // The list needs the same change of owner as the primitive value above.
    EXPECT_EQ(value.getValueList()->getOwner(), &value);
    EXPECT_EQ(str(value.getCSSText()), "x");
}

// A colour read from a hash text holds its bytes until its object is asked
// for; copies, the object made late and a later change must all see the
// same colour, and a change must not leave the old one readable.
TEST(CSSValueTest, HashColoursMakeTheirObjectOnlyWhenAsked)
{
    // The numbers are the bytes of the hash text: 0x80 is 128, 0x90 is 144 and 0xdd is 221.
    CSSValue value(CSS_RGBCOLOR, 128.0f, 144.0f, 221.0f, XPString("#8090dd"));
    float r = 0, g = 0, b = 0;
    ASSERT_TRUE(value.peekRGBNumbers(r, g, b));
    EXPECT_EQ(128.0f, r);
    EXPECT_EQ(144.0f, g);
    EXPECT_EQ(221.0f, b);
    EXPECT_EQ("#8090dd", str(value.getCSSText()));

    // Copied before the object is asked for, so the copy starts with the numbers alone and has to
    // make its own object later.
    const CSSValue copy(value);
    ASSERT_TRUE(copy.peekRGBNumbers(r, g, b));
    EXPECT_EQ(221.0f, b);

    CSSRGBColor* color = value.getRGBColorValue();
    ASSERT_NE(nullptr, color);
    // A second request must return the same object, as callers may hold on to the first.
    EXPECT_EQ(color, value.getRGBColorValue());
    // Once the object exists the numbers must be read through it, so peeking answers false and the
    // caller has to use getRGBColorValue().
    EXPECT_FALSE(value.peekRGBNumbers(r, g, b));
    EXPECT_FLOAT_EQ(144.0f, color->getGreen()->getFloatValue(CSS_NUMBER));
    EXPECT_EQ("#8090dd", str(value.getCSSText()));
    // The copy made its object apart from the original's.
    ASSERT_NE(nullptr, copy.getRGBColorValue());
    EXPECT_NE(color, copy.getRGBColorValue());
    EXPECT_FLOAT_EQ(128.0f, copy.getRGBColorValue()->getRed()->getFloatValue(CSS_NUMBER));

    CSSValue changed(CSS_RGBCOLOR, 1.0f, 2.0f, 3.0f, XPString("#010203"));
    // Goes straight to the primitive value, past the forwarder in CSSValue, and turns the colour
    // into the plain number 7. Neither the stored numbers nor a colour object may remain readable
    // after that.
    changed.getPrimitiveValue()->setFloatValue(CSS_NUMBER, 7);
    EXPECT_FALSE(changed.peekRGBNumbers(r, g, b));
    EXPECT_EQ(nullptr, changed.getRGBColorValue());

    // Numbers that are not bytes make their object at once, as before.
    CSSValue fraction(CSS_RGBCOLOR, 12.5f, 0.0f, 0.0f, XPString("rgb(12.5,0,0)"));
    EXPECT_FALSE(fraction.peekRGBNumbers(r, g, b));
    ASSERT_NE(nullptr, fraction.getRGBColorValue());
    EXPECT_FLOAT_EQ(12.5f, fraction.getRGBColorValue()->getRed()->getFloatValue(CSS_NUMBER));
}
