// Numbers written for text that is read back look the same in every locale
// of the process.
#include "XPNumberWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "CommaLocaleTestSupport.h"
#include "XPNumberReader.h"

namespace {

TEST(XPNumberWriter, WritesAPointInACommaDecimalLocaleAndLeavesTheLocaleAlone)
{
    CommaLocale locale;
    ASSERT_TRUE(locale.active()) << "de_DE.UTF-8 must be installed (scripts/install-deps.sh)";
    char text[64];
    // The locale really is in force: the C library's own writer uses ','.
    std::snprintf(text, sizeof text, "%g", 1.5);
    EXPECT_STREQ("1,5", text);

    EXPECT_EQ(20, XPWriteNumbers(text, sizeof text, "%f %g %d %s", 1.5, -0.25, 7, "x,y"));
    EXPECT_STREQ("1.500000 -0.25 7 x,y", text);
    EXPECT_EQ(1.5, XPReadNumber(text));

    // Truncation and the length answered are snprintf's.
    EXPECT_EQ(8, XPWriteNumbers(text, 4, "%f", 1.5));
    EXPECT_STREQ("1.5", text);

    std::snprintf(text, sizeof text, "%g", 2.5);
    EXPECT_STREQ("2,5", text) << "the writer must not change the process's locale";
}

// The engine writes floats itself: the same text as the C library, over
// ties, the smallest and largest floats, and random bit patterns.
TEST(XPNumberWriter, WritesFloatsAsTheCLibraryDoes)
{
    const auto expectSame = [](float number) {
        char expected[64];
        char written[64];
        const int expectedLength =
            XPWriteNumbers(expected, sizeof expected, "%f", static_cast<double>(number));
        EXPECT_EQ(expectedLength, XPWriteFixedFloat(written, sizeof written, number)) << expected;
        EXPECT_STREQ(expected, written);
    };
    const float cases[] = {
        0.0f, -0.0f, 1.0f, -1.5f, 0.1f, 0.5f, 255.0f, 1e-7f, -1e-7f, 5e-7f, 4.9999995e-7f,
        0.0078125f, 0.0234375f, 0.0390625f, -0.0078125f, 0.00048828125f, 0.0000019073486328125f,
        16777215.0f, 16777216.0f, 3e7f, 1e30f, FLT_MAX, -FLT_MAX, FLT_MIN,
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
    };
    for (float number : cases)
        expectSame(number);

    uint32_t state = 2024;
    const auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    for (int i = 0; i < 100000; ++i) {
        // Every bit pattern, and magnitudes documents use.
        const uint32_t bits = next();
        float number = 0;
        std::memcpy(&number, &bits, sizeof number);
        expectSame(number);
        expectSame(static_cast<float>(static_cast<int32_t>(next() % 2000001) - 1000000) / 1000.0f);
        expectSame(std::ldexp(static_cast<float>(next() % 16777216), -static_cast<int>(next() % 48)));
    }

    // Truncation and the length answered are snprintf's.
    char text[4];
    EXPECT_EQ(8, XPWriteFixedFloat(text, sizeof text, 1.5f));
    EXPECT_STREQ("1.5", text);
    EXPECT_EQ(8, XPWriteFixedFloat(nullptr, 0, 1.5f));
}

} // namespace
