// A test fixture that reaches engine objects by method id, as scripts and
// the plug-in do: one registered framework, handles of objects, and calls
// with their answers. Header only: no part of the library.
#ifndef SOM_INVOKE_TEST_SUPPORT_H
#define SOM_INVOKE_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "XPString.h"
#include "XPStringVariant.h"

class SOMInvokeTest : public ::testing::Test {
protected:
    // Installs the package's invalidator, as the entry point does, and
    // registers the framework the calls come from.
    void SetUp() override
    {
        SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
        framework.size = sizeof framework;
        framework.name = "test";
        framework.stringEncoding = kSOMStringUTF8;
        id = SOMRegisterFramework(&framework);
    }
    void TearDown() override
    {
        XPString::releaseStringVariant(&result);
        SOMUnregisterAllFrameworks();
    }

    SOMHandle_s handle(SOMObject* object) { return SOMGetObjectHandle(id, object); }
    static SOMVariant_s string(const char* value)
    {
        SOMVariant_s variant{};
        SOMMakeStringVariantUTF8(&variant, value, -1);
        return variant;
    }
    bool call(SOMHandle_s target, int method, std::vector<SOMVariant_s> args = {})
    {
        XPString::releaseStringVariant(&result);
        result = SOMVariant_s{};
        error = SOMErrorInfo_s{};
        const bool ok = SOMInvoke(id, target, method, static_cast<int>(args.size()), args.data(),
                                  &result, &error, nullptr);
        for (SOMVariant_s& arg : args)
            XPString::releaseStringVariant(&arg);
        return ok;
    }
    // The text answer of a call that must succeed ("<null>" for none).
    std::string text(SOMHandle_s target, int method, std::vector<SOMVariant_s> args = {})
    {
        EXPECT_TRUE(call(target, method, std::move(args))) << method << " code " << error.code;
        const XPString answer(result);
        return answer.isNull() ? "<null>" : std::string(answer.c_str(), answer.length());
    }
    static SOMVariant_s real(float value)
    {
        SOMVariant_s variant{};
        variant.type = kSOMTypeFloat;
        variant.value.f = value;
        return variant;
    }
    // The float answer of a call that must succeed.
    float real(SOMHandle_s target, int method)
    {
        EXPECT_TRUE(call(target, method)) << method << " code " << error.code;
        EXPECT_EQ(kSOMTypeFloat, result.type);
        return result.value.f;
    }
    // The object answer of a call that must succeed.
    SOMHandle_s object(SOMHandle_s target, int method, std::vector<SOMVariant_s> args = {})
    {
        EXPECT_TRUE(call(target, method, std::move(args))) << method << " code " << error.code;
        return result.value.handle;
    }

    SOMFramework_s framework{};
    int id = 0;
    SOMVariant_s result{};
    SOMErrorInfo_s error{};
};

#endif // SOM_INVOKE_TEST_SUPPORT_H
