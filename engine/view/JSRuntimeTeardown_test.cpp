// The life of SpiderMonkey in a process: not started for contexts that
// never run a script, started once when one does, shut down once at
// teardown with contexts, wrappers and imported listeners still alive, and
// never again after that. The program then exits cleanly (the run checks
// the exit status and, under the sanitizer, leaks).
#include "JSRuntime.h"

#include <gtest/gtest.h>

#include "HostInterfaces.h"
#include "JSTestSupport.h"

namespace {

using jstest::Context;

enum { kBinaryData = 128, kEventListener = 20 };

TEST(JSRuntime, ContextsWithoutScriptsDoNotStartTheEngine)
{
    jstest::installBindings();
    {
        Context context;
        EXPECT_NE(nullptr, context.get());
    }
    EXPECT_EQ(0, JSRuntimeStartCount());
    EXPECT_FALSE(JSRuntimeIsRunning());
}

TEST(JSRuntime, TeardownWithLiveContextsEndsTheEngineForGood)
{
    jstest::installBindings();
    auto* alive = new Context;
    ASSERT_TRUE(alive->run("var listener = function () {}; var b = new derizedi.viewer.BinaryData();"));
    EXPECT_EQ(1, JSRuntimeStartCount());
    SOMObject* block = jstest::makeObject(kBinaryData);
    ASSERT_TRUE(alive->name("block", block));

    JSRuntimeTeardown();
    EXPECT_FALSE(JSRuntimeIsRunning());
    EXPECT_EQ(nullptr, JSRuntimeContext());
    EXPECT_EQ(nullptr, jstest::api().createContext("JavaScript", -1, nullptr));
    // The engine object the script named lives on, unnamed.
    EXPECT_FALSE(SOMIsRetired(block));
    SOMRelease(block);
    // A context from before is a record pointing to nothing: it fails and
    // is freed.
    EXPECT_FALSE(alive->run("1"));
    EXPECT_FALSE(alive->name("again", nullptr));
    delete alive;
    JSRuntimeTeardown();
    EXPECT_EQ(1, JSRuntimeStartCount());
}

} // namespace
