// The binding of the object model to SpiderMonkey: the language framework
// "JavaScript" through which scripts reach engine objects and the engine
// reaches script objects.
//
// An engine object that reaches a script is wrapped in one script object
// (the same one every time while it lives): its handle sits in reserved
// slot 0, and the handle's peer is a record of the binding that follows the
// wrapper through moving collections through a weak pointer. When the
// collector finalises a wrapper, the release of its handle is only queued;
// it runs after the collection, outside the collector. A script object
// handed to the engine as an interface (an event listener, a callback) is
// imported as an engine stub whose calls come back through dispatch; its
// record keeps the script object alive while the engine holds the stub.
//
// Each script context has a realm of its own, so documents do not see each
// other's changes to built-in or engine prototypes; all realms share one
// compartment, so wrappers pass between them unwrapped.
//
// Everything runs on the thread of the view objects.
#ifndef JS_BINDING_H
#define JS_BINDING_H

#include <jsapi.h>
#include <js/Object.h>

#include "SOMRecords.h"

// Script errors of a realm go to its context's callback: (user data, file
// name, line, message).
typedef int (*JSBindingErrorCallback)(void* user, const char* file, long line, const char* message);

// The binding's framework id, registering the framework when it is not
// registered (again); 0 when that fails.
int JSBindingFramework();
// The framework record ("core.scriptEngine" is found through its lookup).
SOMFramework_s* JSBindingFrameworkRecord();

// A new global in a realm of its own in the binding's compartment, with the
// standard classes and the package object ("derizedi"). With a scope
// handle (of framework `fromFramework`; 0: a plain engine object pointer)
// the global is that object's wrapper, so the object's members are global
// names and `var` lands on it; property "svgWindow" names it. Null on
// failure, with nothing pending.
JSObject* JSBindingNewGlobal(JSContext* cx, int fromFramework, SOMHandle_s scope,
                             JSBindingErrorCallback callback, void* user);
// Forgets the error callback of a global's realm (its context is gone)
// and releases the window the global wrapped.
void JSBindingDetachGlobal(JSObject* global);

// The wrapper of a handle of framework `fromFramework` (0: an engine
// object pointer) in the current realm; null for a null handle.
bool JSBindingWrapHandle(JSContext* cx, int fromFramework, SOMHandle_s handle,
                         JS::MutableHandleValue out);

// Conversions between variants and script values. A string variant made
// by valueToVariant is the caller's to release.
bool JSBindingVariantToValue(JSContext* cx, const SOMVariant_s& variant, JS::MutableHandleValue out);
// `imported` (may be null) tells whether a script object was imported as
// a new stub for this conversion.
bool JSBindingValueToVariant(JSContext* cx, JS::HandleValue value, int type, SOMVariant_s* out,
                             bool* imported = nullptr);

// Makes the failed call's error the pending script exception (catchable);
// nothing is thrown when the object model has no message for it.
void JSBindingThrowError(JSContext* cx, const SOMErrorInfo_s& error);

// Reports the pending exception (or, without one, the fixed text at line
// 0) to the error callback of the current realm and clears it.
void JSBindingReportFailure(JSContext* cx, const char* file);

// Releases the handles of wrappers the collector finalised. Runs at every
// entry from the engine and after explicit collections.
void JSBindingReleaseFinalised();

// A full collection, compacting when asked, followed by the releases.
void JSBindingCollectGarbage(JSContext* cx, bool compacting);

// The handle held by a wrapper (or by a global that wraps its window), 0
// for any other object or a wrapper whose engine object is gone.
SOMHandle_s JSBindingHandleOfObject(JSObject* object);

// The global of a script context of "core.scriptEngine", null before its
// first global name or evaluation (or after teardown).
struct JSScriptContext_s;
JSObject* JSScriptContextGlobal(JSScriptContext_s* context);

// Reserved slots of a script global.
enum { kJSGlobalHandleSlot = 0, kJSGlobalRealmSlot = 1 };

#endif // JS_BINDING_H
