// Strings handed to a framework are converted to the encoding it declared.
#include "SOMFrameworks.h"

#include <gtest/gtest.h>

#include "SOMFrameworkTestSupport.h"
#include "XPString.h"

namespace {

using StringForFrameworkTest = FrameworkTest;

TEST_F(StringForFrameworkTest, ConvertsToTheFrameworksEncoding)
{
    SOMFramework_s& script = framework("JavaScript", 0, 0, 30);
    script.stringEncoding = kSOMStringUTF16;
    const int scriptId = SOMRegisterFramework(&script);

    SOMVariant_s variant = {};
    ASSERT_TRUE(XPString("ab").toStringVariant(&variant, kSOMStringUTF8));
    // The variant is both source and destination of the conversion, so the UTF-8 text put in above
    // is replaced in place by UTF-16 text.
    SOMConvertStringForFramework(scriptId, &variant);
    EXPECT_EQ(variant.type, kSOMTypeString);
    ASSERT_EQ(variant.encoding, unsigned(kSOMStringUTF16));
    const unsigned short* text = static_cast<const unsigned short*>(variant.value.str);
    EXPECT_EQ(text[0], 'a');
    EXPECT_EQ(text[1], 'b');
    // The terminator is a whole 16-bit unit, so "ab" takes three units.
    EXPECT_EQ(text[2], 0);

    // An unknown framework gets UTF-8.
    SOMConvertStringForFramework(99, &variant);
    EXPECT_EQ(variant.encoding, unsigned(kSOMStringUTF8));
    // The text has now gone from UTF-8 to UTF-16 and back, and must still compare equal.
    EXPECT_EQ(XPString(variant), XPString("ab"));
    XPString::releaseStringVariant(&variant);

    // A variant that is not a string returns at the type check, before its value is looked at; a
    // null one stops just before that.
    SOMVariant_s number = {};
    number.type = kSOMTypeLong;
    number.value.i = 7;
    SOMConvertStringForFramework(scriptId, &number);
    EXPECT_EQ(number.type, kSOMTypeLong);
    EXPECT_EQ(number.value.i, 7);
    SOMConvertStringForFramework(scriptId, nullptr);
}

} // namespace
