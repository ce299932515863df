/*
 * Checks tokenizing through the public calls, mixing those that move the position with those that
 * only look ahead, so that a look-ahead which moved it would upset the next token.
 */
#include <gtest/gtest.h>

#include "StringTokenizer.h"

namespace {

TEST(StringTokenizer, RunsOfDelimitersSeparateTokens)
{
    StringTokenizer tokens(XPString(" a  b "), XPString(" "));
    EXPECT_EQ(tokens.countTokens(), 2);
    EXPECT_TRUE(tokens.hasMoreTokens());
    // Leading delimiters are skipped, but those inside and at the end stay in the remaining text.
    EXPECT_STREQ(tokens.remainingTokenString().c_str(), "a  b ");
    EXPECT_STREQ(tokens.nextToken().c_str(), "a");
    EXPECT_EQ(tokens.countTokens(), 1);
    EXPECT_STREQ(tokens.nextToken().c_str(), "b");
    EXPECT_FALSE(tokens.hasMoreTokens());
    EXPECT_EQ(tokens.countTokens(), 0);

    // Exhausted: empty but present strings from now on.
    for (int i = 0; i < 2; ++i) {
        // Asked twice, because exhaustion must last and not restart the text.
        XPString rest = tokens.nextToken();
        EXPECT_TRUE(rest.empty());
        EXPECT_FALSE(rest.isNull());
    }
    EXPECT_TRUE(tokens.remainingTokenString().empty());
}

TEST(StringTokenizer, DelimiterSetsAndEdgeTexts)
{
    struct Case {
        const char* text;
        const char* delimiters;
        int count;
        const char* first;
    };
    // Covers no text, delimiters only, no delimiter present, several delimiters at once, and an
    // empty set, which leaves the whole text as one token.
    const Case cases[] = {
        {"", " ", 0, ""},
        {"   ", " ", 0, ""},
        {"word", " ", 1, "word"},
        {"1,2 3\t4", ", \t", 4, "1"},
        {"abc", "", 1, "abc"},
    };
    for (const Case& c : cases) {
        StringTokenizer tokens{XPString(c.text), XPString(c.delimiters)};
        EXPECT_EQ(tokens.countTokens(), c.count) << c.text;
        EXPECT_EQ(tokens.hasMoreTokens(), c.count > 0) << c.text;
        EXPECT_STREQ(tokens.nextToken().c_str(), c.first) << c.text;
    }
}

TEST(StringTokenizer, NewDelimitersApplyFromThePosition)
{
    StringTokenizer tokens(XPString("a b,c d"), XPString(" "));
    EXPECT_STREQ(tokens.nextToken().c_str(), "a");
    // The position sits on the blank after "a"; it is no delimiter now.
    EXPECT_STREQ(tokens.nextToken(XPString(",")).c_str(), " b");
    // The comma set from the previous call still applies, so the blank inside "c d" does not split
    // it.
    EXPECT_STREQ(tokens.nextToken().c_str(), "c d");
    EXPECT_FALSE(tokens.hasMoreTokens());
}

TEST(StringTokenizer, StrippedTokensLoseSurroundingWhitespace)
{
    // Only commas split here, so blanks and line breaks reach the stripping step, which keeps the
    // inner blank of "a b".
    StringTokenizer tokens(XPString(" a b ,\tc\r\n,  "), XPString(","));
    EXPECT_STREQ(tokens.nextTokenStripLeadingAndTrailingWhitespace().c_str(), "a b");
    EXPECT_STREQ(tokens.nextTokenStripLeadingAndTrailingWhitespace().c_str(), "c");
    // A token of blanks only is left as it is.
    EXPECT_STREQ(tokens.nextTokenStripLeadingAndTrailingWhitespace().c_str(), "  ");
    // The third token ran to the end of the text, so nothing is left to strip.
    EXPECT_TRUE(tokens.nextTokenStripLeadingAndTrailingWhitespace().empty());
}

} // namespace
