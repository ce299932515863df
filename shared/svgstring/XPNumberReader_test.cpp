// Numbers read the same in every locale of the process.
#include "XPNumberReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "CommaLocaleTestSupport.h"
#include "XPStringUtils.h"

namespace {

TEST(XPNumberReader, ReadsTheCLocaleSyntaxAndReportsTheEnd)
{
    struct Case {
        const char* text;
        double value;
        int consumed;
    } const cases[] = {
        {"1.5", 1.5, 3},       {"  -2.25px", -2.25, 7}, {"1e2 5", 100, 3}, {".5.5", 0.5, 2},
        {"+7", 7, 2},          {"1,5", 1, 1},           {"x", 0, 0},       {"", 0, 0},
        {"1.5e1,2", 15, 5},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(c.value, XPReadNumber(c.text, &end)) << c.text;
        EXPECT_EQ(c.consumed, end - c.text) << c.text;
    }
    EXPECT_EQ(HUGE_VAL, XPReadNumber("1e400"));
}

TEST(XPNumberReader, IgnoresACommaDecimalLocale)
{
    CommaLocale locale;
    ASSERT_TRUE(locale.active()) << "de_DE.UTF-8 must be installed (scripts/install-deps.sh)";
    // The locale really is in force: the C library's own reader stops at '.'.
    EXPECT_EQ(1.0, std::strtod("1.5", nullptr));

    const char* end = nullptr;
    EXPECT_EQ(1.5, XPReadNumber("1.5", &end));
    EXPECT_STREQ("", end);
    EXPECT_EQ(1.0, XPReadNumber("1,5"));
    EXPECT_EQ(2.5f, XPStringUtils::parseNumber(XPString("2.5"), 0));
}

} // namespace
