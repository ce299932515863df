/*
 * Checks the classification of units, the growth of Buffer, both sets of conversion procedures,
 * comparison and integer parsing. The conversion slots are shared by the whole process, so the
 * test that installs the Latin-1 set puts the built-in ones back before it ends, and the built-in
 * test first asserts that they are in place.
 */
#include "UnicodeUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <string>

#include "UnicodeChar.h"

namespace {

TEST(UnicodeCharClasses, DigitsSignsAndWhiteSpace)
{
    // Besides plain digits, the table probes the gaps (0x0BE6 and 0x2071), the superscripts that
    // lie outside the ranges (0x00B2, 0x00B3, 0x00B9) and the unit just past a range (0x0F2A).
    struct Case {
        unsigned short unit;
        int digit;
    } digits[] = {
        {'0', 0},    {'9', 9},    {0x0663, 3}, {0xFF15, 5}, {0x00B2, 2}, {0x00B9, 1},
        {0x00B3, 3}, {0x0BE6, -1}, {0x0BE7, 1}, {0x2071, -1}, {0x2074, 4}, {0x2089, 9},
        {0x0F29, 9}, {0x0F2A, -1}, {'a', -1},   {0x0DE6, -1},
    };
    for (const Case& c : digits)
        EXPECT_EQ(c.digit, UnicodeChar::GetDecimalDigit(c.unit)) << std::hex << c.unit;

    EXPECT_TRUE(UnicodeChar::IsMinusSign(0x2212));
    EXPECT_FALSE(UnicodeChar::IsMinusSign('+'));
    EXPECT_TRUE(UnicodeChar::IsPlusSign(0xFF0B));
    EXPECT_TRUE(UnicodeChar::IsWhiteSpace(0x3000));
    EXPECT_TRUE(UnicodeChar::IsWhiteSpace(0x200B));
    EXPECT_FALSE(UnicodeChar::IsWhiteSpace(0x200C));
}

TEST(UnicodeBuffer, GrowsByHalvesFromTwoAndKeepsItems)
{
    Buffer<unsigned short> buffer;
    buffer.Grow(10);
    // Each step adds half, rounded down: 2, 3, 4, 6, 9, 13. The next step, 13 + 6, gives the 19
    // below.
    EXPECT_EQ(13u, buffer.capacity());
    buffer.items()[0] = 7;
    buffer.setCount(1);
    buffer.Grow(14);
    EXPECT_EQ(19u, buffer.capacity());
    EXPECT_EQ(7, buffer.items()[0]);

    Buffer<unsigned char> bytes;
    bytes.Grow(1);
    EXPECT_EQ(2u, bytes.capacity());
}

TEST(UnicodeConversions, BuiltInProceduresWidenAndNarrowBytes)
{
    ASSERT_TRUE(UnicodeUtil::UsingDefaultConverters());
    Buffer<unsigned short> buffer;
    UnicodeUtil::StringToUnicode("a\xE9z", 3, buffer);
    ASSERT_EQ(3u, buffer.count());
    // Byte 0xE9 must not be sign-extended on the way.
    EXPECT_EQ(0xE9, buffer.items()[1]);

    const unsigned short units[] = {'a', 0x1E9, 'c'};
    char c[8];
    UnicodeUtil::UnicodeToCString(units, 3, c, sizeof c);
    // The literal is split because c is a hex digit and would otherwise join the escape.
    EXPECT_STREQ("a\xE9" "c", c);
    UnicodeUtil::UnicodeToCString(units, 0, c, 1);
    EXPECT_STREQ("", c);

    char small[3] = {'x', 'x', 'x'};
    EXPECT_THROW(UnicodeUtil::UnicodeToCString(units, 3, small, sizeof small), std::exception);
    EXPECT_EQ(0, small[2]) << "the bytes that fit, then a NUL inside the buffer";
    EXPECT_THROW(UnicodeUtil::UnicodeToCString(units, 3, small, 0), std::exception);

    unsigned char pascal[5];
    // The result has no NUL, so the count byte and memcmp check it instead of a string comparison.
    UnicodeUtil::UnicodeToPascalString(units, 3, pascal, sizeof pascal);
    EXPECT_EQ(3, pascal[0]);
    EXPECT_EQ(0, std::memcmp(pascal + 1, "a\xE9" "c", 3));

    // Three bytes and the NUL.
    EXPECT_EQ(4ul, UnicodeUtil::FromUnicodeSize(units, 3));
    const unsigned short terminated[] = {'x', 'y', 0};
    EXPECT_EQ(2ul, UnicodeUtil::StringLength(terminated));
}

TEST(UnicodeConversions, Latin1ProceduresReplaceWideUnits)
{
    UnicodeUtil::SetConversionProcs(SVG_ToUnicodeSizeProc, SVG_ConvertToUnicodeProc,
                                    SVG_FromUnicodeSizeProc, SVG_ConvertFromUnicodeProc);
    EXPECT_FALSE(UnicodeUtil::UsingDefaultConverters());
    const unsigned short units[] = {'a', 0x1E9, 0xFF};
    char c[8];
    UnicodeUtil::UnicodeToCString(units, 3, c, sizeof c);
    EXPECT_STREQ("a?\xFF", c);
    char small[2];
    // Size 2 leaves room for one byte beside the NUL, and this set cuts the rest silently where
    // the built-in one throws.
    UnicodeUtil::UnicodeToCString(units, 3, small, sizeof small);  // no error reported
    EXPECT_STREQ("a", small);
    UnicodeUtil::SetConversionProcs(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(UnicodeUtil::UsingDefaultConverters());
}

TEST(UnicodeConversions, CompareAndIntegers)
{
    const unsigned short abc[] = {'a', 'b', 'c'};
    const unsigned short abd[] = {'a', 'b', 'd'};
    // The results are, in turn, the difference of the first unequal units, equality over a shared
    // prefix, and the difference in length.
    EXPECT_EQ(-1, UnicodeUtil::Compare(abc, 3, abd, 3));
    EXPECT_EQ(0, UnicodeUtil::Compare(abc, 2, abd, 2));
    EXPECT_EQ(1, UnicodeUtil::Compare(abc, 3, abd, 2));

    struct Case {
        std::u16string text;
        bool ok;
        long value;
    } cases[] = {
        {u"-12", true, -12}, {u"+7", true, 7},     {u"-", true, 0},
        {u"", false, 0},     {u"1a2", false, 12},  {u"\u0663\u0664", true, 34},
    };
    for (const Case& c : cases) {
        // A start value that no case expects shows that the result is written even when parsing
        // fails.
        long value = -99;
        EXPECT_EQ(c.ok, UnicodeUtil::StringToInteger(
                            reinterpret_cast<const unsigned short*>(c.text.data()),
                            c.text.size(), value));
        EXPECT_EQ(c.value, value);
    }
}

} // namespace
