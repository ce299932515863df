// Remembered parses of style-attribute texts give what a parse of the text
// gives, whether the text comes the first, second or a later time.
#include "CSSStyleAttributeMemo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CSSFunctionValues.h"
#include "CSSParser.h"
#include "CSSPrimitiveValue.h"
#include "CSSPropertyDeclaration.h"
#include "CSSValue.h"
#include "StyleTestSupport.h"

namespace {

using styletest::str;

// Flattens a value into text so that two separately built values can be compared as strings. It
// calls itself for the parts of a colour and the items of a list, so a difference deep inside a
// value still shows up in the result.
std::string describe(const CSSValue* value)
{
    if (!value)
        return "none";
    std::string out = std::to_string(value->getCSSValueType()) + ":"
        + std::to_string(value->getPrimitiveType()) + ":" + str(value->getCSSText());
    if (value->isPrimitiveValue()) {
        const unsigned short type = value->getPrimitiveType();
        // The range test relies on the numeric type constants lying between CSS_NUMBER and
        // CSS_DIMENSION. Other types are not asked for a float.
        if (type >= CSS_NUMBER && type <= CSS_DIMENSION)
            out += "=" + std::to_string(value->getFloatValue(type));
        if (type == CSS_RGBCOLOR) {
            const CSSRGBColor* color = value->getRGBColorValue();
            out += "(" + describe(color->getRed()) + "," + describe(color->getGreen()) + ","
                + describe(color->getBlue()) + ")";
        }
    }
    if (value->isListValue()) {
        out += "{";
        for (unsigned long i = 0; i < value->getLength(); ++i)
            out += describe(value->item(i)) + value->itemSeparator(i);
        out += "}";
    }
    return out;
}

std::string describe(const CSSPropertyDeclaration* declaration)
{
    return "[" + str(declaration->getProperty()) + "|" + str(declaration->getPriority()) + "|"
        + describe(declaration->getCSSValue()) + "]";
}

// A missing block gives "null" and an empty one gives "0", so a parse that failed is not mistaken
// for one that found no declarations.
std::string describe(const CSSStyleDeclaration* block)
{
    if (!block)
        return "null";
    std::string out = std::to_string(block->getLength());
    for (unsigned long i = 0; i < block->getLength(); ++i)
        out += " " + describe(block->getPropertyDeclaration(i));
    return out;
}

TEST(CSSStyleAttributeMemo, EveryTimeATextComesItGivesWhatAParseGives)
{
    // The list mixes colours, lengths, lists, functions and priorities with texts that hold two
    // declarations, none, or broken syntax, so both kept and unkept parses are compared.
    const char* const texts[] = {
        "fill:#ff0000", "fill:#f00", "stroke:blue", "opacity:0.5", "stroke-width:2px",
        "width:50%", "fill:rgb(10, 20%, 30)", "fill:url(#g) red", "fill:none",
        "stroke-dasharray:1, 2 3", "font-family:'Times New Roman', serif", "clip:rect(1px 2px 3px 4px)",
        "fill:#abc icc-color(p, 0.1, 0.2)", "fill:red !important", "fill-opacity:0.8;stroke:none",
        "fill:inherit", "font-size:12pt; font-weight:bold", "", "fill:", "fill red", "fill:red;}x{a:b",
        "fill:\"a;b\"",
    };
    CSSStyleAttributeMemo memo;
    // Three rounds over one memo take a text through its stages: recorded, stored, then copied.
    // Texts that share an entry displace each other and may be parsed in every round, which the
    // comparisons below allow for.
    for (int round = 0; round < 3; ++round) {
        for (const char* text : texts) {
            XPZString expectedError;
            // The reference comes straight from the parser each time, with its own message object,
            // so nothing the memo does can affect it.
            std::unique_ptr<CSSStyleDeclaration> expected(
                CSSParser::parseStyleAttribute(XPString(text), expectedError));
            XPZString error;
            std::unique_ptr<CSSStyleDeclaration> got(memo.parseStyleAttribute(XPString(text), error));
            EXPECT_EQ(describe(expected.get()), describe(got.get())) << text << " round " << round;
            EXPECT_EQ(str(expectedError.xp_string()), str(error.xp_string())) << text;
            if (got) {
                EXPECT_EQ(nullptr, got->getXPOwnerElement());
                EXPECT_EQ(nullptr, got->getParentRule());
            }
            // A lone declaration is handed out only for a text kept as one.
            std::unique_ptr<CSSPropertyDeclaration> lone(memo.copyOfLoneDeclaration(XPString(text)));
            // Null is acceptable here in any round. What is checked is that a declaration, once
            // handed out, equals the parser's only one.
            if (lone) {
                ASSERT_TRUE(expected) << text;
                EXPECT_EQ(1u, expected->getLength()) << text;
                EXPECT_EQ(describe(expected->getPropertyDeclaration(0ul)), describe(lone.get()))
                    << text;
            }
            // A whole block is handed out only for a text that parsed
            // without a message (and came before): what a parse gives.
            std::unique_ptr<CSSStyleDeclaration> known(memo.copyOfKnownParse(XPString(text)));
            if (known) {
                EXPECT_EQ(describe(expected.get()), describe(known.get())) << text;
                EXPECT_FALSE(CSSParser::leftMessage(expectedError)) << text;
                EXPECT_EQ(nullptr, known->getXPOwnerElement());
            }
            const std::string name(text);
            // Round 2 is the third time the text comes, so its block must have been stored by now.
            // This holds only while no other text in the list falls into the same entry; adding
            // texts can break it.
            if (round == 2 && (name == "fill:#ff0000" || name == "stroke:blue")) {
                EXPECT_TRUE(lone) << text << " came before";
            }
            if (round == 2 && (name == "fill-opacity:0.8;stroke:none" || name == "fill:none")) {
                EXPECT_TRUE(known) << text << " came before";
            }
            if (name == "fill red" || name == "fill:" || name.empty()) {
                EXPECT_FALSE(known) << text << " leaves a message or nothing";
            }
        }
    }
    EXPECT_EQ(nullptr, memo.copyOfLoneDeclaration(XPString("opacity:0.75"))) << "never seen";
    EXPECT_EQ(nullptr, memo.copyOfKnownParse(XPString("opacity:0.75"))) << "never seen";
    XPZString error;
    std::unique_ptr<CSSStyleDeclaration> once(
        memo.parseStyleAttribute(XPString("opacity:0.7"), error));
    // The entry now holds the text but no block, and the lookup must not take the matching text
    // alone for a stored parse.
    EXPECT_EQ(nullptr, memo.copyOfKnownParse(XPString("opacity:0.7"))) << "seen once only";
}

// A copy is the caller's own: changing it changes neither the remembered
// parse nor later copies.
TEST(CSSStyleAttributeMemo, CopiesAreIndependent)
{
    CSSStyleAttributeMemo memo;
    const XPString text("opacity:0.5");
    // The first two blocks are the parser's own results, and the second call also stores a copy.
    // Only the third block comes out of the memo, so that is the one changed below.
    std::unique_ptr<CSSStyleDeclaration> blocks[3];
    for (auto& block : blocks) {
        XPZString error;
        block.reset(memo.parseStyleAttribute(text, error));
        ASSERT_TRUE(block);
    }
    blocks[2]->getPropertyDeclaration(0ul)->getCSSValue()->setFloatValue(CSS_NUMBER, 0.25f);
    XPZString error;
    std::unique_ptr<CSSStyleDeclaration> later(memo.parseStyleAttribute(text, error));
    // The first block was never touched, so it still shows the value 0.5 that a later copy must
    // have.
    EXPECT_EQ(describe(blocks[0].get()), describe(later.get()));
    // Without this check the test would also pass if setFloatValue had no visible effect.
    EXPECT_NE(describe(blocks[2].get()), describe(later.get()));
}

} // namespace
