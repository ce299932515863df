// The process's one JavaScript engine instance: SpiderMonkey is started
// the first time a script context needs it (documents without scripts
// never start it) and shut down once, at engine teardown or process exit,
// after every root and the context are gone. From then on no context is
// made again: SpiderMonkey cannot be started a second time in a process.
//
// Everything here runs on the thread that runs the view objects, except
// the watchdog, which only asks the engine to interrupt a script that ran
// past its time budget, or that runs long enough to be asked whether it
// should stop.
#ifndef JS_RUNTIME_H
#define JS_RUNTIME_H

#include <cstdint>

#include "SOMRecords.h"

struct JSContext;

// The context, started when needed; null when it cannot be started or the
// engine was shut down.
JSContext* JSRuntimeContext();
// Whether the engine runs now (started and not shut down); starts nothing.
bool JSRuntimeIsRunning();
// Whether the engine runs or may still be started: false once it failed
// to start or was shut down.
bool JSRuntimeIsAvailable();
// How often SpiderMonkey was started in this process (0 or 1).
int JSRuntimeStartCount();

// The teardown: the script binding lets go of every engine object and
// every root, then the context goes and SpiderMonkey shuts down. Runs at
// library unload and at exit; a second call does nothing.
void JSRuntimeTeardown();

// Things that must go before the context does: each registered hook runs
// once at teardown, last registered first, with the context (which no one
// else gets any more by then). The binding releases its roots here.
void JSRuntimeAddTeardownHook(void (*hook)(JSContext* cx));

// The time budget of one outermost entry into script, in milliseconds:
// the engine option "script-timeout", 10000 when it is not set or not a
// positive number.
uint32_t JSRuntimeScriptTimeout();

// Marks an entry into script. The outermost one on the stack starts the
// time budget; when it runs out the script in progress is ended without a
// chance to catch it, and every entry up to the outermost fails.
class JSScriptEntry {
public:
    JSScriptEntry();
    ~JSScriptEntry();
    JSScriptEntry(const JSScriptEntry&) = delete;
    JSScriptEntry& operator=(const JSScriptEntry&) = delete;
};

// Whether the outermost entry in progress (or the last one) was ended by
// its time budget.
bool JSRuntimeTimedOut();

// What a script that runs long asks about every kJSStopPollMs, on its own
// thread: true ends it as its time budget would, so that the host's event
// loop gets to a request to close a window. Null asks nothing.
const uint32_t kJSStopPollMs = 200;
void JSRuntimeSetStopCheck(bool (*check)());
// Whether the outermost entry in progress (or the last one) was ended
// because the stop check asked for it.
bool JSRuntimeStoppedByRequest();

// The text a script ended by its time budget reports.
extern const char kJSTimeLimitText[];

#endif // JS_RUNTIME_H
