#include "JSRuntime.h"

#include <jsapi.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "XPOptions.h"

const char kJSTimeLimitText[] = "Script stopped: it ran longer than its time limit";

namespace {

// SpiderMonkey's heap limit for the context: far above what documents use,
// and what keeps a runaway allocation from taking the machine.
const uint32_t kMaxHeapBytes = 256u * 1024u * 1024u;
const uint32_t kDefaultTimeoutMs = 10000;

enum class State { kNotStarted, kRunning, kFailed, kShutDown };

State s_state = State::kNotStarted;
int s_startCount = 0;
JSContext* s_context = nullptr;
std::vector<void (*)(JSContext*)>* s_teardownHooks = nullptr;

// The watchdog: one thread, started with the context, that sleeps until
// the budget of the outermost entry in progress runs out and then only
// asks the engine to interrupt; the interrupt callback, on the script's
// own thread, ends the script.
struct Watchdog {
    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool stopping = false;
    bool armed = false;
    std::chrono::steady_clock::time_point deadline;
    // Set by the watchdog when the armed budget ran out; read and cleared
    // on the script thread.
    std::atomic<bool> expired{false};
    // Set by the watchdog each time the stop check is due; read and
    // cleared on the script thread.
    std::atomic<bool> pollDue{false};
};

Watchdog* s_watchdog = nullptr;
int s_entryDepth = 0;
bool s_timedOut = false;
bool s_stoppedByRequest = false;
bool (*s_stopCheck)() = nullptr;

void watchdogMain(Watchdog* watchdog, JSContext* context)
{
    std::unique_lock<std::mutex> lock(watchdog->mutex);
    while (!watchdog->stopping) {
        if (!watchdog->armed) {
            watchdog->wake.wait(lock);
            continue;
        }
        // Woken at the next poll or at the deadline, whichever comes first.
        const auto poll = std::chrono::steady_clock::now() + std::chrono::milliseconds(kJSStopPollMs);
        const auto until = std::min(poll, watchdog->deadline);
        if (watchdog->wake.wait_until(lock, until) != std::cv_status::timeout || !watchdog->armed)
            continue;
        if (std::chrono::steady_clock::now() >= watchdog->deadline) {
            watchdog->armed = false;
            watchdog->expired = true;
        } else {
            watchdog->pollDue = true;
        }
        // The one call SpiderMonkey allows from another thread.
        JS_RequestInterruptCallback(context);
    }
}

bool onInterrupt(JSContext*)
{
    // Interrupts also come for the engine's own reasons (garbage
    // collection); only an expired budget or a stop the check asks for
    // ends the script, and returning false ends it without an exception a
    // script could catch.
    if (!s_watchdog)
        return true;
    if (s_watchdog->expired.load()) {
        s_timedOut = true;
        return false;
    }
    if (s_watchdog->pollDue.exchange(false) && s_stopCheck && s_stopCheck()) {
        s_stoppedByRequest = true;
        return false;
    }
    return true;
}

void armWatchdog()
{
    s_timedOut = false;
    s_stoppedByRequest = false;
    if (!s_watchdog)
        return;
    s_watchdog->expired = false;
    s_watchdog->pollDue = false;
    std::lock_guard<std::mutex> lock(s_watchdog->mutex);
    s_watchdog->armed = true;
    s_watchdog->deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(JSRuntimeScriptTimeout());
    s_watchdog->wake.notify_one();
}

void disarmWatchdog()
{
    if (!s_watchdog)
        return;
    std::lock_guard<std::mutex> lock(s_watchdog->mutex);
    s_watchdog->armed = false;
    s_watchdog->wake.notify_one();
}

void stopWatchdog()
{
    if (!s_watchdog)
        return;
    {
        std::lock_guard<std::mutex> lock(s_watchdog->mutex);
        s_watchdog->stopping = true;
        s_watchdog->wake.notify_one();
    }
    if (s_watchdog->thread.joinable())
        s_watchdog->thread.join();
    delete s_watchdog;
    s_watchdog = nullptr;
}

void startWatchdog(JSContext* context)
{
    s_watchdog = new (std::nothrow) Watchdog;
    if (!s_watchdog)
        return;
    try {
        s_watchdog->thread = std::thread(watchdogMain, s_watchdog, context);
    } catch (...) {
        // Without a watchdog scripts run without a budget rather than not
        // at all.
        delete s_watchdog;
        s_watchdog = nullptr;
    }
}

void teardownAtExit()
{
    JSRuntimeTeardown();
}

bool start()
{
    if (!JS_Init())
        return false;
    ++s_startCount;
    // Registered after SpiderMonkey's own static objects exist, so at exit
    // it runs before they are destroyed.
    std::atexit(&teardownAtExit);
    JSContext* context = JS_NewContext(kMaxHeapBytes);
    if (!context) {
        JS_ShutDown();
        return false;
    }
    if (!JS::InitSelfHostedCode(context) || !JS_AddInterruptCallback(context, &onInterrupt)) {
        JS_DestroyContext(context);
        JS_ShutDown();
        return false;
    }
    s_context = context;
    startWatchdog(context);
    return true;
}

} // namespace

JSContext* JSRuntimeContext()
{
    if (s_state == State::kNotStarted)
        s_state = start() ? State::kRunning : State::kFailed;
    return s_state == State::kRunning ? s_context : nullptr;
}

bool JSRuntimeIsRunning()
{
    return s_state == State::kRunning;
}

bool JSRuntimeIsAvailable()
{
    return s_state == State::kNotStarted || s_state == State::kRunning;
}

int JSRuntimeStartCount()
{
    return s_startCount;
}

void JSRuntimeAddTeardownHook(void (*hook)(JSContext* cx))
{
    if (!s_teardownHooks)
        s_teardownHooks = new std::vector<void (*)(JSContext*)>;
    s_teardownHooks->push_back(hook);
}

void JSRuntimeTeardown()
{
    if (s_state != State::kRunning) {
        // A failed start leaves nothing to take down, but no start may
        // follow a teardown either.
        if (s_state == State::kNotStarted)
            s_state = State::kShutDown;
        return;
    }
    // Hooks still use the context, but nothing may make new roots or
    // contexts from here on.
    s_state = State::kShutDown;
    if (s_teardownHooks) {
        while (!s_teardownHooks->empty()) {
            void (*hook)(JSContext*) = s_teardownHooks->back();
            s_teardownHooks->pop_back();
            hook(s_context);
        }
        delete s_teardownHooks;
        s_teardownHooks = nullptr;
    }
    stopWatchdog();
    JS_DestroyContext(s_context);
    s_context = nullptr;
    JS_ShutDown();
}

uint32_t JSRuntimeScriptTimeout()
{
    return static_cast<uint32_t>(getWholeNumberOptionValue("script-timeout", kDefaultTimeoutMs, 1, 24L * 3600 * 1000));
}

JSScriptEntry::JSScriptEntry()
{
    if (s_entryDepth++ == 0)
        armWatchdog();
}

JSScriptEntry::~JSScriptEntry()
{
    if (--s_entryDepth == 0)
        disarmWatchdog();
}

bool JSRuntimeTimedOut()
{
    return s_timedOut;
}

void JSRuntimeSetStopCheck(bool (*check)())
{
    s_stopCheck = check;
}

bool JSRuntimeStoppedByRequest()
{
    return s_stoppedByRequest;
}
