// Script contexts for the binding's tests: a context of "core.scriptEngine"
// whose errors are kept, scripts that check themselves (check(condition,
// text) throws), and engine objects handed to scripts by pointer.
#ifndef JS_TEST_SUPPORT_H
#define JS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JSBinding.h"
#include "JSRuntime.h"
#include "JSScriptContexts.h"
#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "ViewBindings.h"
#include "XPString.h"
#include "XPStringVariant.h"

namespace jstest {

struct ReportedError {
    long line;
    std::string message;
};

inline const JSScriptEngineInterface_s& api()
{
    return *static_cast<const JSScriptEngineInterface_s*>(JSScriptEngineInterface("core.scriptEngine", 1));
}

// One script context; its errors are collected in order.
class Context {
public:
    Context()
    {
        JSScriptContextOptions_s options{};
        options.errorCallback = &Context::onError;
        options.user = this;
        m_context = api().createContext("JavaScript", -1, &options);
    }
    ~Context() { api().destroyContext(m_context); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    JSScriptContext_s* get() const { return m_context; }

    // Evaluates the text from line 1; the error record of a failure is kept.
    bool run(const std::string& text)
    {
        SOMVariant_s source{};
        SOMMakeStringVariantUTF8(&source, text.c_str(), -1);
        lastError = SOMErrorInfo_s{};
        const bool ran = api().evaluate(m_context, 0, "test.js", 1, &source, &lastError);
        XPString::releaseStringVariant(&source);
        return ran;
    }

    // Runs the checks' helper and then the text; a failing check names
    // itself in the test's output.
    ::testing::AssertionResult check(const std::string& text)
    {
        if (!m_hasHelper) {
            m_hasHelper = run("function check(c, m) { if (!c) throw new Error('check failed: ' + m); }");
        }
        const size_t before = errors.size();
        if (run(text))
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        for (size_t i = before; i < errors.size(); ++i)
            failure << "line " << errors[i].line << ": " << errors[i].message << "\n";
        return failure << text;
    }

    // Names an engine object in the script's global.
    bool name(const char* global, SOMObject* object)
    {
        return api().setGlobal(m_context, global, 0, reinterpret_cast<SOMHandle_s>(object));
    }

    std::vector<ReportedError> errors;
    SOMErrorInfo_s lastError{};

private:
    static int onError(void* user, const char*, long line, const char* message)
    {
        static_cast<Context*>(user)->errors.push_back(ReportedError{line, message ? message : ""});
        return 1;
    }

    JSScriptContext_s* m_context = nullptr;
    bool m_hasHelper = false;
};

// The package's object behind a new handle of a creatable class, held by
// the test through one reference.
inline SOMObject* makeObject(int classId)
{
    SOMFramework_s* framework = JSBindingFrameworkRecord();
    SOMHandle_s handle = SOMCreateInstance(classId, framework->id, nullptr, nullptr);
    auto* object = reinterpret_cast<SOMObject*>(SOMConvertHandle(framework->id, handle, 0));
    SOMAddRef(object);
    SOMReleaseHandle(framework->id, handle);
    return object;
}

inline void installBindings()
{
    ASSERT_EQ(0u, ViewInstallBindings());
    SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
}

} // namespace jstest

#endif // JS_TEST_SUPPORT_H
