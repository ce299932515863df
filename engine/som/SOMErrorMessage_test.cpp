/*
 * Checks how SOMGetErrorMessage turns an error record into an exception id, a code and a text. The
 * cases cover the runtime codes with their number handling, typed exceptions marked by the top
 * bit, records without an error, and the conversion to a framework's encoding. Most go through one
 * helper that asks with framework 0, expects UTF-8 and releases the string.
 */
#include "SOMPackage.h"

#include <gtest/gtest.h>

#include <string>

#include "SOMFrameworks.h"
#include "XPString.h"

namespace {

std::string messageOf(uint32_t code, int32_t extra, int* exception = nullptr, int* outCode = nullptr)
{
    const SOMErrorInfo_s error = {code, extra, nullptr};
    SOMVariant_s text = {};
    // A marker no real message equals, so a refused call shows up in the comparison.
    if (!SOMGetErrorMessage(0, &error, exception, outCode, &text))
        return "<false>";
    EXPECT_EQ(kSOMTypeString, text.type);
    EXPECT_EQ(static_cast<uint32_t>(kSOMStringUTF8), text.encoding);
    // Copied before the release below, which gives up the variant's string.
    std::string result = text.value.str ? static_cast<const char*>(text.value.str) : "<null>";
    XPString::releaseStringVariant(&text);
    return result;
}

TEST(SOMErrorMessage, RuntimeCodesAreFormatted)
{
    struct Case {
        uint32_t code;
        int32_t extra;
        const char* text;
    };
    // The extra is printed as it is for code 5 (99), raised by one for code 14 (2 becomes 3) and
    // ignored for code 7. Code 19 is the last with a text of its own; 20 and 99 get the generic
    // form.
    const Case cases[] = {
        {1, 0, "Unknown error"},
        {2, 3, "Wrong number of parameters, 3 expected"},
        {3, 1, "Parameter type mismatch: 2"},
        {5, 99, "Unregistered framework ID: 99"},
        {6, 17, "Invalid or stale handle: 17"},
        {7, 9, "'this' object has wrong type"},
        {9, 472, "Invalid method ID: 472"},
        {10, 0, "Invalid class ID: 0"},
        {13, 0, "Parameter 1 must not be null"},
        {14, 2, "Invalid value for parameter 3"},
        {15, 0, "Internal error CINTERFACE_INVALID_ARG 1"},
        {16, -4, "Negative size: -4"},
        {18, 0, "Stack overflow"},
        {19, 0, "Security exception"},
        {16777216, 0, "Unexpected exception"},
        {99, 5, "ErrorCode=99 ExtraInfo=5"},
        {20, 1, "ErrorCode=20 ExtraInfo=1"},
    };
    for (const Case& c : cases) {
        int exception = -1, code = -1;
        EXPECT_EQ(c.text, messageOf(c.code, c.extra, &exception, &code));
        // A runtime code is no typed exception, so the id is 0 and the code comes back unchanged.
        EXPECT_EQ(0, exception);
        EXPECT_EQ(static_cast<int>(c.code), code);
    }
}

TEST(SOMErrorMessage, TypedExceptionsNameTheExceptionClass)
{
    int exception = -1, code = -1;
    // For a typed exception the code out is the extra, 8, and not the record's own code.
    EXPECT_EQ("DOMException[8]", messageOf(0x80000000u + 1, 8, &exception, &code));
    EXPECT_EQ(1, exception);
    EXPECT_EQ(8, code);
    EXPECT_EQ("EventException[0]", messageOf(0x80000000u + 2, 0, &exception, &code));
    EXPECT_EQ(2, exception);
    // Id 9 has no row in the exception table: the text carries the number, and the id out is reset
    // to 0 while the code stays 3.
    EXPECT_EQ("Exception9[3]", messageOf(0x80000000u + 9, 3, &exception, &code));
    EXPECT_EQ(0, exception);
    EXPECT_EQ(3, code);
}

TEST(SOMErrorMessage, CodeZeroAnswersFalseAndOutsMayBeNull)
{
    const SOMErrorInfo_s none = {0, 5, nullptr};
    int exception = -1, code = -1;
    SOMVariant_s text = {};
    // Like the two -1 values, 42 is there to show that a false answer writes to none of the outs.
    text.type = 42;
    EXPECT_FALSE(SOMGetErrorMessage(0, &none, &exception, &code, &text));
    EXPECT_EQ(-1, exception);
    EXPECT_EQ(-1, code);
    EXPECT_EQ(42, text.type);
    EXPECT_FALSE(SOMGetErrorMessage(0, nullptr, &exception, &code, &text));

    const SOMErrorInfo_s typed = {0x80000000u + 3, 2, nullptr};
    // With no outs at all the call still tells whether the record holds an error.
    EXPECT_TRUE(SOMGetErrorMessage(0, &typed, nullptr, nullptr, nullptr));
    EXPECT_TRUE(SOMGetErrorMessage(0, &typed, &exception, &code, nullptr));
    EXPECT_EQ(3, exception);
    EXPECT_EQ(2, code);
}

TEST(SOMErrorMessage, TextComesInTheFrameworksEncoding)
{
    SOMFramework_s script = {};
    script.size = sizeof script;
    script.name = "message test";
    // Differs from the UTF-8 the message is first made in, so the text has to be converted.
    script.stringEncoding = kSOMStringUTF16;
    const int id = SOMRegisterFramework(&script);
    ASSERT_GT(id, 0);

    const SOMErrorInfo_s error = {18, 0, nullptr};
    SOMVariant_s text = {};
    ASSERT_TRUE(SOMGetErrorMessage(id, &error, nullptr, nullptr, &text));
    EXPECT_EQ(static_cast<uint32_t>(kSOMStringUTF16), text.encoding);
    const unsigned short* units = static_cast<const unsigned short*>(text.value.str);
    ASSERT_NE(nullptr, units);
    std::string narrow;
    // The text ends at a zero unit. Its characters are all ASCII, so narrowing each unit to a char
    // loses nothing.
    for (; *units; ++units)
        narrow += static_cast<char>(*units);
    EXPECT_EQ("Stack overflow", narrow);
    XPString::releaseStringVariant(&text);
    SOMUnregisterFramework(id);
}

} // namespace
