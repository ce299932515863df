// What the binding's files share among themselves: the per-realm record of
// prototypes and constructors, the class tables, and the records behind
// wrappers and imports.
#ifndef JS_BINDING_INTERNAL_H
#define JS_BINDING_INTERNAL_H

#include <jsapi.h>

#include "JSBinding.h"
#include "SOMRecords.h"

// Per realm: the prototype and constructor of each class id, made on first
// use, and where the realm's script errors go. Traced through the realm's
// global, freed with it.
struct JSRealmData {
    explicit JSRealmData(int classCount);
    ~JSRealmData();
    JSRealmData(const JSRealmData&) = delete;
    JSRealmData& operator=(const JSRealmData&) = delete;

    void trace(JSTracer* tracer);

    int count;
    JS::Heap<JSObject*>* prototypes;
    JS::Heap<JSObject*>* constructors;
    JSBindingErrorCallback callback = nullptr;
    void* user = nullptr;
};

// The record of the current realm; null in a realm the binding did not make.
JSRealmData* JSBindingRealmData(JSContext* cx);

// The number of class ids (1 + the highest id).
int JSBindingClassCount();
// The class of wrappers of class id `classId`; null out of range.
const JSClass* JSBindingWrapperClass(int classId);
bool JSBindingIsWrapperClass(const JSClass* clasp);
// The finaliser of wrappers: only queues the handle's release.
void JSBindingWrapperFinalize(JS::GCContext* gcx, JSObject* wrapper);

// The prototype of class `classId` in the current realm, made on first use.
JSObject* JSBindingPrototype(JSContext* cx, int classId);
// Defines the package object "derizedi" on a new global.
bool JSBindingDefinePackage(JSContext* cx, JS::HandleObject global);

// Binds a wrapper to its handle of the binding's framework.
bool JSBindingAttachWrapper(JSContext* cx, JSObject* wrapper, SOMHandle_s handle);
// The wrapper of a handle of the binding's framework, made when needed.
bool JSBindingWrapOwnHandle(JSContext* cx, SOMHandle_s handle, JS::MutableHandleValue out);
// The handle of an object imported earlier as class `classId`, else 0.
SOMHandle_s JSBindingImportedHandle(JSContext* cx, JS::HandleObject object, int classId);
// Imports a script object as a stub of class `classId`; `kind` 0 plain
// object, 1 function, 2 array. 0 on failure.
SOMHandle_s JSBindingImport(JSContext* cx, JS::HandleObject object, int classId, int kind);
// Gives up a stub imported for one call that the engine kept no reference
// to.
void JSBindingDropIfUnkept(SOMHandle_s handle);

#endif // JS_BINDING_INTERNAL_H
