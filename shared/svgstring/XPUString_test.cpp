/*
 * Checks XPUString through its UTF-8 and UTF-16 forms: hints and counts, decoding of malformed
 * input, editing by UTF-16 position, and conversion to and from the locale's text. Most
 * expectations compare both forms, since a character may take several bytes and one or two units.
 * Malformed input is placed in heap blocks of its exact size, so that an overread can be detected.
 * The locale tests sit in a fixture of their own because they change the process-wide locale.
 */
#include "XPUString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "XPMemory.h"

namespace {

// Copies by the string's own unit count instead of stopping at a NUL, so a wrong count shows up as
// a wrong text.
std::u16string units(const XPUString& s)
{
    const unsigned short* p = s.unicode_str();
    return std::u16string(reinterpret_cast<const char16_t*>(p), s.unicodeLength());
}

XPUString fromUnits(const std::u16string& text)
{
    return XPUString(reinterpret_cast<const unsigned short*>(text.data()),
                     static_cast<long>(text.size()), false);
}

const char kGrinningFace[] = "\xF0\x9F\x98\x80";  // U+1F600

// The accented letter is the case that separates the measures: one character and one UTF-16 unit,
// but two bytes in size(). Its ascii_str() is expected to be empty, not a lossy form.
TEST(XPUStringDetails, HintCountAndUTF16Form)
{
    XPUString empty;
    EXPECT_EQ(XPUString::kHintASCII, empty.getStringHint());
    EXPECT_EQ(0u, empty.length());
    EXPECT_STREQ("ASCII", empty.getStringHintString());

    XPUString accented("\xC3\xA9", -1);
    EXPECT_EQ(XPUString::kHintUnicode, accented.getStringHint());
    EXPECT_EQ(1u, accented.length());
    EXPECT_EQ(2u, accented.size());
    EXPECT_STREQ("", accented.ascii_str());
    EXPECT_EQ(u"\u00E9", units(accented));
    EXPECT_EQ(0xE9, accented.at(0));

    // The explicit count wins over the terminator: two bytes of "abc" make "ab".
    XPUString ascii("abc", 2);
    EXPECT_STREQ("ab", ascii.c_str());
    EXPECT_EQ('b', ascii.at(1));

    EXPECT_STREQ("Unknown", XPUString::getStringHintString(0));
    EXPECT_STREQ("Unicode", XPUString::getStringHintString(2));
    EXPECT_STREQ("UTF-8", XPUString::getStringHintString(7));
}

// One character outside the BMP raises the hint from Unicode to UTF-8. The text has three
// characters but four UTF-16 units, and length() counts the characters.
TEST(XPUStringDetails, CharactersBeyondTheBMPBecomeSurrogatePairsAndBack)
{
    const std::string utf8 = std::string("x") + kGrinningFace + "\xC3\xA9";
    XPUString s(utf8.c_str(), -1);
    EXPECT_EQ(XPUString::kHintUTF8, s.getStringHint());
    EXPECT_EQ(3u, s.length());
    EXPECT_EQ(u"x\U0001F600\u00E9", units(s));

    // Rebuilding from the units must join the pair into one four-byte sequence, not two three-byte
    // ones.
    XPUString back = fromUnits(units(s));
    EXPECT_EQ(utf8, back.utf8_str());
    EXPECT_EQ(XPUString::kHintUTF8, back.getStringHint());
}

// Text read from UTF-16 keeps its surrogate pair: three characters, four
// units, each unit answered where the UTF-16 form has it.
TEST(XPUStringDetails, UnitsOfTextWithASurrogatePairAnswerByPosition)
{
    const unsigned short pair[] = {'A', 0xD83D, 0xDE00, 'B'};
    XPUString s(pair, 4, false);
    EXPECT_EQ(XPUString::kHintUTF8, s.getStringHint());
    EXPECT_EQ(3u, s.length());
    ASSERT_EQ(4u, s.unicodeLength());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pair[i], s.at(i)) << i;
    // Four is the first position past the units although the text has three characters; the limit
    // for at() follows the units.
    EXPECT_THROW(s.at(4), XPString::XPStringException);
    EXPECT_THROW(s.at(-1), XPString::XPStringException);

    // A malformed four-byte lead is one character and one unit.
    XPUString cut("\xF0\x9F\x98" "Z", -1);
    // The lead claims four bytes and four are there, but 'Z' is no continuation byte, so it is
    // swallowed with the rest and position 1 does not exist.
    EXPECT_EQ(0xFFFD, cut.at(0));
    EXPECT_THROW(cut.at(1), XPString::XPStringException);
}

TEST(XPUStringDetails, SetDataFromUnitsSkipsNulsAndReadsSwappedBytes)
{
    // With an explicit count a zero unit is left out and reading goes on; with -1, as below, it
    // ends the text.
    const unsigned short withNul[] = {0x0041, 0x0000, 0x0042};
    EXPECT_STREQ("AB", XPUString(withNul, 3, false).utf8_str());

    // Swapping the bytes turns 0x4100 into 0x0041 and 0xE900 into 0x00E9.
    const unsigned short swapped[] = {0x4100, 0xE900, 0};
    XPUString s(swapped, -1, true);
    EXPECT_STREQ("A\xC3\xA9", s.utf8_str());

    // These become D83D DE00 once swapped. Swapping has to come before pairing, because 0x3DD8 as
    // it stands is not a surrogate.
    const unsigned short swappedPair[] = {0x3DD8, 0x00DE};
    EXPECT_STREQ(kGrinningFace, XPUString(swappedPair, 2, true).utf8_str());
}

TEST(XPUStringDetails, AccessPastTheEndIsARangeError)
{
    // Covers an ASCII text, a text with a multibyte character, and a negative index. In the
    // second, index 1 lies within the two bytes but past the single unit.
    EXPECT_THROW(XPUString("ab", -1).at(2), XPString::XPStringException);
    EXPECT_THROW(XPUString("\xC3\xA9", -1).at(1), XPString::XPStringException);
    EXPECT_THROW(XPUString("\xC3\xA9", -1).at(-1), XPString::XPStringException);
}

// Malformed input decoded from exactly sized heap copies: a read past the
// end is caught by the address sanitizer.
TEST(XPUStringDecoding, MalformedUTF8StaysInsideTheText)
{
    // The count is in characters and the expected text in UTF-16 units. A replaced sequence counts
    // as one character however many bytes it swallowed.
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string expected;
        uint32_t count;
    } cases[] = {
        {"cut two-byte", "a\xC3", u"a\uFFFD", 2},
        {"cut three-byte", "\xE2\x82", u"\uFFFD", 1},
        {"cut four-byte", "\xF0\x9F\x98", u"\uFFFD", 1},
        {"stray continuation", "\x80z", u"\uFFFDz", 2},
        {"bytes FE FF", "\xFE\xFF", u"\uFFFD\uFFFD", 2},
        {"bad continuation swallowed by the lead", "\xC3" "A", u"\uFFFD", 1},
        {"overlong NUL", "\xC0\x80", u"\uFFFD", 1},
        {"five-byte sequence", "\xF8\x88\x80\x80\x80", u"\uFFFD", 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD", 1},
        {"unpaired surrogate in three bytes", "\xED\xA0\x80", u"\xD800", 1},
    };
    for (const Case& c : cases) {
        // The block has no terminator, so the string must rely on the length alone.
        std::unique_ptr<char[]> exact(new char[c.bytes.size()]);
        std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
        XPUString s(exact.get(), static_cast<long>(c.bytes.size()));
        EXPECT_EQ(c.count, s.length()) << c.name;
        EXPECT_EQ(c.expected, units(s)) << c.name;

        std::u16string decoded;
        // Decodes the same bytes again one character at a time. The joined units must equal those
        // of the whole string, which ties the constructor's result to UTF8ToUnicode.
        for (uint32_t p = 0; p < c.bytes.size();) {
            unsigned short out[2];
            uint32_t n = 0;
            const uint32_t used = XPUString::UTF8ToUnicode(
                exact.get() + p, static_cast<uint32_t>(c.bytes.size()) - p, out, &n);
            // A step of zero would keep this loop running forever, hence an assertion that ends
            // the test.
            ASSERT_GT(used, 0u) << c.name;
            decoded.append(reinterpret_cast<const char16_t*>(out), n);
            p += used;
        }
        EXPECT_EQ(c.expected, decoded) << c.name;
    }
}

TEST(XPUStringDecoding, MalformedUTF16StaysInsideTheUnits)
{
    // The high surrogate is the last unit of its block, so looking for its other half without
    // checking the count would read past the end.
    std::unique_ptr<unsigned short[]> loneHigh(new unsigned short[2]{'a', 0xD83D});
    XPUString high(loneHigh.get(), 2, false);
    EXPECT_STREQ("a\xED\xA0\xBD", high.utf8_str());
    EXPECT_EQ(u"a\xD83D", units(high)) << "unpaired units survive the round trip";

    // A low surrogate with nothing before it is also encoded by itself, and the 'b' after it must
    // survive.
    std::unique_ptr<unsigned short[]> loneLow(new unsigned short[2]{0xDE00, 'b'});
    EXPECT_STREQ("\xED\xB8\x80" "b", XPUString(loneLow.get(), 2, false).utf8_str());
}

TEST(XPUStringEditing, PositionsCountUTF16Units)
{
    XPUString s("hello world", -1);
    // A count that is too large is cut to the five units left, and a start beyond the eleven units
    // gives an empty text.
    EXPECT_STREQ("world", s.unicodeSubstr(6, 100).utf8_str());
    EXPECT_STREQ("", s.unicodeSubstr(12, 1).utf8_str());
    EXPECT_EQ(0, s.find(XPUString("hello", -1), 0, false));
    // With true the search runs backwards, from the end when the start lies beyond it, and finds
    // the last 'l' at 9. Forwards from 10 only 'd' remains. An empty text is found at the start
    // position itself.
    EXPECT_EQ(9, s.find(XPUString("l", -1), 100, true));
    EXPECT_EQ(-1, s.find(XPUString("l", -1), 10, false));
    EXPECT_EQ(3, s.find(XPUString("", -1), 3, false));
    EXPECT_EQ(-1, s.find(XPUString("hello world!", -1), 0, false));

    // Five units give way to three, so the space is now at 3. Inserting at 100 appends, and
    // erasing six units from 3 removes " world", leaving four characters in six bytes.
    s.replace(0, 5, XPUString("\xC3\xA9t\xC3\xA9", -1));
    EXPECT_STREQ("\xC3\xA9t\xC3\xA9 world", s.utf8_str());
    EXPECT_EQ(XPUString::kHintUnicode, s.getStringHint());
    s.insert(100, XPUString("!", -1));
    s.erase(3, 6);
    EXPECT_STREQ("\xC3\xA9t\xC3\xA9!", s.utf8_str());
    EXPECT_EQ(4u, s.length());

    XPUString face(kGrinningFace, -1);
    // Position 2 is just after the surrogate pair; counted in characters it would lie past the
    // end.
    face.insert(2, XPUString("a", -1));
    EXPECT_EQ(std::string(kGrinningFace) + "a", face.utf8_str());
    EXPECT_EQ(2, face.find(XPUString("a", -1), 0, false));

    // The source is the string being changed, so its text must be read before it is overwritten:
    // "ab" goes in between 'a' and 'b'.
    XPUString self("ab", -1);
    self.replace(1, 0, self);
    EXPECT_STREQ("aabb", self.utf8_str());

    XPUString joined("ab", -1);
    joined += XPUString("\xC3\xA9", -1);
    EXPECT_STREQ("ab\xC3\xA9", joined.utf8_str());
    EXPECT_EQ(3u, joined.length());
}

// Alpha 0391 becomes 03B1, Io 0401 becomes 0451 and Ya 042F becomes 044F. Afterwards the two forms
// differ: utf8_str() still answers with the capitals, so code that needs lowercase must read the
// units.
TEST(XPUStringEditing, LowercaseTouchesOnlyTheUTF16Form)
{
    XPUString s("AZ\xCE\x91\xD0\x81\xD0\xAF-", -1);  // A Z Alpha Io Ya -
    s.inplace_lowercase();
    EXPECT_EQ(u"az\u03B1\u0451\u044F-", units(s));
    EXPECT_STREQ("AZ\xCE\x91\xD0\x81\xD0\xAF-", s.utf8_str());

    // Digits do not count as word characters here, and not every Greek letter does either: 0x03AA
    // is refused.
    EXPECT_TRUE(XPUString::isWordChar('q'));
    EXPECT_TRUE(XPUString::isWordChar(0x0451));
    EXPECT_FALSE(XPUString::isWordChar('1'));
    EXPECT_FALSE(XPUString::isWordChar(0x03AA));
}

// A copy must build its own UTF-16 cache, since a shared one would change or vanish with the first
// string. Assigning to a must drop its old units and leave those of b alone.
TEST(XPUStringEditing, CopiesShareTextButNotTheCache)
{
    XPUString a("\xC3\xA9", -1);
    const unsigned short* cache = a.unicode_str();
    XPUString b(a);
    EXPECT_NE(cache, b.unicode_str());
    EXPECT_EQ(units(a), units(b));
    a = XPUString("x", -1);
    EXPECT_EQ(u"x", units(a));
    EXPECT_EQ(u"\u00E9", units(b));
    // In the calls below the source points into storage that setData replaces, so it must be read
    // before that storage is released.
    XPUString c("zz", -1);
    c.setData(c.utf8_str() + 1, -1);  // the new bytes lie in the old text
    EXPECT_STREQ("z", c.utf8_str());
    c.setData(b.unicode_str(), -1, false);
    c.setData(c.unicode_str(), -1, false);  // the units lie in the old cache
    EXPECT_STREQ("\xC3\xA9", c.utf8_str());
}

// mbstowcs and wcstombs follow the process-wide locale, so it is set for each test and put back to
// "C" afterwards. Where C.UTF-8 is not installed, SetUp fails and the test body does not run.
class PlatformText : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(nullptr, std::setlocale(LC_ALL, "C.UTF-8")); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// The text mixes one, three and four byte characters, so that the last one has to pass through a
// surrogate pair in both directions.
TEST_F(PlatformText, RoundTripIncludingNonBMP)
{
    const std::string text = std::string("a\xE2\x82\xAC") + kGrinningFace;
    XPUString s;
    s.setFromPlatformString(text.c_str(), -1);
    EXPECT_EQ(text, s.utf8_str());
    EXPECT_EQ(u"a\u20AC\U0001F600", units(s));
    char* platform = s.createPlatformString();
    EXPECT_EQ(text, platform);
    XPUString::deletePlatformString(platform);
    XPUString::deletePlatformString(nullptr);
}

TEST_F(PlatformText, ByteCountsAreHonouredAndBadInputIsContained)
{
    // Not NUL-terminated, and the count cuts the euro sign short.
    std::unique_ptr<char[]> exact(new char[4]{'a', '\xE2', '\x82', '\xAC'});
    // Four bytes hold 'a' and the complete euro sign. The result belongs to the caller, who frees
    // it with svg_free.
    unsigned short* whole = XPUString::platformToUnicode(exact.get(), false, 4);
    EXPECT_EQ(u"a\u20AC", std::u16string(reinterpret_cast<char16_t*>(whole)));
    svg_free(whole);
    // Three bytes end inside the euro sign, and the valid 'a' before it is lost too.
    unsigned short* cut = XPUString::platformToUnicode(exact.get(), false, 3);
    EXPECT_EQ(u"", std::u16string(reinterpret_cast<char16_t*>(cut)))
        << "an invalid sequence gives the empty text";
    svg_free(cut);

    // D800 without its other half has no UTF-8 form, so wcstombs refuses and "?" replaces the
    // whole text, not just that unit.
    const unsigned short lone[] = {'a', 0xD800, 0};
    char* question = XPUString::unicodeToPlatform(lone);
    EXPECT_STREQ("?", question);
    XPUString::deletePlatformString(question);

    EXPECT_EQ('A', XPUString::charCodeToUnicode('A'));
    EXPECT_EQ(0xE9, XPUString::charCodeToUnicode(0xE9)) << "invalid alone: the byte itself";
}

} // namespace
