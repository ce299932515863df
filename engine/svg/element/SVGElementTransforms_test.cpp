// The element base's transform lists, units, angles, length conversion and
// font sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "CParentLink.h"
#include "CommaLocaleTestSupport.h"
#include "SVGPortTestSupport.h"
#include "SVGScriptableMatrix.h"
#include "TraitFamilyTestSupport.h"
#include "XPStringUtils.h"
#include "XPZString.h"

using namespace familytest;

namespace {

// The helpers are static and keep no state between cases, as the parser is itself static and needs
// no element. Their checks are non-fatal and print the text, so one bad row in a table does not
// hide the rows after it.
class Transforms : public FamilyTest {
protected:
    // The point mapped by the transform list of the text.
    static std::pair<float, float> map(const char* text, float x, float y)
    {
        // The matrix acts on a column vector, x' = a*x + c*y + e and y' = b*x + d*y + f. The empty
        // list must leave it the identity, since the row for "" expects (3, 4) back.
        SVGMatrix m;
        EXPECT_TRUE(SVGElementImpl::parseTransformList(XPString(text), m, nullptr)) << text;
        return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
    }
    // The error message of a list that does not parse.
    static std::string failure(const char* text)
    {
        // The error starts empty, so a list that fails without a message comes back as an empty
        // string.
        SVGMatrix m;
        XPZString error;
        EXPECT_FALSE(SVGElementImpl::parseTransformList(XPString(text), m, &error)) << text;
        return str(error.xp_string());
    }
    static SVGLength length(float value, SVGLengthUnit unit)
    {
        SVGLength l;
        l.value = value;
        l.unit = unit;
        l.isDefault = 0;
        return l;
    }
};

TEST_F(Transforms, PrimitivesAndTheirOrder)
{
    // This is both the sine and the cosine of 45 degrees, about 0.7071. The point (11, 20) lies
    // one unit right of the centre (10, 20), so the turn takes it to the centre plus 0.7071 on
    // each axis.
    const float s45 = std::sqrt(0.5f);
    struct Case {
        const char* text;
        float x, y;
        float mappedX, mappedY;
    } cases[] = {
        {"rotate(45 10 20)", 10, 20, 10, 20},
        {"rotate(45 10 20)", 11, 20, 10 + s45, 20 + s45},
        {"rotate(45 10)", 10, 0, 10, 0},
        {"rotate(90)", 1, 0, 0, 1},
        {"rotate(-90deg)", 1, 0, 0, -1},
        {"scale(2)", 3, 4, 6, 8},
        {"scale(-1 2)", 3, 4, -3, 8},
        {"translate(5)", 1, 1, 6, 1},
        {"translate(1,)", 1, 1, 2, 1},
        {" translate(10) , scale(2) ", 1, 0, 12, 0},
        {"translate(10)scale(2)", 1, 0, 12, 0},
        {"matrix(1 0 0 1 5 6)", 0, 0, 5, 6},
        {"matrix(1,0,0,1,5,6)", 0, 0, 5, 6},
        // A number ends with its parameter, whatever follows it.
        {"translate(1e,2)", 0, 0, 1, 2},
        {"translate(2e\t)scale(3)", 1, 0, 5, 0},
        {"translate(00000000000000000000000000000000000000000000000000000000000000000000000.5 1)",
         0, 0, 0.5f, 1},
        {"skewX(45)", 0, 1, 1, 1},
        {"skewY(45)", 1, 0, 1, 1},
        {"", 3, 4, 3, 4},
    };
    // The rightmost primitive reaches the point first: for "translate(10) , scale(2)" the x of 1
    // is doubled to 2 and then moved to 12, where the other order would give 22. A rotate with two
    // parameters takes 0 as the y of its centre, so (10, 0) stays put under "rotate(45 10)".
    for (const Case& c : cases) {
        const auto p = map(c.text, c.x, c.y);
        EXPECT_NEAR(c.mappedX, p.first, 1e-5) << c.text;
        EXPECT_NEAR(c.mappedY, p.second, 1e-5) << c.text;
    }

    SVGMatrix m;
    ASSERT_TRUE(SVGElementImpl::parseTransformList(XPString("rotate(0.5rad)"), m, nullptr));
    // For a pure rotation a is the cosine and b the sine, so atan2(b, a) gives the angle back: 0.5
    // radians is 28.6479 degrees.
    EXPECT_NEAR(28.6479, std::atan2(m.b, m.a) * 180 / M_PI, 1e-3);
    ASSERT_TRUE(SVGElementImpl::parseTransformList(XPString("skewX(89.99)"), m, nullptr));
    // The tangent of 89.99 degrees is about 5730, so this value is a cap and not the tangent. It
    // also shows that a parse replaces what the matrix held: the rotation from the previous call
    // would otherwise be mixed into c.
    EXPECT_EQ(1024, m.c);
    SVGMatrix negative;
    SVGMatrix positive;
    SVGElementImpl::parseTransformList(XPString("skewX(-30)"), negative, nullptr);
    SVGElementImpl::parseTransformList(XPString("skewX(330)"), positive, nullptr);
    // 330 degrees is -30 plus a full turn, so both texts must end in the same matrix.
    EXPECT_EQ(positive, negative);
    // The two parse results above go unchecked, and two failed parses could also compare equal.
    // The tangent of -30 degrees proves that the skew was really read.
    EXPECT_NEAR(-0.57735, negative.c, 1e-5);
}

TEST_F(Transforms, ErrorsNameWhatWentWrong)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"scale(0)", "scale() accepts 1 or 2 comma or space separated non-zero parameters"},
        {"scale(1 0)", "scale() accepts 1 or 2 comma or space separated non-zero parameters"},
        {"matrix(1 2 2 4 0 0)", "bad (singular) matrix()"},
        {"matrix(1 0 0 1 0)", "matrix() requires 6 comma or space separated parameters"},
        {"matrix(1 0 0 1 0 0 0)", "matrix() requires 6 comma or space separated parameters"},
        {"translate (1)", "bad data at end of transform: 'translate (1)'"},
        {"scale(2) translate(1", "bad data at end of transform: 'translate(1'"},
        {"translate()", "translate() accepts 1 or 2 comma or space separated parameters"},
        {"rotate(1 2 3 4)", "rotate() accepts 1, 2 or 3 comma or space separated parameters"},
        {"skewY(1 2)", "skewY() accepts 1 parameter"},
        {"Scale(2)", "unknown primitive transformation 'Scale'"},
        // A quarter-turn skew has no tangent and says nothing.
        {"skewX(90)", ""},
        {"skewY(270deg)", ""},
    };
    // The match is on the whole message, so a change of wording in the parser shows up here. The
    // matrix row is singular because 1*4 - 2*2 is 0.
    for (const Case& c : cases)
        EXPECT_EQ(c.message, failure(c.text)) << c.text;

    // The primitives before the error are kept.
    SVGMatrix m;
    // Primitives are applied to the output as they are read, so a false result can come with a
    // partly filled matrix. Callers must go by the result and not by whether the matrix changed.
    EXPECT_FALSE(SVGElementImpl::parseTransformList(XPString("translate(5) scale(0)"), m, nullptr));
    EXPECT_EQ(5, m.e);

    // Reported on the status line; a silent failure is not.
    TestElement* e = make("g");
    // Clearing first makes the counts below depend on these two calls alone.
    context.statuses.clear();
    EXPECT_FALSE(e->getMatrixFromTransformString(XPString("scale(0)"), m));
    ASSERT_EQ(1u, context.statuses.size());
    EXPECT_EQ(10u, context.statuses[0].priority);
    EXPECT_FALSE(e->getMatrixFromTransformString(XPString("skewX(90)"), m));
    // The count is still 1 because the quarter-turn skew fails with an empty message, which adds
    // no status entry.
    EXPECT_EQ(1u, context.statuses.size());
}

TEST_F(Transforms, UnitsOfNumberTexts)
{
    struct Case {
        const char* text;
        unsigned short unit;
    } cases[] = {
        {"5", 1},      {"", 1},        {"  ", 1},       {"5 px", 1},    {"5px ", 0},
        {"5px", 5},    {"5%", 2},      {"5%x", 2},      {"1e2em", 3},   {"5em", 3},
        {"5ex", 4},    {"5E", 1},      {"5e+3", 1},     {".5in", 8},    {"-3.5pc", 10},
        {"5PT", 9},    {"5cm", 6},     {"5mm", 7},      {"5deg", 11},   {"5rad", 12},
        {"5grad", 13}, {"5ms", 14},    {"5s", 15},      {"5Hz", 16},    {"5KHZ", 17},
        {"5d", 1},     {"5dx", 0},     {"5 x", 1},      {"5furlongs", 0}, {"px", 5},
    };
    // A blank straight after the number ends the reading, so "5 px" is a plain number (1), while
    // "5px " keeps the blank in its suffix and is unknown (0). A percent sign settles the unit
    // whatever follows. An e or d with no letter after it counts as an exponent, even without
    // digits, but "5dx" has the suffix "dx".
    for (const Case& c : cases)
        EXPECT_EQ(c.unit, SVGElementImpl::getUnitsFromString(XPString(c.text))) << c.text;

    // The fallback of 7 is returned for an empty text and for an unknown unit such as "turn". A
    // number without a unit is in degrees, which is also why "45 deg" gives 45: the blank ends the
    // number.
    struct Angle {
        const char* text;
        float degrees;
    } angles[] = {{"", 7}, {"90", 90}, {"90deg", 90}, {"1rad", 57.29578f}, {"100grad", 90},
                  {"1turn", 7}, {"  45", 45}, {"45 deg", 45}};
    for (const Angle& c : angles)
        EXPECT_FLOAT_EQ(c.degrees, SVGElementImpl::getAngleFromString(XPString(c.text), 7))
            << c.text;
}

// The unit code as the two-pass reading found it: its own scan of the
// number, then the suffix lower-cased and compared with each name.
unsigned short unitsTheTwoPassWay(const std::string& text)
{
    static const std::pair<const char*, unsigned short> names[] = {
        {"em", 3},   {"ex", 4},   {"px", 5},    {"cm", 6},  {"mm", 7},  {"in", 8},
        {"pt", 9},   {"pc", 10},  {"deg", 11},  {"rad", 12}, {"grad", 13}, {"ms", 14},
        {"s", 15},   {"hz", 16},  {"khz", 17}};
    // Vertical tab and form feed are not blanks here, so "\v12" has no number to scan and falls
    // through to the unknown unit.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // The bound is checked before the character, so the scanning loops below stop at the end of
    // the text.
    const auto digit = [&](size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    // Setting bit 0x20 folds an ASCII capital onto its small letter, while neighbours such as '@'
    // and '[' still land outside a to z.
    const auto letter = [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    size_t i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    if (i == text.size())
        return 1;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    while (digit(i))
        ++i;
    // No digit is required on either side of the point, so "." and "1." both pass as plain
    // numbers.
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (digit(i))
            ++i;
    }
    // A letter after the e or d means a suffix begins: in "1e2em" the first e is an exponent and
    // the second starts "em". The test for NUL is needed because strchr also finds the terminator
    // of its own string; without it a text of one NUL would be taken as an exponent and give 1
    // instead of 0.
    if (i < text.size() && std::strchr("eEdD", text[i]) && text[i] != '\0'
        && !(i + 1 < text.size() && letter(text[i + 1]))) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        while (digit(i))
            ++i;
    }
    if (i == text.size() || blank(text[i]))
        return 1;
    if (text[i] == '%')
        return 2;
    // The suffix runs to the end of the text, including blanks and NULs, and must equal a name in
    // full. "5px" followed by a NUL therefore gives 0.
    std::string unit = text.substr(i);
    for (char& c : unit)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
    for (const auto& name : names) {
        if (unit == name.first)
            return name.second;
    }
    return 0;
}

// The number and unit read together are those the general number reader
// and the earlier unit reading give, to the bit, for every kind of text.
TEST_F(Transforms, NumberAndUnitsTogetherAgreeWithTheirSeparateReadings)
{
    // Several texts sit at the limits of the number types: 16777217 is 2^24 + 1, the first whole
    // number a float cannot hold, and 18446744073709551616 is 2^64. The strings built with a
    // length keep their embedded NULs, which a plain literal would cut off.
    const std::vector<std::string> texts = {
        "5", "", "  ", "5 px", "5px ", "5px", "5%", "5%x", "12 %", "12%%", "1e2em", "5em", "5ex",
        "5E", "5e+3", "1e", "1e+", "1E-", "1e-2%", "1E5PX", "1Em", "1eM", "1e5px", ".5in",
        "-3.5pc", "5PT", "5Pt", "5cm", "5mM", "5In", "5deg", "5rad", "5grad", "5ms", "5s", "5Hz",
        "5KHZ", "5d", "5dx", "1d5", "1D", "5 x", "5furlongs", "12pxx", "12p", "px", "PX", "%",
        "-0", "+0", "-0.0px", "0", "0.0", "-", "+", ".", "+.", "-.5", "1.", "1.5.3", "1..5",
        "0x10", "0X1p3", "-0x1A", "00x5", "12x", "inf", "-inf", "infinity", "nan", "NaNpx",
        "  12px", "\t12", "\n-4.25mm", "\v12", "\f12px", " \v5", "0.1", "0.3", "0.7", "123.456",
        "9999999", "99999999", "16777217", "4294967296", "123456789012345",
        "1234567890123456", "999999999999999.9", "0.000000000000001", "0.0000000000000001",
        "1.0000000000000001", "3.4028236e38", "340282360000000000000000000000000000000",
        "1e39", "-1e39", "1e400", "1.17549435e-38", "1e-50", "0000000000000000012",
        "18446744073709551616", std::string("5px\0", 4), std::string("5\0px", 4),
        std::string("\0", 1), "5\xC3\xA9m", "\xD9\xA3", "1,5", "1 5", "+-1", "--1", "5em5",
    };
    for (const std::string& text : texts) {
        const XPString xp(text.data(), text.size());
        // 99 is no unit code, so a reader that forgot to set the unit would be caught.
        unsigned short unit = 99;
        const float number = SVGElementImpl::getNumberAndUnitsFromString(xp, 7.5f, unit);
        const float expected = XPStringUtils::parseNumber(xp, 7.5f);
        EXPECT_EQ(unitsTheTwoPassWay(text), unit) << text;
        EXPECT_EQ(unitsTheTwoPassWay(text), SVGElementImpl::getUnitsFromString(xp)) << text;
        // Comparing bytes tells -0 from 0, which == treats as equal, and lets a NaN match an
        // identical NaN, which == never does.
        EXPECT_EQ(0, std::memcmp(&expected, &number, sizeof number))
            << text << ": " << expected << " read as " << number;
    }
}

TEST_F(Transforms, LengthsInUserUnits)
{
    TestElement* e = make("rect");
    svgtest::TestPort port;
    // Unequal sides show which one a percentage uses: 50% is 100 across and 50 down. The diagonal
    // is sqrt((200*200 + 100*100) / 2), the root of 25000.
    port.setViewRect(SVGRectangle{0, 0, 200, 100});
    struct Case {
        SVGLength length;
        SVGPort::LengthType type;
        float userUnits;
    } cases[] = {
        {length(12, kSVGLengthPt), SVGPort::kLengthHorizontal, 15},
        {length(1, kSVGLengthIn), SVGPort::kLengthHorizontal, 90},
        {length(2.54f, kSVGLengthCm), SVGPort::kLengthHorizontal, 90},
        {length(25.4f, kSVGLengthMm), SVGPort::kLengthHorizontal, 90},
        {length(6, kSVGLengthPc), SVGPort::kLengthHorizontal, 90},
        {length(5, kSVGLengthPx), SVGPort::kLengthHorizontal, 5},
        {length(50, kSVGLengthPercentage), SVGPort::kLengthHorizontal, 100},
        {length(50, kSVGLengthPercentage), SVGPort::kLengthVertical, 50},
        {length(100, kSVGLengthPercentage), SVGPort::kLengthDiagonal, std::sqrt(25000.0f)},
        {length(7, kSVGLengthUnknown), SVGPort::kLengthHorizontal, 7},
        {length(2, kSVGLengthEms), SVGPort::kLengthHorizontal, 24},
        {length(2, kSVGLengthExs), SVGPort::kLengthHorizontal, 12},
    };
    // Absolute units are expected at 90 pixels per inch, so 12pt is 12 / 72 * 90 = 15. With no
    // font size set, an em is 12 and an ex half of that, which makes 2em 24 and 2ex 12.
    for (const Case& c : cases)
        EXPECT_NEAR(c.userUnits, e->convertSVGLengthUnits(&port, nullptr, c.length, c.type), 1e-3)
            << c.length.value << " unit " << c.length.unit;
    // Without a port a percentage has nothing to be a part of.
    EXPECT_EQ(0, e->convertSVGLengthUnits(nullptr, nullptr, length(50, kSVGLengthPercentage),
                                          SVGPort::kLengthHorizontal));

    // This has to come after the table, whose absolute lengths expect 90 pixels per inch.
    context.resolution = 72;
    EXPECT_FLOAT_EQ(72, e->convertSVGLengthUnits(&port, nullptr, length(1, kSVGLengthIn),
                                                 SVGPort::kLengthHorizontal));

    // Without a host context absolute units count 90 pixels per inch.
    SVGDocument lone(nullptr);
    // The document is declared before the element, so it is destroyed after it and the element's
    // pointer to it stays valid.
    std::unique_ptr<TestElement> orphan(new TestElement(XPString("rect"), XPString(), nullptr,
                                                              nullptr, &lone, t.element));
    // The shared context is still at 72, where 12pt would be 12; getting 15 shows that this
    // element does not use it.
    EXPECT_FLOAT_EQ(15, orphan->convertSVGLengthUnits(&port, nullptr, length(12, kSVGLengthPt),
                                                      SVGPort::kLengthHorizontal));
}

TEST_F(Transforms, FontSizesMultiplyUpToTheFirstAbsoluteOne)
{
    SVGElementImpl* parent = make("g");
    SVGElementImpl* child = make("text", nullptr, false);
    parent->appendChild(child);
    // With nothing set anywhere the size is 12.
    EXPECT_EQ(12, child->getFontSizeInUserUnits(nullptr, nullptr));

    store(parent, kTraitAtomFontSize, "20");
    store(child, kTraitAtomFontSize, "150%");
    // 150% of the parent's 20 is 30, and the 2em below makes it 40.
    EXPECT_EQ(30, child->getFontSizeInUserUnits(nullptr, nullptr));
    store(child, kTraitAtomFontSize, "2em");
    EXPECT_EQ(40, child->getFontSizeInUserUnits(nullptr, nullptr));
    store(parent, kTraitAtomFontSize, "12pt");
    // The parent's 12pt is 15 user units, doubled by the child's 2em.
    EXPECT_EQ(30, child->getFontSizeInUserUnits(nullptr, nullptr));
    store(parent, kTraitAtomFontSize, "50%");
    // No absolute size is left on the way up, so the default of 12 ends the product: 12 * 0.5 * 2
    // = 12.
    EXPECT_EQ(12, child->getFontSizeInUserUnits(nullptr, nullptr));

    // A use instance's links lead the walk instead of the tree.
    SVGElementImpl* other = make("g");
    store(other, kTraitAtomFontSize, "10");
    const CParentLink link{other, nullptr, nullptr};
    // The child's 2em multiplies the linked element's 10. Its tree parent, still at 50%, takes no
    // part, or the result would be 12 again.
    EXPECT_EQ(20, child->getFontSizeInUserUnits(nullptr, &link));
}

TEST_F(Transforms, DeeplyNestedRelativeFontSizesDoNotExhaustTheStack)
{
    auto top = detached("g");
    store(top.get(), kTraitAtomFontSize, "20");
    SVGElementImpl* deepest = top.get();
    // Halves and doubles alternate, so the running product stays at 0.5 or 1, and the even count
    // of levels ends it at 1. Both steps are exact in binary floating point, which allows the
    // exact comparison with 20. A walk that recursed once per level would need 20000 nested calls.
    for (int i = 0; i < 20000; ++i) {
        SVGElementImpl* next = make("g", nullptr, false);
        deepest->appendChild(next);
        store(next, kTraitAtomFontSize, i % 2 ? "200%" : "50%");
        deepest = next;
    }
    EXPECT_EQ(20, deepest->getFontSizeInUserUnits(nullptr, nullptr));
}

TEST_F(Transforms, NumbersReadTheSameInACommaDecimalLocale)
{
    CommaLocale locale;
    // The test stops here if the locale did not take effect, since the checks below would then
    // pass without proving anything.
    ASSERT_TRUE(locale.active());
    TestElement* e = make("rect");
    SVGMatrix m;
    EXPECT_TRUE(SVGElementImpl::parseTransformList(XPString("scale(1.5)"), m, nullptr));
    // A reader that followed the locale would stop at the point and give 1.
    EXPECT_EQ(1.5f, m.a);
    set(e, kAtomWidth, "2.5");
    EXPECT_EQ(2.5f, get<SVGLength>(e, kAtomWidth).value);
    set(e, kAtomViewBox, "0 0 1.5 2.5");
    EXPECT_EQ((SVGRectangle{0, 0, 1.5f, 2.5f}), get<SVGRectangle>(e, kAtomViewBox));
    EXPECT_EQ(1.5f, SVGElementImpl::getAngleFromString(XPString("1.5deg"), 0));
    SVGElementImpl* polyline = make("polyline", t.polyline);
    set(polyline, kAtomPoints, "0.5,1.5 2.5 3.5");
    const SVGPathType& points = get<SVGPathType>(polyline, kAtomPoints);
    // The comma still separates numbers here and is not a decimal sign, which makes four values.
    // The fatal check guards the index 3 read next.
    ASSERT_EQ(4u, points.getDataCount());
    EXPECT_EQ(3.5f, points.getData()[3]);
}

TEST_F(Transforms, TheElementsOwnTransform)
{
    TestElement* e = make("g");
    // An element with no transform set yet still returns a matrix, the identity, so it can be
    // dereferenced.
    EXPECT_EQ(SVGMatrix::identity, *e->getTransform());
    SVGMatrix m;
    SVGElementImpl::parseTransformList(XPString("translate(3 4)"), m, nullptr);
    // The count is compared with its earlier value, so changes already recorded for this element
    // do not matter.
    const size_t before = e->getElementChanges().size();
    e->setTransform(&m, kBaseValues);
    EXPECT_EQ(before + 1, e->getElementChanges().size());
    EXPECT_EQ(m, *e->getTransform(kBaseValues));
    // The caller owns the returned matrix object, so the smart pointer frees it.
    std::unique_ptr<SVGScriptableMatrix> ctm(e->getCTM());
    EXPECT_EQ(3, ctm->getE());

    // An element type without a transform has none.
    SVGElementImpl* points = make("polyline", t.polyline);
    EXPECT_EQ(nullptr, points->getTransform());

    SVGRectangle box;
    SVGElementImpl::parseTransformList(XPString("rotate(90)"), m, nullptr);
    // A quarter turn sends (x, y) to (-y, x). The box from (0, 0) to (10, 20) then spans -20 to 0
    // across and 0 to 10 down, so its origin moves to -20 and its width and height swap.
    SVGElementImpl::transformBBox(m, 0, 0, 10, 20, box);
    EXPECT_EQ((SVGRectangle{-20, 0, 20, 10}), box);
}

} // namespace
