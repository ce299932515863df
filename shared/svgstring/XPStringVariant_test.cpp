/*
 * Tests string variants, records that carry a type, a text subtype and a pointer to the text. A
 * string is turned into a variant, read back, converted to another subtype and released, and the
 * extra-owner count in front of the text shows whether a buffer count was taken or given up. A
 * UTF-8 variant shares the buffer of its string, while a UTF-16 one holds an array of its own. The
 * fixture switches the C locale to UTF-8 because platform text depends on it.
 */
#include "XPStringVariant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "XPMemory.h"
#include "XPString.h"

namespace {

// Reads the last of the three 32-bit words that end where the text begins. The string itself is
// not counted, so 0 means a single owner. The argument must hold a buffer.
uint32_t extraOwners(const XPString& s)
{
    uint32_t words[3];
    std::memcpy(words, s.c_str() - sizeof(words), sizeof(words));
    return words[2];
}

// The array must be non-null and end in a zero unit, since its length is found by scanning.
std::u16string units(const SOMVariant_s& v)
{
    return std::u16string(static_cast<const char16_t*>(v.value.str));
}

// "a", U+00E9, U+20AC, U+1F600.
const char kMixedUTF8[] = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
// Five units for four characters, because U+1F600 takes the pair D83D DE00.
const char16_t kMixedUTF16[] = u"a\u00E9\u20AC\U0001F600";

class StringVariants : public ::testing::Test {
protected:
    // The locale belongs to the whole process, so TearDown puts it back. If C.UTF-8 is not
    // installed, the assertion fails here and the test body does not run.
    void SetUp() override { ASSERT_NE(nullptr, std::setlocale(LC_ALL, "C.UTF-8")); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(StringVariants, SharedUTF8HoldsOneCountUntilReleased)
{
    XPString s("abc");
    SOMVariant_s v;
    ASSERT_TRUE(s.toStringVariant(&v, kSOMStringUTF8));
    EXPECT_EQ(kSOMTypeString, v.type);
    EXPECT_EQ(1u, v.encoding);
    EXPECT_EQ(s.c_str(), v.value.str);
    EXPECT_EQ(1u, extraOwners(s));

    XPString back(v);
    EXPECT_EQ(s.c_str(), back.c_str());
    // The variant and back are the two owners besides s.
    EXPECT_EQ(2u, extraOwners(s));

    XPString::releaseStringVariant(&v);
    EXPECT_EQ(0, v.type);
    // The owner that remains is back: the release gave up the variant's count alone.
    EXPECT_EQ(1u, extraOwners(s));
}

TEST_F(StringVariants, NullStringsAndUnknownSubtypes)
{
    SOMVariant_s v;
    EXPECT_TRUE(XPString().toStringVariant(&v, kSOMStringUTF16));
    EXPECT_EQ(kSOMTypeString, v.type);
    EXPECT_EQ(2u, v.encoding);
    EXPECT_EQ(nullptr, v.value.str);
    EXPECT_TRUE(XPString(v).isNull());

    // A refused subtype still fills the variant, as a null UTF-8 string, so no stale pointer is
    // left in it.
    EXPECT_FALSE(XPString("abc").toStringVariant(&v, 3));
    EXPECT_EQ(kSOMTypeString, v.type);
    EXPECT_EQ(1u, v.encoding);
    EXPECT_EQ(nullptr, v.value.str);

    // An empty but present string stays present across the variant.
    XPString::emptyNonNullXPString().toStringVariant(&v, kSOMStringUTF8);
    XPString empty(v);
    EXPECT_FALSE(empty.isNull());
    XPString::releaseStringVariant(&v);

    SOMVariant_s other = {};
    other.type = kSOMTypeLong;
    other.value.i = 7;
    EXPECT_TRUE(XPString(other).isNull());
    XPString::releaseStringVariant(&other);
    EXPECT_EQ(kSOMTypeLong, other.type) << "only string variants are released";

    other.type = kSOMTypeString;
    other.encoding = 3;
    EXPECT_TRUE(XPString(other).isNull());
}

TEST_F(StringVariants, ConvertsToAndFromUTF16AndPlatformTextBeyondTheBMP)
{
    XPString s(kMixedUTF8);
    SOMVariant_s wide;
    ASSERT_TRUE(s.toStringVariant(&wide, kSOMStringUTF16));
    EXPECT_EQ(std::u16string(kMixedUTF16), units(wide));
    EXPECT_EQ(std::string(kMixedUTF8), XPString(wide).c_str());
    XPString::releaseStringVariant(&wide);

    SOMVariant_s platform;
    ASSERT_TRUE(s.toStringVariant(&platform, kSOMStringPlatform));
    EXPECT_STREQ(kMixedUTF8, static_cast<const char*>(platform.value.str));
    EXPECT_EQ(std::string(kMixedUTF8), XPString(platform).c_str());
    XPString::releaseStringVariant(&platform);
    EXPECT_EQ(0, platform.type);
}

TEST_F(StringVariants, CopyConvertsInPlaceOrIntoAnotherVariant)
{
    XPString s("text");
    SOMVariant_s v;
    s.toStringVariant(&v, kSOMStringUTF8);
    // Subtype 0 keeps the present subtype. Source and target are the same record here, so the
    // count must neither rise nor fall.
    XPString::copyStringVariant(&v, &v, 0);
    EXPECT_EQ(1u, v.encoding);
    EXPECT_EQ(s.c_str(), v.value.str);
    EXPECT_EQ(1u, extraOwners(s));

    XPString::copyStringVariant(&v, &v, kSOMStringUTF16);
    EXPECT_EQ(2u, v.encoding);
    EXPECT_EQ(std::u16string(u"text"), units(v));
    EXPECT_EQ(0u, extraOwners(s)) << "the buffer count was given up";

    SOMVariant_s copy;
    XPString::copyStringVariant(&v, &copy, 0);
    EXPECT_EQ(2u, copy.encoding);
    EXPECT_NE(v.value.str, copy.value.str);
    EXPECT_EQ(std::u16string(u"text"), units(copy));
    // The variant went in uninitialised above, so the call takes it as pure output; what it holds
    // has to be released before it is filled again.
    XPString::releaseStringVariant(&copy);
    XPString::copyStringVariant(&v, &copy, kSOMStringPlatform);
    EXPECT_EQ(4u, copy.encoding);
    XPString::releaseStringVariant(&v);

    SOMVariant_s narrow;
    // The UTF-16 source is already released, so the platform text must stand on its own.
    XPString::copyStringVariant(&copy, &narrow, kSOMStringUTF8);
    EXPECT_STREQ("text", static_cast<const char*>(narrow.value.str));
    XPString::releaseStringVariant(&narrow);
    XPString::releaseStringVariant(&copy);
}

TEST_F(StringVariants, Makers)
{
    SOMVariant_s v;
    ASSERT_TRUE(SOMMakeStringVariantUTF8(&v, "hello", -1));
    EXPECT_EQ(1u, v.encoding);
    EXPECT_STREQ("hello", static_cast<const char*>(v.value.str));
    XPString::releaseStringVariant(&v);

    ASSERT_TRUE(SOMMakeStringVariantUTF8(&v, "hello", 2));
    EXPECT_STREQ("he", static_cast<const char*>(v.value.str));
    XPString::releaseStringVariant(&v);

    ASSERT_TRUE(SOMMakeStringVariantUTF8(&v, nullptr, 5));
    EXPECT_EQ(nullptr, v.value.str);

    ASSERT_TRUE(SOMMakeStringVariantUTF8(&v, "", 0));
    EXPECT_NE(nullptr, v.value.str) << "an empty text is not a null string";
    XPString::releaseStringVariant(&v);

    ASSERT_TRUE(SOMMakeStringVariantUTF16(&v, nullptr, 3));
    EXPECT_EQ(kSOMTypeString, v.type);
    EXPECT_EQ(2u, v.encoding);
    EXPECT_EQ(nullptr, v.value.str);

    const unsigned short pair[] = {0xD83D, 0xDE00, 'x', 0};
    // The length counts units, which leaves the x out. D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600, four bytes in UTF-8.
    ASSERT_TRUE(SOMMakeStringVariantUTF16(&v, pair, 2));
    EXPECT_EQ(1u, v.encoding);
    EXPECT_STREQ("\xF0\x9F\x98\x80", static_cast<const char*>(v.value.str));
    XPString::releaseStringVariant(&v);

    ASSERT_TRUE(SOMMakeStringVariantPlatform(&v, kMixedUTF8, -1));
    EXPECT_EQ(1u, v.encoding);
    EXPECT_STREQ(kMixedUTF8, static_cast<const char*>(v.value.str));
    XPString::releaseStringVariant(&v);
}

} // namespace
