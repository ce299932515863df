/*
 * Runs a table of property and value pairs through CSSParser::parsePlainDeclaration() and checks
 * first whether it returned a declaration at all; rows it declines end there. For rows it accepts,
 * the same pair is joined as "property:value" and parsed by CSSParser::parseStyleAttribute(), and
 * the two results are compared by name, priority, text, value types and, where they apply, number
 * and colour components. The full parse serves as the reference, so the table holds no expected
 * values beyond a yes or no.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CSSFunctionValues.h"
#include "CSSParser.h"
#include "CSSPrimitiveValue.h"
#include "CSSPropertyDeclaration.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"

namespace {

// Copies by length instead of stopping at the first NUL, so texts that differ only after an
// embedded NUL still compare as different.
std::string str(const XPString& text)
{
    return std::string(text.c_str(), text.length());
}

struct PlainCase {
    const char* property;
    const char* value;
    // Whether parsePlainDeclaration() must return a declaration; false asks for null and nothing
    // more.
    bool readDirectly;
};

// The direct reading of a declaration gives what the full parse of
// "property:value" gives, value object and texts alike; what it declines
// (malformed colours and numbers, signs, units, functions, escapes,
// spaces, names the parser would lower-case) is left to the full parse and
// its messages.
TEST(CSSPlainDeclaration, AgreesWithTheFullParse)
{
    // Many rows sit just beside a limit: three and six hex digits are read, while two, four, five
    // and seven are declined; ".5" is read and "1." is not; "url" alone passes as a word,
    // "url(#c0)" is read and "url(x)" is declined. Whether the value suits the property plays no
    // part, as "font-weight:h1" is accepted.
    const PlainCase cases[] = {
        {"fill", "#0a0b0c", true},
        {"fill", "#ABCDEF", true},
        {"stroke", "#fff", true},
        {"stop-color", "#F0a", true},
        {"flood-color", "#000000", true},
        {"fill", "#12", false},
        {"fill", "#1234", false},
        {"fill", "#12345", false},
        {"fill", "#1234567", false},
        {"fill", "#ggg", false},
        {"fill", "#12345g", false},
        {"fill", "#", false},
        {"fill", "", false},
        {"fill", " #fff", false},
        {"fill", "#fff ", false},
        {"fill", "#fff;stroke:red", false},
        {"fill", "#fff !important", false},
        {"fill", "#-ab", false},
        {"fill", "red", true},
        {"fill", "currentColor", true},
        {"display", "inherit", true},
        {"display", "INHERIT", true},
        {"display", "Inherit", true},
        {"display", "inherited", true},
        {"font-weight", "h1", true},
        {"display", "a-b", true},
        {"display", "a--b", true},
        {"display", "a-", true},
        {"display", "u", true},
        {"display", "url", true},
        {"display", "important", true},
        {"display", "em", true},
        {"display", "-a", false},
        {"display", "_a", false},
        {"display", "a_b", false},
        {"display", "url(x)", false},
        {"clip-path", "url(#c0)", true},
        {"mask", "url(#a-b_C9)", true},
        {"fill", "url(#_)", true},
        {"fill", "url(#)", false},
        {"fill", "url(#a b)", false},
        {"fill", "url( #a)", false},
        {"fill", "url(#a )", false},
        {"fill", "url('#a')", false},
        {"fill", "url(#a) red", false},
        {"fill", "url(#a", false},
        {"fill", "URL(#a)", false},
        {"fill", "url(#a\\62)", false},
        {"fill", "url(#caf\xc3\xa9)", false},
        {"fill", "url(a.svg#a)", false},
        {"display", "rgb(1,2,3)", false},
        {"display", "u+0041", false},
        {"display", "a b", false},
        {"display", "a,b", false},
        {"display", "a\\62", false},
        {"display", "caf\xc3\xa9", false},
        {"opacity", "0.5", true},
        {"opacity", "0", true},
        {"opacity", "007", true},
        {"opacity", ".5", true},
        {"opacity", "12345678901234567890", true},
        {"opacity", "1.25", true},
        {"opacity", "3.40282347e38", false},
        {"opacity", "1e3", false},
        {"opacity", "1.", false},
        {"opacity", ".", false},
        {"opacity", "1.2.3", false},
        {"opacity", "-1", false},
        {"opacity", "+1", false},
        {"opacity", "10px", false},
        {"opacity", "50%", false},
        {"opacity", "1 ", false},
        {"FILL", "#fff", false},
        {"-x-fill", "#fff", false},
        {"1fill", "#fff", false},
        {"", "#fff", false},
    };
    for (const PlainCase& c : cases) {
        // The checks below have the same source lines for each row, so the trace is what tells
        // which row failed.
        SCOPED_TRACE(std::string(c.property) + ":" + c.value);
        std::unique_ptr<CSSPropertyDeclaration> plain(
            CSSParser::parsePlainDeclaration(c.property, c.value));
        EXPECT_EQ(plain != nullptr, c.readDirectly);
        if (!plain)
            continue;
        XPString text(c.property);
        text += ':';
        text += c.value;
        XPZString message;
        std::unique_ptr<CSSStyleDeclaration> block(CSSParser::parseStyleAttribute(text, message));
        // The pointer is used further down, so a null ends the test here; ASSERT leaves the whole
        // function, and the rows after this one are not run.
        ASSERT_NE(block, nullptr);
        // A row read directly must be one for which the full parse leaves no message, or the short
        // way would lose it.
        EXPECT_FALSE(CSSParser::leftMessage(message));
        ASSERT_EQ(block->getLength(), 1u);
        const CSSPropertyDeclaration* full = block->getPropertyDeclaration(0ul);
        EXPECT_EQ(str(plain->getProperty()), str(full->getProperty()));
        // Null is compared separately because str() carries over only characters and length, not
        // whether the string was null.
        EXPECT_EQ(plain->getPriority().isNull(), full->getPriority().isNull());
        EXPECT_EQ(str(plain->getPriority()), str(full->getPriority()));
        EXPECT_EQ(str(plain->getCSSText()), str(full->getCSSText()));
        const CSSValue* a = plain->getCSSValue();
        const CSSValue* b = full->getCSSValue();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->getCSSValueType(), b->getCSSValueType());
        EXPECT_EQ(a->getPrimitiveType(), b->getPrimitiveType());
        EXPECT_EQ(str(a->getCSSText()), str(b->getCSSText()));
        EXPECT_EQ(str(a->getStringValue()), str(b->getStringValue()));
        if (a->getPrimitiveType() == CSS_NUMBER) {
            // Exact equality, not a tolerance: both ways must arrive at the same float, even for
            // twenty digits such as 12345678901234567890.
            EXPECT_EQ(a->getFloatValue(CSS_NUMBER), b->getFloatValue(CSS_NUMBER));
        }
        // A copy, as the cascade and the memo make, agrees too.
        CSSPropertyDeclaration copy(*plain);
        EXPECT_EQ(str(copy.getCSSText()), str(full->getCSSText()));
        if (a->getPrimitiveType() != CSS_RGBCOLOR)
            continue;
        // The two sets start out different, so components that neither getNumbers() call filled in
        // could not pass as equal.
        float ar = -1, ag = -1, ab = -1, br = -2, bg = -2, bb = -2;
        ASSERT_NE(a->getRGBColorValue(), nullptr);
        ASSERT_NE(b->getRGBColorValue(), nullptr);
        EXPECT_TRUE(a->getRGBColorValue()->getNumbers(ar, ag, ab));
        EXPECT_TRUE(b->getRGBColorValue()->getNumbers(br, bg, bb));
        EXPECT_EQ(ar, br);
        EXPECT_EQ(ag, bg);
        EXPECT_EQ(ab, bb);
        EXPECT_EQ(str(a->getRGBColorValue()->getCSSText()), str(b->getRGBColorValue()->getCSSText()));
    }
}

} // namespace
