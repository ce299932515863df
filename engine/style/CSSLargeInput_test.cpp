// Large style sheets cost work in proportion to their size: each case counts
// what its input and one four times larger ask of the allocator, and checks
// that this grows about as much as the input (see GrowthCheck.h). Quadratic
// work grows sixteenfold. Cascading a long block, whose cost lies in look-ups
// rather than copies, is timed by hand in bench/size-bench.sh.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CSSParser.h"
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
    return growthcheck::allocationGrowth(
        [&](int size) {
            const std::string source = text(size);
            XPZString message;
            std::unique_ptr<CSSStyleSheet> sheet(CSSParser::parseString(
                source.data(), long(source.size()), message, nullptr, nullptr, XPString(""), XPString(""), nullptr));
            EXPECT_NE(sheet, nullptr);
        },
        n).worst();
}

TEST(CSSLargeInput, RulesWithManySelectorsAndMediaListsWithManyMediaParseInLinearTime)
{
    EXPECT_LT(sheetRatio([](int n) { return repeated(n, ",", "s", "") + "{fill:red}"; }, 4000),
              growthcheck::kLinearLimit);
    EXPECT_LT(sheetRatio([](int n) { return "@media " + repeated(n, ",", "m", "") + "{a{fill:red}}"; }, 4000),
              growthcheck::kLinearLimit);
}

} // namespace
