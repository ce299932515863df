// The "core.scriptEngine" interface and the engine's own script engine:
// languages, the choice of scope, errors and their lines, the time budget
// of a script, and one start of SpiderMonkey for any number of contexts.
#include "JSScriptContexts.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "BinaryDataImpl.h"
#include "InternalJavaScriptEngine.h"
#include "JSTestSupport.h"

namespace {

using jstest::Context;

enum { kBinaryData = 128, kScriptEngine = 135 };

class JSScriptContexts : public ::testing::Test {
protected:
    void SetUp() override { jstest::installBindings(); }
};

TEST_F(JSScriptContexts, OnlyTheTwoLanguageNamesMakeContexts)
{
    EXPECT_EQ(nullptr, JSScriptEngineInterface("core.scriptEngine", 2));
    EXPECT_EQ(nullptr, JSScriptEngineInterface("core.ScriptEngine", 1));
    // The framework's interface lookup answers the same table.
    SOMFramework_s* framework = JSBindingFrameworkRecord();
    EXPECT_EQ(&jstest::api(), framework->find(framework, "core.scriptEngine", 1));
    for (const char* language : {"javascript", "JScript", "", "JavaScript1.5"})
        EXPECT_EQ(nullptr, jstest::api().createContext(language, -1, nullptr)) << language;
    for (const char* language : {"JavaScript", "ECMAScript"}) {
        JSScriptContext_s* context = jstest::api().createContext(language, -1, nullptr);
        EXPECT_NE(nullptr, context) << language;
        jstest::api().destroyContext(context);
    }
    jstest::api().destroyContext(nullptr);
}

TEST_F(JSScriptContexts, AWindowGivenFirstIsTheGlobal)
{
    // A byte block stands in for the window: any engine object can be it.
    Context helper;  // registers the framework the block is made in
    SOMObject* window = jstest::makeObject(kBinaryData);
    {
        Context context;
        ASSERT_TRUE(jstest::api().setGlobal(context.get(), nullptr, 0, reinterpret_cast<SOMHandle_s>(window)));
        EXPECT_FALSE(jstest::api().setGlobal(context.get(), nullptr, 0, reinterpret_cast<SOMHandle_s>(window)));
        ASSERT_TRUE(context.name("window", window));
        EXPECT_TRUE(context.check(R"(
            var x = 1;
            check(window === this && svgWindow === this, 'the global is the window');
            check(window.x === 1, 'var lands on the window');
            length = 6;
            check(window.length === 6 && getLength() === 6, 'members are global names');
            check(typeof Object === 'function' && typeof derizedi.viewer.BinaryData === 'function', 'standard names');
        )"));
    }
    // A reloaded document's context gets the same window as its global,
    // before any collection.
    Context reloaded;
    ASSERT_TRUE(jstest::api().setGlobal(reloaded.get(), nullptr, 0, reinterpret_cast<SOMHandle_s>(window)));
    EXPECT_TRUE(reloaded.check("var z = 1; check(svgWindow === this && length === 6, 'second');"));
    SOMRelease(window);
}

TEST_F(JSScriptContexts, EvaluatingFirstGivesAPlainGlobal)
{
    Context context;
    EXPECT_TRUE(context.run("var y = 2;"));
    SOMObject* window = jstest::makeObject(kBinaryData);
    // Too late to become the scope: only a name.
    EXPECT_FALSE(jstest::api().setGlobal(context.get(), nullptr, 0, reinterpret_cast<SOMHandle_s>(window)));
    ASSERT_TRUE(context.name("window", window));
    EXPECT_TRUE(context.check(
        "check(typeof svgWindow === 'undefined' && window !== this && window.y === undefined && y === 2, 'plain');"));
    SOMRelease(window);
}

TEST_F(JSScriptContexts, ErrorsReportTheirLine)
{
    Context context;
    EXPECT_FALSE(context.run("var a = 1;\nvar b = 2;\nthrow new Error('third line');"));
    EXPECT_EQ(1u, context.lastError.code);
    EXPECT_EQ(0, context.lastError.extra);
    EXPECT_STREQ("SOMEvalScript", context.lastError.text);
    ASSERT_EQ(1u, context.errors.size());
    EXPECT_EQ(3, context.errors[0].line);
    EXPECT_EQ("Error: third line", context.errors[0].message);

    EXPECT_FALSE(context.run("\nsyntax error here"));
    ASSERT_EQ(2u, context.errors.size());
    EXPECT_EQ(2, context.errors[1].line);

    // No context, and no text.
    SOMErrorInfo_s error{};
    SOMVariant_s text{};
    SOMMakeStringVariantUTF8(&text, "1", -1);
    EXPECT_FALSE(jstest::api().evaluate(nullptr, 0, "", 1, &text, &error));
    EXPECT_EQ(15u, error.code);
    EXPECT_STREQ("SOMEvalScript", error.text);
    XPString::releaseStringVariant(&text);
    error = SOMErrorInfo_s{};
    SOMVariant_s none{};
    none.type = kSOMTypeString;
    EXPECT_FALSE(jstest::api().evaluate(context.get(), 0, "", 1, &none, &error));
    EXPECT_EQ(0u, error.code);
}

TEST_F(JSScriptContexts, TheEngineObjectRunsScriptsAndThrowsItsFailures)
{
    // Reports to a view are the view's tests; unbound, errors are dropped
    // but the failure still reaches the caller.
    Context helper;  // registers the framework the objects are made in
    auto* engine = dynamic_cast<InternalJavaScriptEngine*>(jstest::makeObject(kScriptEngine));
    ASSERT_NE(nullptr, engine);
    SOMObject* window = jstest::makeObject(kBinaryData);
    engine->setWindowObject(window);
    engine->evalScript(1, false, XPString("length = 3;"));
    EXPECT_EQ(3u, dynamic_cast<BinaryDataImpl*>(window)->getLength());
    try {
        engine->evalScript(10, false, XPString("\nnoSuchFunction();"));
        ADD_FAILURE() << "the error is thrown";
    } catch (const SOMErrorInfo_s& error) {
        EXPECT_EQ(1u, error.code);
        EXPECT_STREQ("SOMEvalScript", error.text);
    }
    EXPECT_FALSE(engine->wasStoppedByTimeLimit());
    SOMRelease(engine);
    SOMRelease(window);
}

TEST_F(JSScriptContexts, ARunawayScriptEndsWithinItsBudget)
{
    // The budget is read at every outermost entry.
    setenv("KELVO_SVG_OPTIONS", "script-timeout=200", 1);
    EXPECT_EQ(200u, JSRuntimeScriptTimeout());
    Context context;
    for (const char* script : {"while (true) {}", "try { for (;;); } catch (e) {}",
                               "var b = new derizedi.viewer.BinaryData(); b.length = 1; for (;;) b.get(0);"}) {
        context.errors.clear();
        EXPECT_FALSE(context.run(script)) << script;
        ASSERT_EQ(1u, context.errors.size()) << script;
        EXPECT_EQ(0, context.errors[0].line);
        EXPECT_EQ(kJSTimeLimitText, context.errors[0].message);
        EXPECT_TRUE(context.check("check(1 + 1 === 2, 'runs again');"));
    }
    unsetenv("KELVO_SVG_OPTIONS");
    EXPECT_EQ(10000u, JSRuntimeScriptTimeout());
}

TEST_F(JSScriptContexts, SpiderMonkeyStartsOnceForManyContexts)
{
    for (int i = 0; i < 20; ++i) {
        Context context;
        EXPECT_TRUE(context.run("var n = " + std::to_string(i) + ";"));
    }
    EXPECT_EQ(1, JSRuntimeStartCount());
}

} // namespace
