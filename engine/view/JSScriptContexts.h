// The procedure interface "core.scriptEngine" version 1: script contexts
// over the process's JavaScript engine. A context is only a record until
// its first global name or evaluation; then it gets a realm of its own
// (see JSBinding.h). Whichever comes first decides the scope: a window
// given with a null name first becomes the global itself.
//
// This header stays free of SpiderMonkey's: its users are plain engine
// code.
#ifndef JS_SCRIPT_CONTEXTS_H
#define JS_SCRIPT_CONTEXTS_H

#include "SOMRecords.h"

// Receives a script error: (user data, file name, line, message). The
// answer is ignored.
typedef int (*JSScriptErrorProc)(void* user, const char* file, long line, const char* message);

// What createContext is given: eleven reserved words (zero), the error
// callback and its user data.
struct JSScriptContextOptions_s {
    void* reserved[11];
    JSScriptErrorProc errorCallback;
    void* user;
};

struct JSScriptContext_s;

struct JSScriptEngineInterface_s {
    // Null unless the language is exactly "JavaScript" or "ECMAScript" and
    // the engine can run (never after its teardown). The version is not
    // looked at.
    JSScriptContext_s* (*createContext)(const char* language, int version,
                                        const JSScriptContextOptions_s* options);
    // Frees the context and lets go of its realm; null does nothing.
    void (*destroyContext)(JSScriptContext_s* context);
    // Defines global `name` as the wrapper of a handle of `fromFramework`
    // (0: an engine object pointer). A null name on a context not yet
    // entered makes the object the global; on an entered one it is false.
    bool (*setGlobal)(JSScriptContext_s* context, const char* name, int fromFramework,
                      SOMHandle_s handle);
    // Evaluates a string variant; the value is dropped. A failure reports
    // to the error callback and answers {1, 0, "SOMEvalScript"}; a null
    // context {15, 0, "SOMEvalScript"}; no text false, the record untouched.
    bool (*evaluate)(JSScriptContext_s* context, int flag, const char* fileName, long line,
                     const SOMVariant_s* text, SOMErrorInfo_s* error);
};

// The interface for exactly ("core.scriptEngine", 1), else null.
const void* JSScriptEngineInterface(const char* name, int version);

#endif // JS_SCRIPT_CONTEXTS_H
