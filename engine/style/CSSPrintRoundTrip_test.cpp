// CSS text that the object model writes reads back as what it was written
// from: the same rules, declarations and values, selectors that match the
// same elements, and a second print equal to the first.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CSSParser.h"
#include "CSSPrimitiveValue.h"
#include "CSSPropertyDeclaration.h"
#include "CSSRuleList.h"
#include "CSSRules.h"
#include "CSSSerialization.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"
#include "DOMTestSupport.h"
#include "SVGDashArray.h"
#include "StyleSheet.h"

namespace {

using domtest::str;

// The parser's message is dropped here; a text it cannot read shows up as a null pointer, which
// the callers assert on. The caller owns the sheet.
std::unique_ptr<CSSStyleSheet> parseSheet(const std::string& text)
{
    XPZString message;
    return std::unique_ptr<CSSStyleSheet>(CSSParser::parseString(
        text.data(), long(text.size()), message, nullptr, nullptr, XPString(""), XPString(""), nullptr));
}

// What the engine writes for a sheet: each rule's text.
std::string print(const CSSStyleSheet& sheet)
{
    // The newline keeps the texts of neighbouring rules apart, so that the joined text can be
    // parsed again as one sheet.
    std::string out;
    for (unsigned long i = 0; i < sheet.getCSSRules()->getLength(); ++i)
        out += str(sheet.getCSSRules()->item(i)->getCSSText()) + "\n";
    return out;
}

// Flattens a block into one string, so that two blocks can be compared with a single EXPECT_EQ and
// a failure shows both in full. A null block gives the empty string, the same as a block with no
// declarations.
std::string describe(const CSSStyleDeclaration* block)
{
    std::string out;
    for (unsigned long i = 0; block && i < block->getLength(); ++i) {
        const CSSPropertyDeclaration* declaration = block->getPropertyDeclaration(i);
        const CSSValue* value = declaration->getCSSValue();
        // The value type and unit code go in beside the text, so a value that reads back with the
        // same text but as another kind still counts as different. A declaration without a value
        // is written as none.
        out += "[" + str(declaration->getProperty()) + "|" + str(declaration->getPriority()) + "|"
               + (value ? std::to_string(value->getCSSValueType()) + ":"
                              + std::to_string(value->getPrimitiveType()) + ":" + str(value->getCSSText())
                        : std::string("none"))
               + "]";
    }
    return out;
}

// Elements with the attributes the cases' selectors look at.
class Fixture {
public:
    Fixture()
    {
        // Builds r with the children a and c, and b inside a. The attribute v of a holds a quote
        // and w holds the same text with a backslash before the quote, so a selector whose escapes
        // change in printing can change which element it matches.
        XPElement* root = element("r", {});
        m_document.appendChild(root);
        XPElement* a = element("a", {{"class", "x y"}, {"id", "i"}, {"v", "a\"b"}, {"w", "a\\\"b"}});
        root->appendChild(a);
        a->appendChild(element("b", {{"v", "it's"}, {"class", "z"}}));
        root->appendChild(element("c", {{"v", "x}b{stroke:red"}}));
    }

    // For each element: whether the rule applies and with what weight.
    std::string matches(const CSSStyleRule* rule) const
    {
        // One entry per element in creation order: r, a, b, c. A rule that applies to a alone with
        // weight 5 gives "- 5 - - ", so a changed match and a changed weight both make the strings
        // differ.
        std::string out;
        for (const XPElement* element : m_elements) {
            unsigned long specificity = 0;
            const bool subject = rule->elementIsSubject(element, &specificity);
            out += subject ? std::to_string(specificity) + " " : "- ";
        }
        return out;
    }

private:
    // Creates the element and records it for matches, but does not put it in the tree; the
    // constructor does that.
    XPElement* element(const char* name,
                       const std::vector<std::pair<const char*, const char*>>& attributes)
    {
        XPElement* e = m_document.createElement(XPString(name));
        for (const auto& attribute : attributes)
            e->setAttribute(XPString(attribute.first), XPString(attribute.second));
        m_elements.push_back(e);
        return e;
    }

    domtest::TestDocument m_document;
    std::vector<XPElement*> m_elements;
};

// Compares rule by rule. An ASSERT in here ends only this helper, so the calling test still goes
// on to its next check and its next case.
void expectSameSheets(const CSSStyleSheet& first, const CSSStyleSheet& second, const Fixture& fixture,
                      const std::string& label)
{
    const CSSRuleList* a = first.getCSSRules();
    const CSSRuleList* b = second.getCSSRules();
    // The loop below indexes both lists with the length of the first, so the lengths have to agree
    // before it starts.
    ASSERT_EQ(a->getLength(), b->getLength()) << label;
    for (unsigned long i = 0; i < a->getLength(); ++i) {
        ASSERT_EQ(a->item(i)->getType(), b->item(i)->getType()) << label;
        // Rules other than style rules are compared by type alone here; their texts are covered
        // when the caller compares the two prints. The test also guards the casts below.
        if (a->item(i)->getType() != CSSRule::STYLE_RULE)
            continue;
        auto* ruleA = static_cast<const CSSStyleRule*>(a->item(i));
        auto* ruleB = static_cast<const CSSStyleRule*>(b->item(i));
        EXPECT_EQ(describe(ruleA->getStyle()), describe(ruleB->getStyle())) << label;
        EXPECT_EQ(fixture.matches(ruleA), fixture.matches(ruleB)) << label;
    }
}

struct SheetCase {
    const char* text;
    unsigned long rules;         // in the sheet as first parsed
    unsigned long declarations;  // in its first rule
};

// Each case goes through parse, print, parse and print. The counts pin down the first parse, since
// two sheets misread in the same way would otherwise compare as equal.
TEST(CSSPrintRoundTrip, SheetsPrintAsTextThatReadsBackTheSame)
{
    // The first case shows the risk: it holds one declaration, but if its quotes were lost in
    // printing, the semicolon would end font-family and stroke:red would become a second
    // declaration.
    const SheetCase cases[] = {
        // Strings hold what would be declarations, blocks or several values.
        {"a{font-family:\"x;stroke:red\"}", 1, 1},
        {"a{font-family:\"x}b{stroke:red\"}", 1, 1},
        {"a{font-family:\"Times New Roman\", serif}", 1, 1},
        {"a{font-family:'a\"b';content:\"it's\"}", 1, 2},
        {"a{content:\"a\\\"b\" 'c\\'d'}", 1, 1},
        {"a{fill:url(\"a b.svg#g\");stroke:url( 'x)y' )}", 1, 2},
        {"a{content:attr(\"a b\") attr(x) counter(\"it x\")}", 1, 1},
        // Class conditions, and attribute values with quotes and braces.
        {".x{fill:red} *.y.x{fill:blue} a.nope{fill:green}", 3, 1},
        {"[v='a\"b']{fill:red} [w=\"a\\\"b\"]{fill:blue} [v=\"x}b{stroke:red\"]{fill:green}", 3, 1},
        {"[v|=\"it's\"]{fill:red} [class~=x]{fill:blue} [id=i]{fill:green}", 3, 1},
        // Counters whose separators and list styles are strings or missing.
        {"a{content:counters(x,\".\") counters(x,\"\\\"\",roman)}", 1, 1},
        {"a{content:counter(it#aa) counter(5) counters(x,5)}", 1, 1},
        // At-rules with strings in them.
        {"@charset \"utf\\\"8\";@import 'a\"b.css' screen;a{fill:red}", 3, 0},
        {"@media print,screen{a{fill:red}}@font-face{src:url(\"f.svg#a b\")}", 2, 0},
    };
    const Fixture fixture;
    for (const SheetCase& c : cases) {
        std::unique_ptr<CSSStyleSheet> first = parseSheet(c.text);
        ASSERT_NE(first, nullptr) << c.text;
        ASSERT_EQ(first->getCSSRules()->getLength(), c.rules) << c.text;
        // A count of 0 skips this check. The cases that use it begin with @charset or @media, and
        // the cast to CSSStyleRule needs a style rule in first place.
        if (c.declarations != 0) {
            auto* rule = static_cast<CSSStyleRule*>(first->getCSSRules()->item(0));
            EXPECT_EQ(rule->getStyle()->getLength(), c.declarations) << c.text;
        }
        const std::string printed = print(*first);
        std::unique_ptr<CSSStyleSheet> second = parseSheet(printed);
        ASSERT_NE(second, nullptr) << printed;
        // The label carries both the source and the printed text, so a failure shows whether the
        // print or the second parse went wrong.
        expectSameSheets(*first, *second, fixture, c.text + std::string("\nprinted: ") + printed);
        // Printing has to settle after one round: a print that added another layer of escapes each
        // time would fail here.
        EXPECT_EQ(print(*second), printed) << c.text;
    }
}

// The same round trip for a bare declaration list, without selectors or braces. The block writes
// its own text here, instead of a rule returning the text it stores.
TEST(CSSPrintRoundTrip, StyleAttributesPrintAsTextThatReadsBackTheSame)
{
    const char* const cases[] = {
        "font-family:\"x;stroke:red\"",
        "font-family:'Times New Roman';fill:url(\"#a b\") red !important",
        "content:\"\\\\\"",  // a string that ends in a backslash
        "content:counters(c,'.',lower-roman) attr('x y')",
    };
    for (const char* text : cases) {
        XPZString message;
        std::unique_ptr<CSSStyleDeclaration> first(CSSParser::parseStyleAttribute(XPString(text), message));
        ASSERT_NE(first, nullptr) << text;
        const XPString printed = first->getCSSText();
        std::unique_ptr<CSSStyleDeclaration> second(CSSParser::parseStyleAttribute(printed, message));
        ASSERT_NE(second, nullptr) << str(printed);
        // The description includes the priority, so the !important of the second case has to
        // survive printing as well.
        EXPECT_EQ(describe(second.get()), describe(first.get())) << text << "\nprinted: " << str(printed);
        EXPECT_EQ(str(second->getCSSText()), str(printed)) << text;
    }
}

TEST(CSSPrintRoundTrip, TextsSetByTheEngineAreWrittenSoThatTheyReadBack)
{
    // Strings a script or the engine sets may hold anything: line breaks,
    // both quotes, a backslash at the end. Each prints as one string whose
    // second print equals the first, and nothing after it is taken in.
    const char* const strings[] = {"a\nb", "a\"b'c", "a\\", "\\\"", "x\"}b{stroke:red", "\t\x7f", ""};
    for (const char* text : strings) {
        // The value is built directly from a unit and raw characters, without the parser, so the
        // quoting in its printed text is the work of the object model alone.
        CSSValue value(CSS_STRING, XPString(text));
        const XPString first = value.getCSSText();
        // The fill declaration acts as a marker after the string. If the string closed too early
        // or ran on, as an unescaped quote in x"}b{stroke:red could cause, the block would not
        // come back as exactly two declarations.
        const std::string block = "content:" + str(first) + ";fill:\"red\"";
        XPZString message;
        std::unique_ptr<CSSStyleDeclaration> parsed(CSSParser::parseStyleAttribute(XPString(block.c_str()), message));
        ASSERT_NE(parsed, nullptr) << block;
        ASSERT_EQ(parsed->getLength(), 2u) << block;
        const CSSValue* reread = parsed->getPropertyDeclaration(0ul)->getCSSValue();
        ASSERT_EQ(reread->getPrimitiveType(), CSS_STRING) << block;
        EXPECT_EQ(str(reread->getCSSText()), str(first)) << block;
    }
    // The first two words look like plain identifiers but are expected in quotes, while
    // lower-roman stays bare. Written bare, inherit would be the CSS keyword.
    EXPECT_EQ(str(CSSIdentifierOrString(XPString("link"))), "\"link\"");
    EXPECT_EQ(str(CSSIdentifierOrString(XPString("inherit"))), "\"inherit\"");
    EXPECT_EQ(str(CSSIdentifierOrString(XPString("lower-roman"))), "lower-roman");

    // Lengths that are not finite numbers print as numbers.
    SVGDashArray dashes;
    // The length is set first so that items 0 to 2 exist when the loop stores into them.
    dashes.setLength(3);
    SVGLength length;
    length.isDefault = 0;
    const float unusual[] = {std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), std::nanf("")};
    for (unsigned long i = 0; i < 3; ++i) {
        length.value = unusual[i];
        dashes.setItem(i, length);
    }
    std::unique_ptr<CSSValue> value(dashes.createCSSValueRepresentation());
    const XPString printed = value->getCSSText();
    // The C library's "%f" writes such numbers as inf and nan, which CSS would read as words and
    // not as numbers. Looking for inf covers the negative infinity too.
    EXPECT_EQ(str(printed).find("inf"), std::string::npos) << str(printed);
    EXPECT_EQ(str(printed).find("nan"), std::string::npos) << str(printed);
    std::unique_ptr<CSSValue> reread(CSSParser::parseCSSValue(printed));
    ASSERT_NE(reread, nullptr) << str(printed);
    // Three items must come back before the loop may index them; each then has to be a plain
    // number, whatever finite text was chosen for it.
    ASSERT_EQ(reread->getLength(), 3u);
    for (unsigned long i = 0; i < 3; ++i)
        EXPECT_EQ(reread->item(i)->getPrimitiveType(), CSS_NUMBER) << str(printed);
    EXPECT_EQ(str(reread->getCSSText()), str(printed));
}

} // namespace
