#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CSSFunctionValues.h"
#include "CSSParser.h"
#include "CSSPropertyDeclaration.h"
#include "CSSStyleDeclaration.h"
#include "CSSValue.h"

namespace {

std::string str(const XPString& text)
{
    return std::string(text.c_str(), text.length());
}

struct PlainCase {
    const char* property;
    const char* value;
    bool readDirectly;
};

// The direct reading of a declaration gives what the full parse of
// "property:value" gives, value object and texts alike; what it declines
// (malformed colours, other forms, spaces, names the parser would
// lower-case) is left to the full parse and its messages.
TEST(CSSPlainDeclaration, AgreesWithTheFullParse)
{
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
        {"fill", "red", false},
        {"fill", "0.5", false},
        {"FILL", "#fff", false},
        {"-x-fill", "#fff", false},
        {"1fill", "#fff", false},
        {"", "#fff", false},
    };
    for (const PlainCase& c : cases) {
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
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(CSSParser::leftMessage(message));
        ASSERT_EQ(block->getLength(), 1u);
        const CSSPropertyDeclaration* full = block->getPropertyDeclaration(0ul);
        EXPECT_EQ(str(plain->getProperty()), str(full->getProperty()));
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
        float ar = -1, ag = -1, ab = -1, br = -2, bg = -2, bb = -2;
        ASSERT_NE(a->getRGBColorValue(), nullptr);
        ASSERT_NE(b->getRGBColorValue(), nullptr);
        EXPECT_TRUE(a->getRGBColorValue()->getNumbers(ar, ag, ab));
        EXPECT_TRUE(b->getRGBColorValue()->getNumbers(br, bg, bb));
        EXPECT_EQ(ar, br);
        EXPECT_EQ(ag, bg);
        EXPECT_EQ(ab, bb);
        EXPECT_EQ(str(a->getRGBColorValue()->getCSSText()), str(b->getRGBColorValue()->getCSSText()));
        // A copy, as the cascade and the memo make, agrees too.
        CSSPropertyDeclaration copy(*plain);
        EXPECT_EQ(str(copy.getCSSText()), str(full->getCSSText()));
    }
}

} // namespace
