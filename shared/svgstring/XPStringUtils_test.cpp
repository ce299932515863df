/*
 * Checks the string helpers mostly with tables of input and expected result, comparing whole byte
 * strings through one conversion helper. Number parsing is also compared bit for bit with the
 * general reader. The entity tests replace the document model with a fake callback that serves
 * ordinary, malformed, self-referring and fanning entities. That callback is shared state, so the
 * test that installs it also takes it out again.
 */
#include "XPStringUtils.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "XPNumberReader.h"

namespace {

// Passing the length keeps embedded zero bytes in the comparison.
std::string text(const XPString& s)
{
    return std::string(s.c_str(), s.length());
}

TEST(XPStringUtilsWhitespace, StripJoinAndCoalesce)
{
    // The first row pins the special case that a text of nothing but whitespace is kept, unlike
    // with stripBlanks below.
    struct Case {
        const char* input;
        bool leading, trailing;
        const char* expected;
    } strips[] = {
        {"   ", true, true, "   "},
        {" x\t", true, true, "x"},
        {"\r\n x y \f", true, false, "x y \f"},
        {"\r\n x y \f", false, true, "\r\n x y"},
        {" x ", false, false, " x "},
        {"", true, true, ""},
    };
    for (const Case& c : strips) {
        XPString s(c.input);
        XPStringUtils::stripWhitespace(s, c.leading, c.trailing);
        EXPECT_EQ(c.expected, text(s)) << '"' << c.input << '"';
    }

    // Blanks are the four the SVG syntaxes skip; all-blank text empties.
    const Case blanks[] = {
        {" \t\r\n", true, true, ""},
        {" x\f\n", true, true, "x\f"},
        {"\r x y ", true, false, "x y "},
        {"\r x y ", false, true, "\r x y"},
        {"x", true, true, "x"},
    };
    // In " x\f\n" the newline is trimmed, but the form feed is no SVG blank and stops the
    // trimming.
    for (const Case& c : blanks) {
        XPString s(c.input);
        XPStringUtils::stripBlanks(s, c.leading, c.trailing);
        EXPECT_EQ(c.expected, text(s)) << '"' << c.input << '"';
    }

    // A lone "\n" stays because texts of one byte are not touched. In the last row each of the
    // three runs becomes one space, however many breaks it holds.
    struct Join {
        const char* input;
        bool addSpace;
        const char* expected;
    } joins[] = {
        {"a\r\nb", true, "a b"},
        {"a\r\nb", false, "ab"},
        {"\n", true, "\n"},
        {"\na\n\rb\r", true, " a b "},
    };
    for (const Join& c : joins) {
        XPString s(c.input);
        XPStringUtils::convertCRLFToSpace(s, c.addSpace);
        EXPECT_EQ(c.expected, text(s));
    }

    // In the long row the breaks vanish first, leaving "\t a\f b  "; its three blank runs then
    // become one space each. "a\nb" closes up to "ab" because a break alone leaves no space.
    struct Coalesce {
        const char* input;
        const char* expected;
    } coalesces[] = {
        {"", ""}, {"\n", ""}, {"\t", "\t"}, {"\t a\r\n\f b  ", " a b "}, {"a\nb", "ab"},
    };
    for (const Coalesce& c : coalesces) {
        XPString s(c.input);
        XPStringUtils::coalesceWhitespace(s);
        EXPECT_EQ(c.expected, text(s)) << '"' << c.input << '"';
    }
}

TEST(XPStringUtilsCase, AsciiOnlyAndCopiesUntouched)
{
    // The bytes C3 89 are one accented capital in UTF-8 and must survive both conversions. The
    // other strings are copied from this one, so editing them must not show through here.
    const XPString original("AbZ\xC3\x89z");
    XPString lower(original), upper(original);
    XPStringUtils::tolower(lower);
    XPStringUtils::toupper(upper);
    EXPECT_EQ("abz\xC3\x89z", text(lower));
    EXPECT_EQ("ABZ\xC3\x89Z", text(upper));
    EXPECT_EQ("AbZ\xC3\x89z", text(original));
}

TEST(XPStringUtilsCase, LowerCaseWordsMatchInEitherCase)
{
    EXPECT_TRUE(XPStringUtils::matchesLowerCase("DaTa", 4, "data"));
    // The run and the word must end together: a prefix of the word fails just as a longer run
    // does.
    EXPECT_FALSE(XPStringUtils::matchesLowerCase("data", 3, "data"));
    EXPECT_FALSE(XPStringUtils::matchesLowerCase("datas", 5, "data"));
    // The zero byte counts as an ordinary mismatch, not as the end of the run.
    EXPECT_FALSE(XPStringUtils::matchesLowerCase("d\0ta", 4, "data"));
    EXPECT_TRUE(XPStringUtils::matchesLowerCase("", 0, ""));
    EXPECT_TRUE(XPStringUtils::startsWithLowerCase(XPString("HTTPS://h"), "https:"));
    EXPECT_FALSE(XPStringUtils::startsWithLowerCase(XPString("http"), "https:"));
}

TEST(XPStringUtilsNumbers, PercentEscapes)
{
    EXPECT_EQ(0x20, XPStringUtils::percentEscapeValue("%20", 3));
    EXPECT_EQ(0xAF, XPStringUtils::percentEscapeValue("%aFx", 4));
    // Zero is a valid result, so callers must test for a negative value to detect failure.
    EXPECT_EQ(0, XPStringUtils::percentEscapeValue("%00", 3));
    EXPECT_EQ(-1, XPStringUtils::percentEscapeValue("%2", 2));
    EXPECT_EQ(-1, XPStringUtils::percentEscapeValue("%2G", 3));
    EXPECT_EQ(-1, XPStringUtils::percentEscapeValue("a20", 3));
}

TEST(XPStringUtilsNumbers, ParseNumber)
{
    EXPECT_FLOAT_EQ(7.5f, XPStringUtils::parseNumber(XPString(), 7.5f));
    EXPECT_FLOAT_EQ(-2.25f, XPStringUtils::parseNumber(XPString("-2.25px"), 0));
    // The default is for empty text only; text that starts with no number gives 0.
    EXPECT_FLOAT_EQ(0.0f, XPStringUtils::parseNumber(XPString("x"), 3));
    // Out-of-range magnitudes clamp instead of narrowing undefinedly.
    EXPECT_EQ(FLT_MAX, XPStringUtils::parseNumber(XPString("1e39"), 0));
    // 1e39 still fits a double, while 1e400 exceeds even that range; both must end at the largest
    // finite float.
    EXPECT_EQ(-FLT_MAX, XPStringUtils::parseNumber(XPString("-1e400"), 0));
    EXPECT_EQ(0.0f, XPStringUtils::narrowToFloat(std::nan("")));
}

// Short whole numbers take a shorter road; every text gives what the
// general reader gives, bit for bit, at the edges of that road too.
TEST(XPStringUtilsNumbers, ParseNumberAgreesWithTheGeneralReader)
{
    // "9999999" is the longest text the short path takes, and eight digits go to the general
    // reader. Signs, blanks, units and the embedded zero in "12\0" "3" stop the digit loop and
    // must fall back as well. The last entry is a non-ASCII digit in UTF-8.
    const std::string texts[] = {
        "0", "7", "10", "007", "0000000", "9999999", "1234567", "16777216", "16777217",
        "99999999", "4294967296", "+5", "-5", "-0", " 5", "5 ", "\t5", "5px", "5%", "5e2",
        "5E-2", "5.", ".5", "5.0", "1e", "e5", "-", "+", "abc", "0x1A", "inf", "nan",
        std::string("12\0" "3", 4), std::string("\0", 1), "\xd9\xa3"};
    for (const std::string& written : texts) {
        const XPString string(written.data(), static_cast<XPString::size_type>(written.size()));
        const float general = XPStringUtils::narrowToFloat(XPReadNumber(string.c_str()));
        const float parsed = XPStringUtils::parseNumber(string, -1);
        // Comparing bytes tells -0 from 0, which a float comparison would treat as equal.
        EXPECT_EQ(0, std::memcmp(&general, &parsed, sizeof general)) << '"' << written << '"';
    }
}

// The expected text is checked after failures too, which pins how far the expansion got before it
// stopped.
struct Expansion {
    const char* input;
    bool scan;
    bool ok;
    const char* expected;
};

void expectExpansions(const Expansion* cases, size_t count, bool useDocument,
                      const XPDocument* document)
{
    for (size_t i = 0; i < count; ++i) {
        XPString s(cases[i].input);
        EXPECT_EQ(cases[i].ok, XPStringUtils::expandEntities(s, cases[i].scan, useDocument, document))
            << cases[i].input;
        EXPECT_EQ(cases[i].expected, text(s)) << cases[i].input;
    }
}

TEST(XPStringUtilsEntities, CharacterAndPredefinedReferences)
{
    // Failures differ in what they leave behind: "a&b" is rejected before anything is erased and
    // stays whole, whereas "&#6a;" is erased first and leaves an empty text.
    const Expansion cases[] = {
        {"a&amp;b", true, true, "a&b"},
        {"x&#65;y", true, true, "xAy"},
        {"x&#x41;y", true, true, "xAy"},
        {"&#x00e9;", true, true, "\xC3\xA9"},
        {"&#X41;", true, false, ""},
        {"a&b", true, false, "a&b"},
        {"a&b&c;", true, false, "a&b&c;"},
        {"&unknown;", true, true, ""},
        {"&lt;&gt;&quot;&apos;", true, true, "<>\"'"},
        {"&amp;lt;", true, true, "&lt;"},
        {"&#0;&#x;", true, true, ""},
        {"&#65536;", true, false, ""},
        {"&#x10000;", true, false, ""},
        {"&#6a;", true, false, ""},
        {"ok&amp;then&#1x;", true, false, "ok&then"},
        {"no references", true, true, "no references"},
        {"amp", false, true, "&"},
        {"#x263A", false, true, "\xE2\x98\xBA"},
    };
    expectExpansions(cases, sizeof cases / sizeof cases[0], false, nullptr);

    // With document lookup on, a null document is an error, whereas "&unknown;" above is simply
    // dropped with lookup off.
    XPString unknown("&name;");
    EXPECT_FALSE(XPStringUtils::expandEntities(unknown, true, true, nullptr))
        << "a document is required to look names up";
}

// The document model's answer, faked: a few entities of one document.
const XPDocument* const kDocument = reinterpret_cast<const XPDocument*>(&kDocument);

// Each name from f1 to f9 refers ten times to the level below, and f0 is empty. So f2 takes 1 + 10
// + 100 = 111 expansions, while f9 would need over a billion without inserting a single byte.
bool fakeEntities(const XPDocument* document, const XPString& name, XPString* text)
{
    if (document != kDocument)
        return false;
    if (name.compare("e") == 0)
        *text = "x&amp;&inner;";
    else if (name.compare("inner") == 0)
        *text = "!";
    else if (name.compare("loop") == 0)
        *text = "<&loop;>";
    else if (name.compare("bad") == 0)
        *text = "&#xZZ;";
    else if (name.length() == 2 && name[0] == 'f' && name[1] >= '1' && name[1] <= '9')
        for (int i = 0; i < 10; ++i)  // ten references to the level below
            text->append(("&f" + std::string(1, static_cast<char>(name[1] - 1)) + ";").c_str());
    else if (name.compare("f0") == 0)
        *text = "";
    else
        return false;
    return true;
}

TEST(XPStringUtilsEntities, DocumentEntitiesExpandRecursivelyWithinBounds)
{
    XPStringUtils::setEntityTextProc(fakeEntities);
    // "&loop;" fails at the depth limit. "&f9;" nests only ten levels, so it is the count of
    // 65,536 entities that stops it. "[&e;]" shows nesting that succeeds: "&amp;" and "&inner;"
    // inside its text give "x&!".
    const Expansion cases[] = {
        {"[&e;]", true, true, "[x&!]"},
        {"[&missing;]", true, true, "[]"},
        {"&loop;", true, false, ""},
        {"&bad;", true, false, ""},
        {"&f2;", true, true, ""},
        {"&f9;", true, false, ""},
        {"e", false, true, "x&!"},
    };
    expectExpansions(cases, sizeof cases / sizeof cases[0], true, kDocument);
    // The callback outlives the test unless it is removed, and the check below needs it gone.
    XPStringUtils::setEntityTextProc(nullptr);

    XPString s("&e;");
    EXPECT_TRUE(XPStringUtils::expandEntities(s, true, true, kDocument));
    EXPECT_EQ("", text(s)) << "without the document model the name is dropped";
}

} // namespace
