// Large style sheets and blocks cost time in proportion to their size: each
// case times its input and one four times larger, and checks that the work
// grows about as much as the input (see GrowthCheck.h). Quadratic work grows
// sixteenfold.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CSSCascade.h"
#include "CSSCascadeRecords.h"
#include "CSSParser.h"
#include "CSSStyleDeclaration.h"
#include "GrowthCheck.h"
#include "StyleSheet.h"

namespace {

std::string repeated(int n, const char* separator, const char* stem, const char* tail)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? separator : "") + std::string(stem) + std::to_string(i) + tail;
    return out;
}

double sheetRatio(std::string (*text)(int), int n)
{
    return growthcheck::growthRatio(
        [&](int size) {
            const std::string source = text(size);
            XPZString message;
            std::unique_ptr<CSSStyleSheet> sheet(CSSParser::parseString(
                source.data(), long(source.size()), message, nullptr, nullptr, XPString(""), XPString(""), nullptr));
            EXPECT_NE(sheet, nullptr);
        },
        n);
}

TEST(CSSLargeInput, RulesWithManySelectorsAndMediaListsWithManyMediaParseInLinearTime)
{
    EXPECT_LT(sheetRatio([](int n) { return repeated(n, ",", "s", "") + "{fill:red}"; }, 4000),
              growthcheck::kLinearLimit);
    EXPECT_LT(sheetRatio([](int n) { return "@media " + repeated(n, ",", "m", "") + "{a{fill:red}}"; }, 4000),
              growthcheck::kLinearLimit);
}

TEST(CSSLargeInput, ABlockOfManyDeclarationsCascadesInLinearTime)
{
    const double ratio = growthcheck::growthRatio(
        [](int size) {
            XPZString message;
            std::unique_ptr<CSSStyleDeclaration> block(
                CSSParser::parseStyleAttribute(XPString(repeated(size, ";", "p", ":1").c_str()), message));
            ASSERT_NE(block, nullptr);
            CSSStyleDeclarationContainer container(block.get(), 0, CSSStyleDeclarationContainer::kDocumentOrigin);
            CSSExtendedPropertyDeclarationList result;
            for (int round = 0; round < 2; ++round) {
                for (unsigned long i = 0; i < block->getLength(); ++i)
                    CSSCascade::cascadeDeclaration(result, container, block->getPropertyDeclaration(i));
            }
            EXPECT_EQ(result.getLength(), static_cast<unsigned long>(size));
        },
        4000);
    EXPECT_LT(ratio, growthcheck::kLinearLimit);
}

} // namespace
