/*
 * Runs short CSS texts through the parser's entry points and compares the resulting objects, the
 * CSS text they print and the message left behind. Most tests loop over a table of inputs and name
 * the failing one in the output. Two outcomes are kept apart throughout: a null result means the
 * parse gave up, while a result with a message means a bad part was dropped or emptied and the
 * rest kept. The tests can run in any order; the one process-wide setting, a peer invalidator, is
 * removed by the test that installs it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include "CSSFunctionValues.h"
#include "CSSParser.h"
#include "CSSPrimitiveValue.h"
#include "CSSPropertyDeclaration.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSSelector.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "MediaList.h"
#include "SVGPaint.h"
#include "StyleSheet.h"

namespace {

// Messages are compared whole. A parse that recovers leaves just the text of its error, such as
// this one; a parse that gives up leaves kBadSheet, followed by a colon and the recorded error if
// there is one.
const char kBadDeclaration[] = "bad CSS property or descriptor declaration";
const char kBadSheet[] = "unable to parse CSS style sheet";

std::string str(const XPString& text)
{
    return std::string(text.c_str(), text.length());
}

std::string str(const XPZString& message)
{
    return str(message.xp_string());
}

// Owns the sheet; the rule pointers it hands out belong to that sheet and end with it. length() is
// 0 when there is no sheet, so asserting a non-zero length first also protects the calls of
// rule(), which do not check for null.
struct ParsedSheet {
    std::unique_ptr<CSSStyleSheet> sheet;
    std::string message;

    unsigned long length() const { return sheet ? sheet->getCSSRules()->getLength() : 0; }
    CSSRule* rule(unsigned long i) const { return sheet->getCSSRules()->item(i); }
    std::string ruleText(unsigned long i) const { return str(rule(i)->getCSSText()); }
    CSSStyleRule* styleRule(unsigned long i) const
    {
        // The type is checked before the downcast, so another kind of rule gives null and not a
        // wrongly typed pointer.
        return rule(i)->getType() == CSSRule::STYLE_RULE ? static_cast<CSSStyleRule*>(rule(i)) : nullptr;
    }
};

// Each call starts with a fresh message, so the text stored in the result can only come from this
// parse.
ParsedSheet parseSheet(const std::string& text)
{
    XPZString message;
    ParsedSheet parsed;
    parsed.sheet.reset(CSSParser::parseString(text.data(), long(text.size()), message, nullptr,
                                              nullptr, XPString(""), XPString(""), nullptr));
    parsed.message = str(message);
    return parsed;
}

std::unique_ptr<CSSValue> parseValue(const char* text)
{
    return std::unique_ptr<CSSValue>(CSSParser::parseCSSValue(text));
}

} // namespace

TEST(CSSParser, StyleSheetRuleHasNormalisedText)
{
    const ParsedSheet parsed = parseSheet("g rect { fill : red ; }");
    ASSERT_EQ(parsed.length(), 1u);
    EXPECT_EQ(parsed.message, "");
    CSSStyleRule* rule = parsed.styleRule(0);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(parsed.ruleText(0), "g rect {fill:red}");
    ASSERT_EQ(rule->getSelectorList()->getLength(), 1u);
    // Two simple selectors and the descendant combinator between them.
    EXPECT_EQ(rule->getSelectorList()->item(0)->getListLength(), 3u);
    CSSStyleDeclaration* block = rule->getStyle();
    ASSERT_EQ(block->getLength(), 1u);
    // The link runs both ways: the rule holds the block and the block points back to the rule.
    // Blocks of style attributes have no such parent.
    EXPECT_EQ(block->getParentRule(), rule);
    const CSSValue* value = block->getPropertyCSSValue("fill");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getPrimitiveType(), CSS_IDENT);
    EXPECT_EQ(str(value->getStringValue()), "red");
    EXPECT_EQ(parsed.sheet->getType(), XPString("text/css"));
}

// Whether a parse left a message is told without converting it, and
// agrees with the converted text.
TEST(CSSParser, LeftMessageAgreesWithTheText)
{
    EXPECT_FALSE(CSSParser::leftMessage(XPZString()));
    // The list mixes well-formed and broken texts, so that both answers of leftMessage are
    // compared with the converted text.
    for (const char* text : {"fill:red", "fill red", "fill:red;}x{a:b", "", "{", "fill:\"a"}) {
        XPZString message;
        std::unique_ptr<CSSStyleDeclaration> block(
            CSSParser::parseStyleAttribute(XPString(text), message));
        EXPECT_EQ(!message.xp_string().empty(), CSSParser::leftMessage(message)) << text;
    }
    EXPECT_TRUE(CSSParser::leftMessage(CSSParser::messageForError(1)));
}

TEST(CSSParser, StyleAttributeBlocks)
{
    XPZString message;
    std::unique_ptr<CSSStyleDeclaration> block(CSSParser::parseStyleAttribute("fill:red;stroke:blue", message));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getLength(), 2u);
    EXPECT_EQ(str(block->getCSSText()), "fill:red;stroke:blue;");
    EXPECT_EQ(block->getParentRule(), nullptr);
    EXPECT_EQ(str(message), "");

    // Stray semicolons count as empty declarations and add nothing, so every text but the empty
    // one gives exactly one declaration. The empty text still gives a block, not null.
    for (const char* text : {"", ";;fill:red;;", "fill:red;", "fill : red !important"}) {
        std::unique_ptr<CSSStyleDeclaration> b(CSSParser::parseStyleAttribute(text, message));
        ASSERT_NE(b, nullptr) << text;
        EXPECT_EQ(b->getLength(), *text ? 1u : 0u) << text;
    }
    // White space between "!" and the keyword is accepted on input and dropped on output.
    block.reset(CSSParser::parseStyleAttribute("fill: red ! important", message));
    EXPECT_EQ(str(block->getCSSText()), "fill:red !important;");
}

// A style attribute that is one plain block is read without a sheet
// around it; every text gives what reading "{text}" as a sheet and taking
// its first rule's block gives: declarations, their values and message.
TEST(CSSParser, StyleAttributesReadAsTheBlockOfASheet)
{
    const char* const texts[] = {
        "", " ", "fill:red", "fill:#123456;stroke:blue;opacity:0.5", "fill: red !important",
        "font-family:'a;b}c'", "font-family:\"x}b{stroke:red\"", "fill:url(a.svg#g)",
        "fill:red /* a comment */; stroke:blue", "fill:red /* unclosed", "fill:'unclosed",
        "fill:red} g{stroke:blue", "fill:red}", "}", "{", "fill:red;}x", "fill:red}<!--",
        "fill:red} @media print{a{b:c}}", "stroke-width:10dpi", "fill:rgb(1,2,3)",
        "fill:rgb(1;2); stroke:blue", "fill:red;;;", "fill:red} -->", "fill:red<!--",
        "stroke-dasharray:1 2 3", "fill:red\\", "@import 'x'; fill:red", "fill:f(((((",
    };
    for (const char* text : texts) {
        // The added braces form a rule without selectors, and its block is the reference. A "}" in
        // the text closes that block early: "fill:red} g{stroke:blue" becomes two complete rules,
        // of which only the first counts.
        const ParsedSheet sheet = parseSheet(std::string("{") + text + "}");
        const CSSStyleRule* rule = sheet.length() != 0 ? sheet.styleRule(0) : nullptr;
        std::string expectedText = "<none>";
        if (rule && rule->getStyle())
            expectedText = str(rule->getStyle()->getCSSText());
        std::string expectedMessage = sheet.message;
        if (!rule && expectedMessage.empty())
            expectedMessage = kBadSheet;
        XPZString message;
        std::unique_ptr<CSSStyleDeclaration> block(CSSParser::parseStyleAttribute(text, message));
        EXPECT_EQ(expectedText, block ? str(block->getCSSText()) : "<none>") << text;
        if (rule) {
            EXPECT_EQ(expectedMessage, str(message)) << text;
        } else {
            // Where the sheet gives no style rule there is no wording to compare with, so it is
            // enough that some message is left.
            EXPECT_NE("", str(message)) << text;
        }
        if (block) {
            EXPECT_EQ(nullptr, block->getParentRule()) << text;
        }
    }
}

TEST(CSSParser, BadDeclarationIsDroppedAndTheRestKept)
{
    // Each text ends in a good stroke declaration, which shows where skipping stopped. In
    // "fill:rgb(1;2); stroke:blue" it stops behind the 1, "2)" then fails as a declaration of its
    // own, and the second ";" leads to stroke.
    struct Case {
        const char* text;
        const char* kept;
    } cases[] = {
        {"fill:red; stroke-width:10dpi; stroke:blue", "fill:red;stroke:blue;"},
        {"fill:red; stroke-width:-attr(w); stroke:blue", "fill:red;stroke:blue;"},
        {"fill:; stroke:blue", "stroke:blue;"},
        {"fill; stroke:blue", "stroke:blue;"},
        {": red; stroke:blue", "stroke:blue;"},
        {"fill:red !; stroke:blue", "stroke:blue;"},
        {"fill:red !important x; stroke:blue", "stroke:blue;"},
        // A ";" inside parentheses still ends the skipped declaration.
        {"fill:rgb(1;2); stroke:blue", "stroke:blue;"},
        // Keywords of pseudo-classes are not property names.
        {"link:red; stroke:blue", "stroke:blue;"},
        // A string is one token while skipping, ";" inside it included.
        {"fill: = 'a;b' x; stroke:blue", "stroke:blue;"},
    };
    for (const Case& c : cases) {
        XPZString message;
        std::unique_ptr<CSSStyleDeclaration> block(CSSParser::parseStyleAttribute(c.text, message));
        ASSERT_NE(block, nullptr) << c.text;
        EXPECT_EQ(str(block->getCSSText()), c.kept) << c.text;
        EXPECT_EQ(str(message), kBadDeclaration) << c.text;
    }
}

TEST(CSSParser, UnclosedBlockGivesUp)
{
    // A missing "}" at the end of input costs the whole sheet, even where complete declarations
    // came before it.
    for (const char* text : {"a { fill: red", "a { fill: red;", "a {", "@media screen { a { fill:red }"}) {
        const ParsedSheet parsed = parseSheet(text);
        EXPECT_EQ(parsed.sheet, nullptr) << text;
        // In the @media text the inner block is closed and only the outer brace is missing, so no
        // declaration error was recorded and the message has no second part.
        const std::string expected = std::string(text).find("@media") == 0
                                         ? kBadSheet
                                         : std::string(kBadSheet) + ": " + kBadDeclaration;
        EXPECT_EQ(parsed.message, expected) << text;
    }
}

TEST(CSSParser, StrayClosingBraceAfterLastRuleIsSkipped)
{
    ParsedSheet parsed = parseSheet("a { fill: red } }");
    ASSERT_NE(parsed.sheet, nullptr);
    ASSERT_EQ(parsed.length(), 1u);
    EXPECT_EQ(parsed.ruleText(0), "a {fill:red}");
    // The stray brace is read as the start of a selector, hence this message. The sheet is
    // returned all the same, so a message alone does not mean that the parse failed.
    EXPECT_EQ(parsed.message, "bad CSS selector");

    parsed = parseSheet("a{fill:red}}b{fill:blue}");
    ASSERT_EQ(parsed.length(), 2u);
    // The malformed selector "} b" leaves a rule that matches nothing.
    EXPECT_EQ(parsed.ruleText(1), "{fill:blue}");
    EXPECT_EQ(parsed.styleRule(1)->getSelectorList(), nullptr);

    parsed = parseSheet("a{fill:red} } }");
    EXPECT_EQ(parsed.length(), 1u);
    // Other malformed endings still make the parse give up.
    EXPECT_EQ(parseSheet("a{} b").sheet, nullptr);
    // Junk after a priority spoils that declaration only: the rule stays
    // and the next rule is not taken as its block.
    parsed = parseSheet("a{stroke:blue; fill:red !important x} b{fill:blue}");
    ASSERT_EQ(parsed.length(), 2u);
    EXPECT_EQ(parsed.ruleText(0), "a {stroke:blue}");
    EXPECT_EQ(parsed.ruleText(1), "b {fill:blue}");
    EXPECT_EQ(parsed.message, kBadDeclaration);
}

TEST(CSSParser, SelectorsAndTheirTexts)
{
    // Rule texts are printed in one fixed form: spaces around ">" and "+", none after the comma
    // between selectors, double quotes around attribute values, and "*" added where a selector
    // starts with a modifier. So ".red#x" prints as "*.red#x".
    struct Case {
        const char* sheet;
        const char* ruleText;
    } cases[] = {
        {"a>b{}", "a > b {}"},
        {"a > b{}", "a > b {}"},
        {"a+b , c{}", "a + b,c {}"},
        {"*{}", "* {}"},
        {".red#x{}", "*.red#x {}"},
        {"rect[ x ~= 'y' ][z]{}", "rect[x~=\"y\"][z] {}"},
        {"g[lang|=en]{}", "g[lang|=\"en\"] {}"},
        {"a:hover:first-child{}", "a:hover:first-child {}"},
        {"a:lang( en ){}", "a:lang(en) {}"},
        {"a:nth(x){}", "a:nth(x) {}"},
        {"g  text {}", "g text {}"},
    };
    for (const Case& c : cases) {
        const ParsedSheet parsed = parseSheet(c.sheet);
        ASSERT_EQ(parsed.length(), 1u) << c.sheet;
        EXPECT_EQ(parsed.ruleText(0), c.ruleText) << c.sheet;
        EXPECT_EQ(parsed.message, "") << c.sheet;
    }
}

TEST(CSSParser, BadSelectorKeepsTheBlockWithoutSelectors)
{
    // The four texts fail on a pseudo-class keyword used as an element name, a comma with nothing
    // behind it, a foreign character, and a comment between two spaces. The last fails because
    // white space has a meaning inside selectors.
    for (const char* text : {"link{fill:red}", "a,{fill:red}", "a b!c{fill:red}", "a /**/ b{fill:red}"}) {
        const ParsedSheet parsed = parseSheet(text);
        ASSERT_EQ(parsed.length(), 1u) << text;
        EXPECT_EQ(parsed.ruleText(0), "{fill:red}") << text;
        // A null list marks a selector that could not be read. Code that walks the selectors of a
        // rule has to allow for it, since the rule itself stays in the sheet.
        EXPECT_EQ(parsed.styleRule(0)->getSelectorList(), nullptr) << text;
        EXPECT_EQ(parsed.message, "bad CSS selector") << text;
    }
}

TEST(CSSParser, AtRules)
{
    ParsedSheet parsed = parseSheet(
        "@charset \"utf-8\"; @import url(a.css) screen; @import 'b.css';"
        "a{} @import url(c.css); @charset 'x'; @foo bar { baz{} } "
        "@media screen, print { a{fill:red} {stroke:blue} }"
        "@page :first { margin: 1in } @font-face { font-family: x } @color-profile { name: p }");
    EXPECT_EQ(parsed.message, "");
    // Eleven rules are written and eight remain: the @import and @charset behind "a{}" and the
    // unknown @foo are dropped without leaving a message. They leave no gap either, so the media
    // rule has index 4.
    ASSERT_EQ(parsed.length(), 8u);
    EXPECT_EQ(parsed.rule(0)->getType(), CSSRule::CHARSET_RULE);
    EXPECT_EQ(parsed.ruleText(0), "@charset \"utf-8\";");
    EXPECT_EQ(parsed.ruleText(1), "@import url(\"a.css\") screen;");
    EXPECT_EQ(str(static_cast<CSSImportRule*>(parsed.rule(1))->getHRef()), "a.css");
    EXPECT_EQ(parsed.ruleText(2), "@import url(\"b.css\");");
    EXPECT_EQ(parsed.ruleText(3), "a {}");
    EXPECT_EQ(parsed.rule(4)->getType(), CSSRule::MEDIA_RULE);
    // Inside the media text each rule is followed by a space, and the rule without selectors
    // prints as its block alone.
    EXPECT_EQ(parsed.ruleText(4), "@media screen,print{a {fill:red} {stroke:blue} }");
    EXPECT_EQ(static_cast<CSSMediaRule*>(parsed.rule(4))->getCSSRules()->getLength(), 2u);
    EXPECT_EQ(parsed.ruleText(5), "@page :first {margin:1in}");
    EXPECT_EQ(parsed.rule(6)->getType(), CSSRule::FONT_FACE_RULE);
    EXPECT_EQ(parsed.ruleText(6), "@font-face {font-family:x}");
    EXPECT_EQ(parsed.rule(7)->getType(), CSSRule::COLOR_PROFILE_RULE);

    parsed = parseSheet("@color-profile { name: p; src: url(p.icc) }");
    ASSERT_EQ(parsed.length(), 1u);
    EXPECT_EQ(parsed.rule(0)->getType(), CSSRule::COLOR_PROFILE_RULE);
    EXPECT_EQ(parsed.ruleText(0), "@color-profile {name:p;src:url(\"p.icc\")}");
}

TEST(CSSParser, BadAtRulesRecordTheirError)
{
    struct Case {
        const char* text;
        const char* message;
        // Counts the rules left after recovery. In "@page 5 {} a{}" the remains "5 {}" become a
        // rule without selectors, and "a{}" is the second.
        unsigned long rules;
    } cases[] = {
        {"@charset 5; a{}", "bad CSS @charset rule", 1},
        {"@import 5; a{}", "bad CSS @import rule", 1},
        {"@media {a{}} b{}", "bad CSS @media rule", 2},
        // The token that broke the rule then starts a selector that fails.
        {"@page 5 {} a{}", "bad CSS @page rule", 2},
        {"@font-face x; a{}", "bad CSS @font-face rule", 1},
        {"@color-profile ; a{}", "bad CSS @color-profile rule", 1},
    };
    for (const Case& c : cases) {
        const ParsedSheet parsed = parseSheet(c.text);
        ASSERT_NE(parsed.sheet, nullptr) << c.text;
        // One message is kept per parse, the first: the selector that fails behind the broken
        // @page does not replace the @page error.
        EXPECT_EQ(parsed.message, c.message) << c.text;
        EXPECT_EQ(parsed.length(), c.rules) << c.text;
    }
}

TEST(CSSParser, ValuesOfEveryKind)
{
    // Unsigned numbers print as they were written, "1e3px" and "2KHZ" included, whereas a minus
    // sign has the text formed anew from the number, giving "-5.000000px". Arguments left out are
    // filled in on output: "rect(1px, auto)" gets two more auto edges and a counter gets the style
    // decimal.
    struct Case {
        const char* text;
        unsigned short unit;
        const char* cssText;
    } cases[] = {
        {"red", CSS_IDENT, "red"},
        {"'a b'", CSS_STRING, "\"a b\""},
        {"12px", CSS_PX, "12px"},
        {"-5px", CSS_PX, "-5.000000px"},
        {"+5", CSS_NUMBER, "5"},
        {"1e3px", CSS_PX, "1e3px"},
        {"50%", CSS_PERCENTAGE, "50%"},
        {"2KHZ", CSS_KHZ, "2KHZ"},
        {"url( 'a.svg#b' )", CSS_URI, "url(\"a.svg#b\")"},
        {"url(#g)", CSS_URI, "url(\"#g\")"},
        {"U+0025-00FF", CSS_UNICODE_RANGE, "U+0025-00FF"},
        {"attr(x)", CSS_ATTR, "attr(x)"},
        {"rgb(255,0,0)", CSS_RGBCOLOR, "rgb(255, 0, 0)"},
        {"#f00", CSS_RGBCOLOR, "#f00"},
        {"rect(1px, auto)", CSS_RECT, "rect(1px, auto, auto, auto)"},
        {"counter(x)", CSS_COUNTER, "counter(x,decimal)"},
        {"counters(x, '.', roman)", CSS_COUNTER, "counters(x,\".\",roman)"},
        {"foo(1, 2)", CSS_UNKNOWN, "foo(1, 2)"},
        {"-foo(1)", CSS_UNKNOWN, "foo(1)"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSSValue> value = parseValue(c.text);
        ASSERT_NE(value, nullptr) << c.text;
        EXPECT_EQ(value->getPrimitiveType(), c.unit) << c.text;
        EXPECT_EQ(str(value->getCSSText()), c.cssText) << c.text;
    }
    EXPECT_FLOAT_EQ(parseValue("-5px")->getFloatValue(CSS_PX), -5);
    EXPECT_FLOAT_EQ(parseValue("1e3px")->getFloatValue(CSS_PX), 1000);
    EXPECT_EQ(parseValue("rgb(255,0,0)")->getRGBColorValue()->getFunctionParameters()->getLength(), 3u);

    // The value is held in a variable because the colour pointer below points into it; with a
    // temporary it would dangle after the statement.
    std::unique_ptr<CSSValue> hashValue = parseValue("#f00");
    const CSSRGBColor* hash = hashValue->getRGBColorValue();
    ASSERT_NE(hash, nullptr);
    // A three-digit colour doubles each digit, so "f" stands for "ff", which is 255.
    EXPECT_FLOAT_EQ(hash->getRed()->getFloatValue(CSS_NUMBER), 255);
    // The last two digits are the blue part: 7f is 7 * 16 + 15 = 127.
    EXPECT_FLOAT_EQ(parseValue("#00ff7f")->getRGBColorValue()->getBlue()->getFloatValue(CSS_NUMBER), 127);
    // Four digits or digits that are not hexadecimal still give a colour value, with red at 0, and
    // not null.
    for (const char* bad : {"#ff00", "#ggg"}) {
        std::unique_ptr<CSSValue> value = parseValue(bad);
        EXPECT_FLOAT_EQ(value->getRGBColorValue()->getRed()->getFloatValue(CSS_NUMBER), 0) << bad;
    }

    // Beyond the float range a number clamps to the largest finite float.
    EXPECT_EQ(parseValue("1e39")->getFloatValue(CSS_NUMBER), FLT_MAX);
    // The sign survives the clamping, so the bound is the negative one.
    EXPECT_EQ(parseValue("-1e39px")->getFloatValue(CSS_PX), -FLT_MAX);
    // 1e400 is too large even for a double, so this covers overflow in the conversion itself as
    // well as in the narrowing to float.
    EXPECT_EQ(parseValue("1e400%")->getFloatValue(CSS_PERCENTAGE), FLT_MAX);
    // Slightly below the largest float, about 3.4028e38, so it must come through without clamping.
    EXPECT_FLOAT_EQ(parseValue("3.4e38")->getFloatValue(CSS_NUMBER), 3.4e38f);

    EXPECT_TRUE(parseValue("inherit")->isInheritValue());
    EXPECT_TRUE(parseValue("INHERIT")->isInheritValue());
    // Null is the only sign of failure here. "a)" shows that a good value followed by junk is
    // refused as a whole, and "-attr(x)" that the special functions take no sign, unlike "-foo(1)"
    // above.
    for (const char* bad : {"", "10dpi", "-attr(x)", "-#fff", "rgb()", "a)", "url(a"})
        EXPECT_EQ(parseValue(bad), nullptr) << bad;
}

TEST(CSSParser, ValueListsKeepTheirSeparators)
{
    std::unique_ptr<CSSValue> list = parseValue("1 2, 3/4");
    ASSERT_TRUE(list->isListValue());
    ASSERT_EQ(list->getLength(), 4u);
    // Each item stores the separator in front of it: the space belongs to 2, the comma to 3 and
    // the slash to 4. The first item has nothing in front and reports a comma.
    EXPECT_EQ(list->itemSeparator(0), ',');
    EXPECT_EQ(list->itemSeparator(1), ' ');
    EXPECT_EQ(list->itemSeparator(2), ',');
    EXPECT_EQ(list->itemSeparator(3), '/');
}

TEST(CSSParser, StringsKeepEscapesButJoinContinuedLines)
{
    // The scanned text has a backslash before LF and one before CR LF; both disappear with their
    // line ends. The backslashes before "d" and the quote remain, and the escaped quote does not
    // end the string.
    std::unique_ptr<CSSValue> value = parseValue("'a\\\nb\\\r\nc\\d\\'e'");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(str(value->getStringValue()), "abc\\d\\'e");
    // An unclosed string is no token: the quote alone fails the declaration.
    EXPECT_EQ(parseValue("'abc"), nullptr);
}

TEST(CSSParser, PaintsParseAndPrint)
{
    std::unique_ptr<CSSValue> paint = parseValue("url(#grad) red");
    ASSERT_TRUE(paint->isListValue());
    EXPECT_EQ(paint->item(0)->getPrimitiveType(), CSS_URI);
    EXPECT_EQ(str(paint->item(0)->getStringValue()), "#grad");
    EXPECT_EQ(str(paint->item(1)->getStringValue()), "red");
    EXPECT_EQ(paint->itemSeparator(1), ' ');

    paint = parseValue("#fff icc-color(myCMYK, 0.1, 0.2 , 0.3,0.4)");
    ASSERT_TRUE(paint->isListValue());
    EXPECT_EQ(paint->item(0)->getPrimitiveType(), CSS_RGBCOLOR);
    const CSSValue* icc = paint->item(1);
    ASSERT_EQ(icc->getPrimitiveType(), CSS_ICC_COLOR);
    // The arguments of icc-color come as a list of their own, apart from the paint's two items:
    // the profile name first, then the four numbers.
    const CSSValue* arguments = icc->getICCColorParameters();
    ASSERT_EQ(arguments->getLength(), 5u);
    EXPECT_EQ(str(arguments->item(0)->getStringValue()), "myCMYK");
    EXPECT_FLOAT_EQ(arguments->item(4)->getFloatValue(CSS_NUMBER), 0.4f);
    EXPECT_EQ(str(icc->getCSSText()), "icc-color(myCMYK, 0.1, 0.2, 0.3, 0.4)");

    paint = parseValue("url(#g) currentColor");
    EXPECT_EQ(str(paint->item(1)->getStringValue()), "currentColor");

    // What the paint values print back.
    SVGPaint server;
    server.setPaintServer("#g");
    // A paint server gives no CSS value here, so callers have to expect null.
    EXPECT_EQ(server.createCSSValueRepresentation(), nullptr);
    SVGPaint current;
    current.setToCurrentColor();
    std::unique_ptr<CSSValue> printed(current.createCSSValueRepresentation());
    // Printed from the paint the keyword is in lower case, while the parsed identifier above kept
    // its capital C.
    EXPECT_EQ(str(printed->getCSSText()), "currentcolor");
    // The temporary paint is gone after this statement, so the value it creates must not depend on
    // it.
    printed.reset(SVGPaint(255, 0, 0).createCSSValueRepresentation());
    EXPECT_EQ(printed->getPrimitiveType(), CSS_RGBCOLOR);
}

TEST(CSSParser, RulesDeclarationsAndThePlusParameterMessage)
{
    XPZString message;
    std::unique_ptr<CSSRule> rule(CSSParser::parseRule("a{fill:red} b{}", message));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(str(rule->getCSSText()), "a {fill:red}");

    for (const char* text : {"", "@foo;", "  "}) {
        // The message is cleared for each text; otherwise the one left by the previous round could
        // satisfy the comparison below.
        message = XPZString();
        rule.reset(CSSParser::parseRule(text, message));
        EXPECT_EQ(rule, nullptr) << text;
        EXPECT_EQ(str(message), kBadSheet) << text;
    }
    // Here the at-rule is recognised but malformed, so its error is added behind the general text;
    // the inputs above record no error of their own.
    rule.reset(CSSParser::parseRule("@import 5;", message));
    EXPECT_EQ(rule, nullptr);
    EXPECT_EQ(str(message), "unable to parse CSS style sheet: bad CSS @import rule");

    // Property, value and priority are passed separately and the priority comes without its "!",
    // which reappears in the printed text.
    std::unique_ptr<CSSPropertyDeclaration> declaration(
        CSSParser::parsePropertyDeclaration_Prop_Value_Priority("fill", "red", "important"));
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(str(declaration->getCSSText()), "fill:red !important");
    declaration.reset(CSSParser::parsePropertyDeclaration_Prop_ValueAndPriority("stroke", "blue ! IMPORTANT"));
    EXPECT_EQ(str(declaration->getPriority()), "IMPORTANT");
    declaration.reset(CSSParser::parsePropertyDeclaration_Prop_Value_Priority("fill", "10dpi", ""));
    EXPECT_EQ(declaration, nullptr);
}

TEST(CSSParser, ObjectModelCallsReachTheParser)
{
    CSSStyleDeclaration block;
    block.setCSSText("fill:red; stroke:blue");
    EXPECT_EQ(str(block.getCSSText()), "fill:red;stroke:blue;");
    block.setProperty("stroke-width", "2px", "");
    EXPECT_EQ(str(block.getPropertyValue("stroke-width")), "2px");

    MediaList media;
    media.setMediaText("screen, print");
    EXPECT_EQ(str(media.getMediaText()), "screen,print");

    CSSRuleList rules;
    EXPECT_EQ(rules.insertRule(XPString("a{fill:red}"), 0), 0u);
    // A text that does not parse must leave the list as it was, hence the length of 1 checked
    // next.
    EXPECT_EQ(rules.insertRule(XPString("a{"), 0), CSSRuleList::kNoIndex);
    EXPECT_EQ(rules.getLength(), 1u);
}

TEST(CSSParser, DeepNestingGivesUpInsteadOfOverflowing)
{
    std::string deep = "a{fill:";
    // None of the brackets is closed, so the text could not parse in any case; what counts is that
    // the parser returns null and does not exhaust the call stack.
    for (int i = 0; i < 100000; ++i)
        deep += "f(";
    deep += "1";
    const ParsedSheet parsed = parseSheet(deep);
    EXPECT_EQ(parsed.sheet, nullptr);

    std::string blocks;
    // The blocks of unknown at-rules are skipped, and skipping nested ones has to stay within the
    // same bounds.
    for (int i = 0; i < 100000; ++i)
        blocks += "@x{";
    EXPECT_EQ(parseSheet(blocks).sheet, nullptr);

    std::string shallow = "a{fill:";
    // Balanced nesting of 50 levels must still parse, so a depth limit may not be set lower than
    // that.
    for (int i = 0; i < 50; ++i)
        shallow += "f(";
    shallow += "1";
    for (int i = 0; i < 50; ++i)
        shallow += ")";
    shallow += "}";
    EXPECT_EQ(parseSheet(shallow).length(), 1u);
}

TEST(CSSParser, ContextReachesTheSheetAndMediaAreOwned)
{
    XPZString message;
    MediaList* media = new MediaList;
    media->appendMedium("print");
    // A length of -1 means that the text runs up to its terminating NUL.
    std::unique_ptr<CSSStyleSheet> sheet(CSSParser::parseString(
        "a{}", -1, message, nullptr, nullptr, XPString("file:///s.css"), XPString("t"), media));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(str(sheet->getHRef()), "file:///s.css");
    EXPECT_EQ(str(sheet->getTitle()), "t");
    // The sheet keeps the very list it was given and owns it from then on, so the test does not
    // delete it.
    EXPECT_EQ(sheet->getMedia(), media);

    // No sheet: the media list is not left behind. The pooled allocator
    // hides leaks from the leak checker, so its deletion is watched through
    // the invalidator of a peer it carries.
    static std::vector<void*> s_invalidated;
    const int watchKey = 77;
    // The lambda captures nothing and can reach the vector only because it is static.
    SOMPeerHolder::setPeerInvalidator([](int, void* value) { s_invalidated.push_back(value); },
                                      watchKey);
    int marker = 0;
    media = new MediaList;
    media->setPeer(watchKey, &marker, kSOMPeerWeak);
    EXPECT_EQ(CSSParser::parseString("a{", -1, message, nullptr, nullptr, XPString(""), XPString(""), media),
              nullptr);
    // Exactly one entry: the list was deleted, and only once. The media pointer must not be used
    // after the failed parse.
    EXPECT_EQ(s_invalidated, std::vector<void*>{&marker});
    // The invalidator is registered for the whole process, so it is taken out again before other
    // tests run.
    SOMPeerHolder::setPeerInvalidator(nullptr, watchKey);

    // A NUL byte ends the text.
    std::unique_ptr<CSSStyleSheet> cut(CSSParser::parseString(
        "a{}\0b{}", 7, message, nullptr, nullptr, XPString(""), XPString(""), nullptr));
    ASSERT_NE(cut, nullptr);
    // The given length of 7 covers both rules and the NUL between them (3 + 1 + 3), yet only "a{}"
    // is read.
    EXPECT_EQ(cut->getCSSRules()->getLength(), 1u);
}
