// Numbers written for text that is read back look the same in every locale
// of the process.
#include "XPNumberWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>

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

} // namespace
