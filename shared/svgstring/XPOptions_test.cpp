/*
 * Checks how option text is found, cut, converted and cached by setting the real environment
 * variable and calling the lookup functions. Most tests walk a table of option strings with the
 * expected results, and the fixture clears the variable after each test. The cached verbose flag
 * can take only one value per process, so its test runs each case in a child process and reads the
 * outcome from the exit code.
 */
#include "XPOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class XPOptionsTest : public ::testing::Test {
protected:
    // The variable belongs to the whole process, so a value left behind would reach the next test.
    void TearDown() override { unsetenv("KELVO_SVG_OPTIONS"); }
    static void setOptions(const char* text) { setenv("KELVO_SVG_OPTIONS", text, 1); }
};

TEST_F(XPOptionsTest, FindsTheFirstItemWithExactlyTheName)
{
    struct Case {
        const char* options;
        const char* name;
        const char* expected; // nullptr: the default
    };
    // The pairs to watch are names that begin alike: "verbosely=1" must not answer for "verbose",
    // and "x" must not answer for "xshm". Only the first '=' splits an item, so "x=a=b" gives
    // "a=b".
    const Case cases[] = {
        {"print-command=lp", "print-command", "lp"},
        {"verbose,xshm=0", "xshm", "0"},
        {"verbose,xshm=0", "print-command", nullptr},
        {"verbose", "verbose", ""},
        {"verbose=", "verbose", ""},
        {"verbosely", "verbose", nullptr},
        {"verbosely=1 verbose=2", "verbose", "2"},
        {"a=1;b=2,c=3", "b", "2"},
        {" \t\r\n,;x=tabs\t;;y=after-empty-items\n", "y", "after-empty-items"},
        {"x=first x=second", "x", "first"},
        {"x=a=b", "x", "a=b"},
        {"x", "xshm", nullptr},
        {"", "verbose", nullptr},
        {",,;", "verbose", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " / " + c.name);
        setOptions(c.options);
        char buffer[32] = "untouched";
        const char* value = getOptionValue(c.name, "default", buffer, sizeof buffer);
        EXPECT_STREQ(value, c.expected != nullptr ? c.expected : "default");
    }
    unsetenv("KELVO_SVG_OPTIONS");
    char buffer[8];
    EXPECT_STREQ(getOptionValue("verbose", "unset", buffer, sizeof buffer), "unset");
}

TEST_F(XPOptionsTest, LongValuesAreCutToTheBuffer)
{
    setOptions("print-file=/tmp/twenty-bytes-long print-command=lp");
    char buffer[16];
    // Sixteen bytes hold fifteen characters and the NUL. Only the copy is cut, so the item after
    // it is still found whole.
    EXPECT_STREQ(getOptionValue("print-file", "d", buffer, sizeof buffer), "/tmp/twenty-byt");
    EXPECT_STREQ(getOptionValue("print-command", "d", buffer, sizeof buffer), "lp");
    // No room for even the NUL: the value cannot be delivered.
    EXPECT_STREQ(getOptionValue("print-command", "d", buffer, 0), "d");
    EXPECT_STREQ(getOptionValue("print-command", "d", nullptr, 16), "d");
    EXPECT_STREQ(getOptionValue(nullptr, "d", buffer, sizeof buffer), "d");
}

TEST_F(XPOptionsTest, BooleansAreFalseOnlyForValuesStartingWithZeroOrNo)
{
    struct Case {
        const char* options;
        bool defaultValue;
        bool expected;
    };
    // Only the first character counts: "Never" is false through its N, while "off" is true because
    // 'o' is not among the false letters. The "other" rows leave xshm unset and so show the
    // default.
    const Case cases[] = {
        {"xshm=0", true, false},   {"xshm=F", true, false},  {"xshm=no", true, false},
        {"xshm=false", true, false}, {"xshm=Never", true, false}, {"xshm=1", false, true},
        {"xshm=yes", false, true}, {"xshm=off", false, true}, {"xshm", false, true},
        {"xshm=", false, true},    {"other", true, true},    {"other", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        setOptions(c.options);
        EXPECT_EQ(getBooleanOptionValue("xshm", c.defaultValue), c.expected);
    }
}

// The flag is read once per process, so each setting runs in a child.
TEST_F(XPOptionsTest, WholeNumbersBelowTheLeastOrNotAllDigitsGiveTheDefaultAndLargeOnesAreHeld)
{
    struct Case {
        const char* options;
        long expected;
    };
    // The default 7 lies inside the range 0 to 1000 but differs from both bounds, so a fallback
    // can be told from a clamped value. The last row overflows a long and still ends at 1000.
    const Case cases[] = {
        {"n=250", 250},  {"n=0", 0},     {"n=-1", 7},    {"n=12ms", 7},
        {"n=", 7},       {"n", 7},       {"m=3", 7},     {"n=5000", 1000},
        {"n=99999999999999999999999", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        setOptions(c.options);
        EXPECT_EQ(c.expected, getWholeNumberOptionValue("n", 7, 0, 1000));
    }
    unsetenv("KELVO_SVG_OPTIONS");
    EXPECT_EQ(7, getWholeNumberOptionValue("n", 7, 0, 1000));
}

TEST_F(XPOptionsTest, VerboseIsReadOnceAndKept)
{
    struct Case {
        const char* options;
        bool verbose;
    };
    const Case cases[] = {{"verbose,xshm=0", true}, {"verbosely", false}, {"verbose=no", false}, {"verbose=", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The child reads the flag, sets the option to the opposite and reads again. It exits with
        // 1 for a steady true, 2 for a steady false and 3 if the answer changed. The parent must
        // not call isVerboseOutput itself, since a forked child would inherit the cached flag.
        EXPECT_EXIT(
            {
                setOptions(c.options);
                const bool first = isVerboseOutput();
                setOptions(first ? "verbose=0" : "verbose");
                std::exit(isVerboseOutput() == first ? (first ? 1 : 2) : 3);
            },
            ::testing::ExitedWithCode(c.verbose ? 1 : 2), "");
    }
}

} // namespace
