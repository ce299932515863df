// The view exception's texts, and how a thrown one reaches a framework.
#include "VistaneException.h"

#include <string>

#include <gtest/gtest.h>

#include "SOMCallThunks.h"
#include "SOMFrameworkTestSupport.h"
#include "SOMPackage.h"
#include "SOMPackageTables.h"
#include "XPStringVariant.h"

namespace {

enum { kSetRectX = 207 };

// Fetches a message as a framework would. The markers "<false>" and "<null>" keep a refused call
// and a null text apart from a real message in a failed comparison.
std::string messageOf(int framework, const SOMErrorInfo_s& error)
{
    SOMVariant_s text{};
    if (!SOMGetErrorMessage(framework, &error, nullptr, nullptr, &text))
        return "<false>";
    const XPString value(text);
    // The variant handed out by SOMGetErrorMessage is released here, once the XPString has been
    // made from it.
    XPString::releaseStringVariant(&text);
    return value.isNull() ? "<null>" : std::string(value.c_str(), value.length());
}

TEST(VistaneException, MessagesByCode)
{
    struct {
        int32_t code;
        const char* text;
    } const cases[] = {
        {1, "Not implemented"},
        {2, "Security violation"},
        {0, "Unknown VistaneException code: 0"},
        {3, "Unknown VistaneException code: 3"},
        {-7, "Unknown VistaneException code: -7"},
    };
    for (const auto& c : cases) {
        // A typed error's code is kSOMErrorTypedException plus the exception id, here 4, and the
        // exception's own code travels in extra.
        const SOMErrorInfo_s error{static_cast<uint32_t>(kSOMErrorTypedException) + 4, c.code, nullptr};
        EXPECT_STREQ(c.text, VistaneException::getMessage(&error).c_str());
        // The direct call checks the texts themselves; this one also checks that install has put
        // the function into the exception's row.
        EXPECT_EQ(c.text, messageOf(0, error)) << "through the exception table";
    }
}

TEST(VistaneException, OnlyClassesWithTextsHaveMessageRows)
{
    // The DOM, SVG and view exceptions bring texts; the event exception has
    // none.
    EXPECT_NE(nullptr, s_SOMExceptionTable[1].messageFunction);
    EXPECT_EQ(nullptr, s_SOMExceptionTable[2].messageFunction);
    EXPECT_NE(nullptr, s_SOMExceptionTable[3].messageFunction);
    EXPECT_NE(nullptr, s_SOMExceptionTable[4].messageFunction);
    // A row whose class registered no text (no DOM and no SVG values here)
    // names the exception.
    const SOMErrorInfo_s dom{static_cast<uint32_t>(kSOMErrorTypedException) + 1, 8, nullptr};
    // The fallback is built from the table's exception name and the record's extra value, 8 here.
    EXPECT_EQ("DOMException[8]", messageOf(0, dom));
    const SOMErrorInfo_s svg{static_cast<uint32_t>(kSOMErrorTypedException) + 3, 1, nullptr};
    EXPECT_EQ("SVGException[1]", messageOf(0, svg));
}

// Stands in for an engine object of class 47 whose setter always throws. The object lives on the
// test's stack, so cleanup has nothing to free.
class GuardedRect : public SOMObjectImpl {
public:
    int getClass() const override { return 47; }
    void cleanup() override {}
    void setX(float) { throw VistaneException(VistaneException::SECURITY_VIOLATION_ERR); }
};

const SOMMethodBinding_s g_bindings[] = {SOMBind<&GuardedRect::setX>(kSetRectX)};

class ThrownVistaneException : public FrameworkTest {};

TEST_F(ThrownVistaneException, BecomesATypedErrorWithItsText)
{
    // Already done at load; the repeated call must change nothing.
    VistaneException::install();
    ASSERT_EQ(0u, SOMRegisterMethodBindings(g_bindings, 1));
    const int id = SOMRegisterFramework(&framework("view test"));
    GuardedRect rect;
    SOMVariant_s x{};
    x.type = kSOMTypeFloat;
    x.value.f = 1;
    SOMVariant_s result{};
    SOMErrorInfo_s error{};
    // The exception must not leave SOMInvoke: the call answers false, and the thrown code 2
    // arrives in the error record.
    EXPECT_FALSE(SOMInvoke(id, SOMGetObjectHandle(id, &rect), kSetRectX, 1, &x, &result, &error, nullptr));
    EXPECT_EQ(static_cast<uint32_t>(kSOMErrorTypedException) + 4, error.code);
    EXPECT_EQ(2, error.extra);
    // The record's text is the member's name, not the message, which has to be asked for
    // separately.
    EXPECT_STREQ("x", error.text);
    int exception = 0, code = 0;
    // Asks for the two ids alone, so the text variant is passed as null.
    EXPECT_TRUE(SOMGetErrorMessage(id, &error, &exception, &code, nullptr));
    EXPECT_EQ(4, exception);
    EXPECT_EQ(2, code);
    EXPECT_EQ("Security violation", messageOf(id, error));
}

} // namespace
