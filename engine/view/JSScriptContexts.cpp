/*
 * Turns calls through a four-function table into scripts run by SpiderMonkey, with a separate
 * realm for each context that gets used. createContext hands out a bare record; the first
 * setGlobal, or the first evaluate with text, goes through enter, which makes a global, roots it
 * and links it into a shared list. Later calls fetch that global and enter its realm. The
 * runtime's teardown hook empties the list, after which surviving records can still be destroyed
 * but run nothing.
 */
#include "JSScriptContexts.h"

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>

#include <cstring>
#include <new>

#include "JSBinding.h"
#include "JSRuntime.h"
#include "JSWindowTimers.h"
#include "XPMemory.h"
#include "XPString.h"

namespace {

const char kEvalName[] = "SOMEvalScript";

struct GlobalEntry;

struct JSScriptContextRecord : XPAllocated {
    GlobalEntry* entry = nullptr;
    JSScriptErrorProc callback = nullptr;
    void* user = nullptr;
};

// The realm of an entered context: its global, rooted while the context
// lives. Linked so that the teardown finds every one.
struct GlobalEntry : XPAllocated {
    JS::PersistentRootedObject* global = nullptr;
    JSScriptContextRecord* owner = nullptr;
    GlobalEntry* previous = nullptr;
    GlobalEntry* next = nullptr;
};

GlobalEntry* s_entries = nullptr;
bool s_teardownHooked = false;

// Detaches the global while its root still holds it, then deletes the root. Clearing the owner's
// pointer keeps destroyContext from dropping the same entry again after a teardown.
void dropEntry(GlobalEntry* entry)
{
    JSBindingDetachGlobal(entry->global->get());
    delete entry->global;
    if (entry->previous)
        entry->previous->next = entry->next;
    else
        s_entries = entry->next;
    if (entry->next)
        entry->next->previous = entry->previous;
    if (entry->owner)
        entry->owner->entry = nullptr;
    delete entry;
}

// Contexts still alive at teardown keep their records, pointing to nothing.
void teardown(JSContext*)
{
    while (s_entries)
        dropEntry(s_entries);
}

JSScriptContextRecord* recordOf(JSScriptContext_s* context)
{
    return reinterpret_cast<JSScriptContextRecord*>(context);
}

// Call it only while context->entry is null, or the old entry would lose its record. The pointer
// is set last, so after a false return a later call may try again.
bool enter(JSScriptContextRecord* context, int fromFramework, SOMHandle_s scope)
{
    JSContext* cx = JSRuntimeContext();
    if (!cx)
        return false;
    JS::RootedObject global(cx, JSBindingNewGlobal(cx, fromFramework, scope, context->callback, context->user));
    if (!global)
        return false;
    if (scope) {
        JSAutoRealm realm(cx, global);
        // Without them the window's own members still take code text.
        if (!JSWindowTimersDefine(cx, global))
            JS_ClearPendingException(cx);
    }
    auto* entry = new (std::nothrow) GlobalEntry;
    if (!entry)
        return false;
    // The local root ends with this function; this one holds the global until dropEntry, which
    // must come before the engine's context is destroyed.
    entry->global = new JS::PersistentRootedObject(cx, global);
    entry->owner = context;
    entry->next = s_entries;
    if (s_entries)
        s_entries->previous = entry;
    s_entries = entry;
    context->entry = entry;
    if (!s_teardownHooked) {
        // After the binding's own hook, so it runs before it.
        JSRuntimeAddTeardownHook(&teardown);
        s_teardownHooked = true;
    }
    return true;
}

JSScriptContext_s* createContext(const char* language, int, const JSScriptContextOptions_s* options)
{
    if (!language || (std::strcmp(language, "JavaScript") != 0 && std::strcmp(language, "ECMAScript") != 0))
        return nullptr;
    // Asks only whether the engine could run, since JSRuntimeContext would start it.
    if (!JSRuntimeIsAvailable() || !JSBindingFramework())
        return nullptr;
    auto* context = new (std::nothrow) JSScriptContextRecord;
    if (!context)
        return nullptr;
    if (options) {
        context->callback = options->errorCallback;
        context->user = options->user;
    }
    return reinterpret_cast<JSScriptContext_s*>(context);
}

void destroyContext(JSScriptContext_s* handle)
{
    JSScriptContextRecord* context = recordOf(handle);
    if (!context)
        return;
    if (context->entry)
        dropEntry(context->entry);
    delete context;
}

bool setGlobal(JSScriptContext_s* handle, const char* name, int fromFramework, SOMHandle_s object)
{
    JSScriptContextRecord* context = recordOf(handle);
    if (!context)
        return false;
    // On a fresh context a null name makes the object the scope, while a real name enters with a
    // plain global and goes on to define the property. So a first call naming "window" leaves that
    // object a mere property, and a later null name fails.
    if (!context->entry) {
        if (!name)
            return enter(context, fromFramework, object);
        if (!enter(context, 0, nullptr))
            return false;
    } else if (!name) {
        return false;
    }
    JSContext* cx = JSRuntimeContext();
    if (!cx)
        return false;
    JSBindingReleaseFinalised();
    JS::RootedObject global(cx, context->entry->global->get());
    JSAutoRealm realm(cx, global);
    JS::RootedValue value(cx);
    const bool defined = JSBindingWrapHandle(cx, fromFramework, object, &value) &&
                         JS_DefineProperty(cx, global, name, value, JSPROP_ENUMERATE);
    JS_ClearPendingException(cx);
    return defined;
}

// Counts 16-bit units, not characters: a surrogate pair is two. Text after an embedded zero is not
// run.
size_t unitCount(const char16_t* text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

bool evaluate(JSScriptContext_s* handle, int, const char* fileName, long line, const SOMVariant_s* text,
              SOMErrorInfo_s* error)
{
    JSScriptContextRecord* context = recordOf(handle);
    if (!context) {
        if (error)
            *error = SOMErrorInfo_s{15, 0, kEvalName};
        return false;
    }
    if (!text || text->type != kSOMTypeString || !text->value.str)
        return false;
    JSContext* cx = JSRuntimeContext();
    if (!cx || (!context->entry && !enter(context, 0, nullptr))) {
        if (error)
            *error = SOMErrorInfo_s{1, 0, kEvalName};
        return false;
    }
    SOMVariant_s converted{};
    const char16_t* units = nullptr;
    if (text->encoding == kSOMStringUTF16) {
        units = static_cast<const char16_t*>(text->value.str);
    } else {
        XPString::copyStringVariant(text, &converted, kSOMStringUTF16);
        units = static_cast<const char16_t*>(converted.value.str);
    }
    bool evaluated = false;
    if (units) {
        JSBindingReleaseFinalised();
        JS::RootedObject global(cx, context->entry->global->get());
        JSAutoRealm realm(cx, global);
        // Armed before compiling, so the budget covers parsing too. An evaluate nested in a
        // running script only raises the depth and shares the outer budget.
        JSScriptEntry entry;
        JS::CompileOptions options(cx);
        options.setFileAndLine(fileName ? fileName : "", line > 0 ? static_cast<unsigned>(line) : 1u);
        JS::SourceText<char16_t> source;
        JS::RootedValue value(cx);
        evaluated = source.init(cx, units, unitCount(units), JS::SourceOwnership::Borrowed) &&
                    JS::Evaluate(cx, options, source, &value);
        if (!evaluated)
            JSBindingReportFailure(cx, fileName);
    }
    // Released only now because the source borrows the units instead of copying them.
    XPString::releaseStringVariant(&converted);
    JSBindingReleaseFinalised();
    if (!evaluated && error)
        *error = SOMErrorInfo_s{1, 0, kEvalName};
    return evaluated;
}

// Filled by position, so the order must follow the struct's members.
const JSScriptEngineInterface_s s_interface = {&createContext, &destroyContext, &setGlobal, &evaluate};

} // namespace

const void* JSScriptEngineInterface(const char* name, int version)
{
    if (!name || std::strcmp(name, "core.scriptEngine") != 0 || version != 1)
        return nullptr;
    return &s_interface;
}

// Null before entry and after teardown. The caller must root the result before anything that can
// collect garbage.
JSObject* JSScriptContextGlobal(JSScriptContext_s* context)
{
    JSScriptContextRecord* record = recordOf(context);
    return record && record->entry ? record->entry->global->get() : nullptr;
}
