// Numbers read the same in every locale of the process.
#include "XPNumberReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CommaLocaleTestSupport.h"
#include "XPCLocale.h"
#include "XPStringUtils.h"

namespace {

TEST(XPNumberReader, ReadsTheCLocaleSyntaxAndReportsTheEnd)
{
    // Here consumed counts from the start of the text, leading blanks included: two spaces and
    // "-2.25" make 7. In "1.5e1,2" the number takes five bytes and the comma ends it.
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
    // The exponent 400 is past 22, the largest power the short path takes, so strtod_l reads this
    // text and answers HUGE_VAL on overflow.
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

// The engine reads short decimals itself and hands the rest to the C
// library: both ways give the value and end the C library gives, bit for
// bit, over numbers as documents write them and over random text.
TEST(XPNumberReader, AgreesWithTheCLibraryBitForBit)
{
    // The values are compared as bits because == would let 0 pass for -0 and would fail a NaN
    // against itself. The reference names the C locale, so it does not depend on the process's
    // own.
    const auto expectSame = [](const std::string& text) {
        char* libraryEnd = nullptr;
        const double expected = strtod_l(text.c_str(), &libraryEnd, XPCLocale());
        const char* end = nullptr;
        const double value = XPReadNumber(text.c_str(), &end);
        uint64_t expectedBits = 0;
        uint64_t valueBits = 0;
        std::memcpy(&expectedBits, &expected, sizeof expected);
        std::memcpy(&valueBits, &value, sizeof value);
        EXPECT_EQ(expectedBits, valueBits) << '"' << text << '"';
        EXPECT_EQ(libraryEnd - text.c_str(), end - text.c_str()) << '"' << text << '"';
    };
    // Many cases sit on the edges of the short path: fifteen digits against sixteen, and 1e22
    // against 1e23. In "1e+" no digit follows the exponent sign, so the number ends after the 1. A
    // zero mantissa, as in "0e999", gives 0 whatever the exponent.
    const char* const cases[] = {
        "0", "-0", "+0.0", "-.0e5", "00012", "0.1", "0.3", "123456789012345", "1234567890123456",
        "9007199254740993", "0.000000000000000000001", "1e22", "1e23", "-1e-22", "4.9e-324",
        "1.7976931348623157e308", "1e", "1e+", "2E-3x", "0x1A", "-0X10", "inf", "NaN", ".", "-.",
        "+", " \t\n\v\f\r7", "3.", ".5e1", "1.5e0010", "12e-99999999999", "1e99999999999",
        "0e999", "000000000000000000000001", "0.000000000000000000000000001", "1d5", "1_0",
    };
    for (const char* text : cases)
        expectSame(text);

    // The fixed seed gives the same texts on each run, so a failure can be repeated. The shift
    // drops the low bits, which repeat soonest in such a generator.
    uint32_t state = 12345;
    const auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    char printed[64];
    for (int i = 0; i < 20000; ++i) {
        const double number = static_cast<double>(next()) / static_cast<double>(1 + next() % 100000)
            * std::pow(10.0, static_cast<int>(next() % 40) - 20);
        // One to 17 significant digits put numbers on both sides of the reader's fifteen-digit
        // limit.
        std::snprintf(printed, sizeof printed, "%.*g", static_cast<int>(1 + next() % 17), number);
        expectSame(printed);
    }
    const char alphabet[] = "0123456789.eE+- x\t";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Lengths run from 0 to 23, so empty texts occur too; the - 1 keeps the alphabet's closing
        // NUL out.
        for (uint32_t length = next() % 24; length > 0; --length)
            text += alphabet[next() % (sizeof alphabet - 1)];
        expectSame(text);
    }
}

} // namespace
