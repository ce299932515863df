// Calls from scripts into engine objects against the same loops over a
// bare SpiderMonkey native on a C++ array, in one run: a million
// b.get(i & 1023) calls and a million b.length reads on a byte block,
// then the same on the plain native. Run by hand (js-binding-bench.sh).
#include <jsapi.h>
#include <jsfriendapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "JSBinding.h"
#include "JSRuntime.h"
#include "JSScriptContexts.h"
#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "ViewBindings.h"
#include "XPString.h"
#include "XPStringVariant.h"

namespace {

// Holds the same contents the script gives b: 1024 bytes of 1. One pair of expected sums therefore
// fits both objects: a million reads of 1 give 1000000, a million lengths of 1024 give 1024000000.
std::vector<uint8_t> g_bytes(1024, 1);

const JSClass s_plainClass = {"Plain", 0, nullptr, nullptr, nullptr, nullptr};

// A missing argument, or one that is not an int32, becomes index -1, and an index outside the
// block answers -1 instead of throwing. A wrong read therefore changes the loop's sum and trips
// its check.
bool plainGet(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const int32_t index = args.length() > 0 && args[0].isInt32() ? args[0].toInt32() : -1;
    args.rval().setInt32(index >= 0 && static_cast<size_t>(index) < g_bytes.size() ? g_bytes[index] : -1);
    return true;
}

bool plainLength(JSContext*, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setInt32(static_cast<int32_t>(g_bytes.size()));
    return true;
}

const JSScriptEngineInterface_s& api()
{
    return *static_cast<const JSScriptEngineInterface_s*>(JSScriptEngineInterface("core.scriptEngine", 1));
}

int onError(void*, const char*, long line, const char* message)
{
    std::fprintf(stderr, "script error line %ld: %s\n", line, message);
    return 1;
}

// Releases the source variant whether or not the script ran.
bool run(JSScriptContext_s* context, const std::string& text)
{
    SOMVariant_s source{};
    SOMMakeStringVariantUTF8(&source, text.c_str(), -1);
    SOMErrorInfo_s error{};
    const bool ran = api().evaluate(context, 0, "bench.js", 1, &source, &error);
    XPString::releaseStringVariant(&source);
    return ran;
}

} // namespace

int main()
{
    ViewInstallBindings();
    SOMPeerHolder::setPeerInvalidator(SOMInvalidatePeer, -1);
    JSScriptContextOptions_s options{};
    options.errorCallback = &onError;
    JSScriptContext_s* context = api().createContext("JavaScript", -1, &options);
    if (!context || !run(context, "var b = new derizedi.viewer.BinaryData(); b.length = 1024;"
                                  "for (var i = 0; i < 1024; ++i) b.set(i, 1);"))
        return 1;
    {
        JSContext* cx = JSRuntimeContext();
        JS::RootedObject global(cx, JSScriptContextGlobal(context));
        // New objects belong to the current realm, so the context's global is entered before plain
        // is made; the roots keep both objects valid if a collection runs.
        JSAutoRealm realm(cx, global);
        JS::RootedObject plain(cx, JS_NewObject(cx, &s_plainClass));
        // length is an accessor without a setter, so reading it calls plainLength, which a data
        // property would not do. Defining plain on the global lets the loop scripts name it as
        // they name b.
        if (!plain || !JS_DefineFunction(cx, plain, "get", &plainGet, 1, 0) ||
            !JS_DefineProperty(cx, plain, "length", &plainLength, nullptr, JSPROP_ENUMERATE) ||
            !JS_DefineProperty(cx, global, "plain", plain, 0))
            return 1;
    }
    // Each loop twice: as top-level code, and inside a function, which
    // SpiderMonkey compiles once it is warm, as pages' handlers are.
    struct Loop {
        const char* name;
        const char* pattern;
        long expected;
    };
    const Loop loops[] = {
        {"b.get(i & 1023), top level", "var s = 0; for (var i = 0; i < 1000000; ++i) s += %s.get(i & 1023);", 1000000},
        {"b.length, top level", "var s = 0; for (var i = 0; i < 1000000; ++i) s += %s.length;", 1024000000},
        {"b.get(i & 1023), in a function",
         "var s = (function (o) { var s = 0; for (var i = 0; i < 1000000; ++i) s += o.get(i & 1023); return s; })(%s);",
         1000000},
        {"b.length, in a function",
         "var s = (function (o) { var s = 0; for (var i = 0; i < 1000000; ++i) s += o.length; return s; })(%s);",
         1024000000},
    };
    auto time = [&](const Loop& loop, const char* object) {
        char text[512];
        // The pattern goes in as an argument, not as the format, so its own %s survives this call
        // and is still there to be replaced below. The appended check throws when the sum is off.
        std::snprintf(text, sizeof text, "%s if (s !== %ld) throw new Error('sum ' + s);",
                      loop.pattern, loop.expected);
        std::string script(text);
        // Only the first %s is replaced, so a pattern must name the object exactly once.
        const size_t at = script.find("%s");
        script.replace(at, 2, object);
        // The timed call is a whole evaluation of the script text, not the loop alone.
        return bench::bestSecondsOf(5, [&] {
            if (!run(context, script))
                std::fprintf(stderr, "loop failed: %s\n", loop.name);
        });
    };
    std::printf("%-34s %10s %10s %8s\n", "loop of 10^6", "binding", "native", "ratio");
    double worst = 0;
    for (const Loop& loop : loops) {
        const double binding = time(loop, "b");
        const double native = time(loop, "plain");
        // Above 1 the binding is the slower one: 30 ms against 10 ms gives 3.00x. The highest
        // ratio is what the limit applies to.
        worst = std::max(worst, binding / native);
        std::printf("%-34s %8.1fms %8.1fms %7.2fx\n", loop.name, binding * 1e3, native * 1e3, binding / native);
    }
    // The verdict is text only; the exit status is 0 for OVER as well.
    std::printf("worst ratio %.2fx (limit 5x): %s\n", worst, worst <= 5.0 ? "within" : "OVER");
    api().destroyContext(context);
    return 0;
}
