/*
 * Checks ZString from key lookup through parameter replacement to copying text out. Most cases
 * build a message from a "$$$" key, whose default text stands in for a translation, and compare it
 * as a std::u16string. Replacement values come from C strings with a null encoding, so those cases
 * exercise byte conversion as well.
 */
#include "ZString.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace {

std::u16string text(const ZString& z)
{
    // The explicit length makes the comparison cover the whole run instead of stopping at a zero
    // unit.
    return std::u16string(reinterpret_cast<const char16_t*>(z.Units()), z.Length());
}

// The cases expect the key's full text although the length is 0, so 0 must not be taken to mean an
// empty key.
ZString key(const char* k) { return ZString(k, 0); }

TEST(ZString, KeysGiveTheirDefaultTextWithEscapesConverted)
{
    // Text without the "$$$" prefix or without "=" comes out empty, and only the first "=" ends
    // the name. Unfilled parameters, a trailing "^" and unknown backslash escapes stay as written.
    struct Case {
        const char* key;
        std::u16string expected;
    } cases[] = {
        {"$$$/A/B=Hello", u"Hello"},
        {"$$$/A/B", u""},
        {"Hello", u""},
        {"$$$/A/B=", u""},
        {"$$$/A/B=x=y", u"x=y"},
        {"$$$/A/B=^[x^]", u"\u201Cx\u201D"},
        {"$$$/A/B=^{^}^C^R^T^D^B^#^!^I^S", u"\u2018\u2019\u00A9\u00AE\u2122\u00B0\u2022\u2318\u00AC\u2206\u2211"},
        {"$$$/A/B=a^^b", u"a^b"},
        {"$$$/A/B=^5 stays", u"^5 stays"},
        {"$$$/A/B=50^", u"50^"},
        {"$$$/A/B=tab\\there", u"tab\there"},
        {"$$$/A/B=\\\"q\\\" \\n\\r\\b \\\\ \\x", u"\"q\" \n\r\b \\ \\x"},
        {"$$$/A/B=end\\", u"end\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(key(c.key)), c.expected) << c.key;
    EXPECT_EQ(text(ZString(nullptr, 0)), u"");
}

TEST(ZString, ReplaceFillsParameters)
{
    ZString message = key("$$$/A/B=File ^1 not found");
    ZString name;
    name.BackDoorAssignCString("x.svg", nullptr);

    ZString unchanged = message;
    unchanged.Replace(2, name);
    EXPECT_EQ(unchanged.Run().Value(), message.Run().Value()) << "no ^2: the same pooled run";

    message.Replace(1, name);
    EXPECT_EQ(text(message), u"File x.svg not found");

    // Key conversion runs before Replace: "^^^1" reaches it as "^^1", where only the second "^"
    // belongs to the parameter.
    struct Case {
        const char* key;
        unsigned char n;
        const char* value;
        std::u16string expected;
    } cases[] = {
        {"$$$/A/B=^0^0", 0, "ab", u"abab"},
        {"$$$/A/B=[^3] [^3]", 3, "", u"[] []"},
        {"$$$/A/B=^^^1", 1, "v", u"^v"},        // "^^" is already one "^"
        {"$$$/A/B=^^1^", 1, "v", u"v^"},        // trailing "^" kept
        {"$$$/A/B=^9.", 9, "nine", u"nine."},
        {"$$$/A/B=^1", 10, "x", u"^1"},
    };
    for (const Case& c : cases) {
        ZString z = key(c.key);
        ZString value;
        value.BackDoorAssignCString(c.value, nullptr);
        z.Replace(c.n, value);
        EXPECT_EQ(text(z), c.expected) << c.key;
    }

    ZString self = key("$$$/A/B=<^1>");
    // The inserted text contains "^1" itself, so a second pass over it would show up here.
    self.Replace(1, self);
    EXPECT_EQ(text(self), u"<<^1>>");
}

TEST(ZString, CountsHatsAndNumbers)
{
    // The bare "1" and the "^2" must not count.
    EXPECT_EQ(key("$$$/A/B=^1 ^1 1 ^2").CountHatOccurrences('1'), 2u);
    EXPECT_EQ(text(ZString(-42L)), u"-42");
    // This number takes 41 bits, so the check relies on a long wider than 32.
    EXPECT_EQ(text(ZString(1234567890123L)), u"1234567890123");
}

TEST(ZString, BackDoorCopiesOutWhatFits)
{
    const ZString z = key("$$$/A/B=Hello");
    EXPECT_EQ(z.BackDoorGetUnicodeSize(), 6u);
    unsigned short buffer[8];
    z.BackDoorGetUnicode(buffer, 8, true);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer)), u"Hello");
    // Three units hold "He" and the NUL.
    z.BackDoorGetUnicode(buffer, 3, false);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer)), u"He");
    EXPECT_THROW(z.BackDoorGetUnicode(buffer, 3, true), std::exception);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer)), u"He") << "copied before throwing";
    EXPECT_THROW(z.BackDoorGetUnicode(buffer, 0, false), std::exception);

    char c[8];
    EXPECT_EQ(z.BackDoorGetCStringSize(nullptr), 6u);
    z.BackDoorGetCString(c, sizeof c, false, nullptr);
    EXPECT_STREQ(c, "Hello");
    unsigned char pascal[8];
    z.BackDoorGetPascalString(pascal, sizeof pascal, false, nullptr);
    // The length comes first, so the text starts at the second byte.
    EXPECT_EQ(pascal[0], 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pascal + 1), 5), "Hello");

    ZString assigned;
    // The "x" after the zero shows that assignment stops at the first NUL.
    const unsigned short units[] = {'h', 'i', 0, 'x'};
    assigned.BackDoorAssignUnicode(units);
    EXPECT_EQ(text(assigned), u"hi");
}

} // namespace
