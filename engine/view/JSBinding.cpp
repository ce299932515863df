/*
 * Keeps engine handles and script objects paired in both directions, with one PeerRecord per named
 * handle, reachable as the handle's peer and through the list s_records. Wrapping goes through
 * wrapOwnHandle and JSBindingAttachWrapper, importing through JSBindingImport, and engine calls on
 * imports arrive in dispatch, which converts the arguments and the answer. Collector callbacks
 * only clear pointers and queue handles; JSBindingReleaseFinalised gives them up later.
 * JSBindingNewGlobal needs the framework id as well as the anchor global and weak map, which
 * ensureAnchor creates once and teardown drops.
 */
#include "JSBinding.h"

#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GlobalObject.h>
#include <js/Realm.h>
#include <js/WeakMap.h>

#include <new>
#include <string>
#include <vector>

#include "JSBindingInternal.h"
#include "JSRuntime.h"
#include "JSScriptContexts.h"
#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "XPMemory.h"
#include "XPString.h"

namespace {

// Reported when a call failed with no exception pending and the time limit was not the cause.
const char kStoppedText[] = "Script stopped without an exception";

// The binding's record of one handle it names: a wrapper it made (held
// weakly, updated when the collector moves or frees it) or a script object
// it imported (held strongly while the engine holds the stub). The handle's
// peer is this record, whose address never changes.
struct PeerRecord : XPAllocated {
    // Decides which reference below is in use: root when true, wrapper when false.
    bool imported = false;
    // Of imports: 0 plain object, 1 function, 2 array.
    int importKind = 0;
    SOMHandle_s handle = nullptr;
    // Not traced by the binding, so it does not keep the wrapper alive. It turns null once the
    // wrapper is collected, and the record can then take a new one.
    JS::Heap<JSObject*> wrapper;
    // Owned by the record and deleted with it in unlinkAndDelete; null for wrappers.
    JS::PersistentRootedObject* root = nullptr;
    PeerRecord* previous = nullptr;
    PeerRecord* next = nullptr;
};

int dispatch(const SOMFramework_s* framework, SOMHandle_s handle, int method, int argc,
             const SOMVariant_s* argv, SOMVariant_s* result, SOMErrorInfo_s* error);
void deletePeer(const SOMFramework_s* framework, void* peer, void* data);
SOMHandle_s handleOfPeer(const SOMFramework_s* framework, void* peer);
void* findInterface(const SOMFramework_s* framework, const char* name, int mode);

// An id of 0 means the framework is not registered; recordOf then answers null for every handle.
SOMFramework_s s_framework = {
    sizeof(SOMFramework_s), "JavaScript", 0, kSOMFrameworkUntrustedScript, kSOMStringUTF16, 30, 0,
    &handleOfPeer, &deletePeer, &dispatch, &findInterface,
};

// Head of a doubly linked list of the records, so that updateWeakPointers and teardown can reach
// them without going through handles.
PeerRecord* s_records = nullptr;
// Handles of wrappers the collector finalised, released after it is done.
std::vector<SOMHandle_s>* s_finalised = nullptr;
// A global of the binding's own: the compartment every realm joins, and
// the weak map from imported script objects to their handles (a table
// keyed by object addresses would break when objects move).
JS::PersistentRootedObject* s_anchor = nullptr;
JS::PersistentRootedObject* s_importedHandles = nullptr;

void link(PeerRecord* record)
{
    record->next = s_records;
    if (s_records)
        s_records->previous = record;
    s_records = record;
}

// Does not touch the handle's peer. Code that keeps the handle valid beyond this call must clear
// the peer first, or recordOf would return freed memory.
void unlinkAndDelete(PeerRecord* record)
{
    if (record->previous)
        record->previous->next = record->next;
    else
        s_records = record->next;
    if (record->next)
        record->next->previous = record->previous;
    delete record->root;
    delete record;
}

PeerRecord* recordOf(SOMHandle_s handle)
{
    if (!s_framework.id || !handle)
        return nullptr;
    return static_cast<PeerRecord*>(SOMGetHandlePeer(s_framework.id, handle));
}

// The slot holds the handle's value shifted left by two: value 5 is stored as 20, and 20 >> 2
// gives 5 again. An undefined slot reads as a null pointer and so as value 0.
SOMHandle_s handleFromSlot(JSObject* object)
{
    const auto value = reinterpret_cast<uintptr_t>(JS::GetMaybePtrFromReservedSlot<void>(object, 0));
    return SOMHandleFromValue(value >> 2);
}

void setHandleSlot(JSObject* object, SOMHandle_s handle)
{
    JS::SetReservedSlot(object, 0,
                        JS::PrivateValue(reinterpret_cast<void*>(SOMHandleValue(handle) << 2)));
}

// Runs inside the collector, from the finalisers of wrappers and globals, and so only marks the
// loss and leaves the release to JSBindingReleaseFinalised.
void queueFinalised(JSObject* object)
{
    SOMHandle_s handle = handleFromSlot(object);
    // Once the framework is gone (teardown) there is nothing to release.
    if (!handle || !s_framework.id)
        return;
    // Only a lookup: nothing of the object model may run inside the
    // collector. The record stops naming the dying wrapper at once.
    if (PeerRecord* record = recordOf(handle)) {
        // The handle may already have a newer wrapper, which must stay, hence the comparison. The
        // unbarriered accesses are needed because a read or write barrier must not run on a dying
        // object during a collection.
        if (!record->imported && record->wrapper.unbarrieredGet() == object)
            *record->wrapper.unsafeGet() = nullptr;
    }
    if (!s_finalised)
        s_finalised = new (std::nothrow) std::vector<SOMHandle_s>;
    if (s_finalised)
        s_finalised->push_back(handle);
}

// The collector calls this after marking. JS_UpdateWeakPointerAfterGC stores the new address of a
// moved wrapper or null for a dead one. Imports are skipped because their persistent root is
// updated by the engine itself.
void updateWeakPointers(JSTracer* tracer, void*)
{
    for (PeerRecord* record = s_records; record; record = record->next) {
        if (!record->imported && record->wrapper)
            JS_UpdateWeakPointerAfterGC(tracer, &record->wrapper);
    }
}

void teardown(JSContext* cx)
{
    // Every handle goes, and with it every record and import root.
    if (s_framework.id)
        SOMUnregisterFramework(s_framework.id);
    // Takes whatever unregistering did not remove through deletePeer. The head is read again each
    // round because unlinkAndDelete moves it.
    while (s_records)
        unlinkAndDelete(s_records);
    delete s_finalised;
    s_finalised = nullptr;
    // Persistent roots have to go before the context they were made with is destroyed. Setting the
    // pointers to null lets ensureAnchor build a new pair for a later runtime.
    delete s_importedHandles;
    s_importedHandles = nullptr;
    delete s_anchor;
    s_anchor = nullptr;
    JS_RemoveWeakPointerZonesCallback(cx, &updateWeakPointers);
}

const JSClassOps s_anchorOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    JS_GlobalObjectTraceHook,
};
const JSClass s_anchorClass = {"BindingAnchor", JSCLASS_GLOBAL_FLAGS, &s_anchorOps, nullptr, nullptr, nullptr};

// The two static roots are assigned only after every step that can fail, so a failed attempt
// leaves both null and the next call starts over.
bool ensureAnchor(JSContext* cx)
{
    if (s_anchor)
        return true;
    JS::RealmOptions options;
    JS::RootedObject anchor(
        cx, JS_NewGlobalObject(cx, &s_anchorClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!anchor)
        return false;
    // The weak map is created in the current realm, so the anchor's realm has to be entered first.
    JSAutoRealm realm(cx, anchor);
    JS::RootedObject map(cx, JS::NewWeakMapObject(cx));
    if (!map)
        return false;
    if (!JS_AddWeakPointerZonesCallback(cx, &updateWeakPointers, nullptr))
        return false;
    s_anchor = new JS::PersistentRootedObject(cx, anchor);
    s_importedHandles = new JS::PersistentRootedObject(cx, map);
    JSRuntimeAddTeardownHook(&teardown);
    return true;
}

// A collection can run before JSBindingNewGlobal has stored the realm data; the slot is then
// undefined and only the standard hook does any work.
void globalTrace(JSTracer* tracer, JSObject* global)
{
    JS_GlobalObjectTraceHook(tracer, global);
    if (auto* data = JS::GetMaybePtrFromReservedSlot<JSRealmData>(global, kJSGlobalRealmSlot))
        data->trace(tracer);
}

// Last use of the realm data: the global owns it through its slot, and it is freed here even when
// JSBindingNewGlobal gave up halfway.
void globalFinalize(JS::GCContext*, JSObject* global)
{
    queueFinalised(global);
    delete JS::GetMaybePtrFromReservedSlot<JSRealmData>(global, kJSGlobalRealmSlot);
}

const JSClassOps s_globalOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &globalFinalize, nullptr, nullptr,
    &globalTrace,
};
// Foreground finalisation keeps globalFinalize on the main thread, which it needs because it
// changes the record list's entries and s_finalised without a lock.
const JSClass s_globalClass = {"Global", JSCLASS_GLOBAL_FLAGS | JSCLASS_FOREGROUND_FINALIZE,
                               &s_globalOps, nullptr, nullptr, nullptr};

// The wrapper of a handle of the binding's framework, made when it has
// none; a handle that is nobody's any more is released when that fails.
bool wrapOwnHandle(JSContext* cx, SOMHandle_s handle, JS::MutableHandleValue out)
{
    // Three cases: an import gives back the original script object, a live wrapper is reused, and
    // a handle without either gets a new wrapper in the current realm. The last includes a record
    // whose wrapper was collected but whose handle is still queued.
    if (PeerRecord* record = recordOf(handle)) {
        if (record->imported) {
            out.setObject(*record->root->get());
            return true;
        }
        if (JSObject* wrapper = record->wrapper) {
            out.setObject(*wrapper);
            return true;
        }
    }
    const int classId = SOMGetHandleClass(s_framework.id, handle);
    JS::RootedObject prototype(cx, JSBindingPrototype(cx, classId));
    JS::RootedObject wrapper(cx);
    if (prototype)
        wrapper = JS_NewObjectWithGivenProto(cx, JSBindingWrapperClass(classId), prototype);
    if (!wrapper || !JSBindingAttachWrapper(cx, wrapper, handle)) {
        // Without a record no later finalisation would release this handle, so it has to happen
        // here. With a record the handle stays with that record.
        if (!recordOf(handle))
            SOMReleaseHandle(s_framework.id, handle);
        return false;
    }
    out.setObject(*wrapper);
    return true;
}

// Null when no realm is entered or when the realm has no data, as in the anchor's.
JSRealmData* currentRealmData(JSContext* cx)
{
    JS::Realm* realm = js::GetContextRealm(cx);
    return realm ? static_cast<JSRealmData*>(JS::GetRealmPrivate(realm)) : nullptr;
}

// --- The framework's procedures -------------------------------------------

SOMHandle_s handleOfPeer(const SOMFramework_s*, void* peer)
{
    return peer && s_framework.id ? SOMFindHandleByPeer(s_framework.id, peer) : nullptr;
}

// Called by the framework when a handle loses its peer. Clearing slot 0 also means the wrapper's
// later finalisation finds no handle and queues nothing.
void deletePeer(const SOMFramework_s*, void* peer, void*)
{
    auto* record = static_cast<PeerRecord*>(peer);
    if (!record)
        return;
    // A wrapper that outlives its engine object answers nothing any more.
    if (!record->imported) {
        if (JSObject* wrapper = record->wrapper)
            JS::SetReservedSlot(wrapper, 0, JS::UndefinedValue());
    }
    unlinkAndDelete(record);
}

void* findInterface(const SOMFramework_s*, const char* name, int mode)
{
    return const_cast<void*>(JSScriptEngineInterface(name, mode));
}

void setError(SOMErrorInfo_s* error, uint32_t code, int32_t extra)
{
    if (error)
        *error = SOMErrorInfo_s{code, extra, nullptr};
}

// Carries an engine call on an imported stub into script. Failures answer false with a code: 7 for
// no runtime or no import, 3 for an argument that cannot be converted, 1 for a failed call, 4 for
// an answer that does not fit the return type.
int dispatch(const SOMFramework_s*, SOMHandle_s handle, int method, int argc,
             const SOMVariant_s* argv, SOMVariant_s* result, SOMErrorInfo_s* error)
{
    JSContext* cx = JSRuntimeIsRunning() ? JSRuntimeContext() : nullptr;
    PeerRecord* record = recordOf(handle);
    if (!cx || !record || !record->imported) {
        setError(error, 7, 0);
        return false;
    }
    JSBindingReleaseFinalised();
    // The script may cause the stub to be released, which deletes the record and its root. The
    // local root and the copied kind keep the call independent of the record from here on.
    JS::RootedObject target(cx, record->root->get());
    const int kind = record->importKind;
    // The target's realm becomes current, so a failure is reported to the callback of the document
    // the script object belongs to.
    JSAutoRealm realm(cx, target);
    JSScriptEntry entry;

    JS::RootedValueVector arguments(cx);
    for (int i = 0; i < argc; ++i) {
        JS::RootedValue value(cx);
        if (!JSBindingVariantToValue(cx, argv[i], &value) || !arguments.append(value)) {
            JS_ClearPendingException(cx);
            // The extra value is the argument's index: if the second of three fails, the engine
            // gets code 3 with 1.
            setError(error, 3, i);
            return false;
        }
    }
    JS::RootedValue answer(cx);
    bool called;
    // A function is called directly, whatever the method, with undefined as its this value. Other
    // imports have the method looked up by name at each call, so a property replaced after the
    // import takes effect.
    if (kind == 1) {
        JS::RootedValue function(cx, JS::ObjectValue(*target));
        called = JS::Call(cx, JS::UndefinedHandleValue, function, arguments, &answer);
    } else {
        const char* name = SOMGetMethodName(method);
        called = name && JS_CallFunctionName(cx, target, name, arguments, &answer);
    }
    if (!called) {
        // The script's own error goes where its document's errors go; the
        // engine hears only that the call failed.
        JSBindingReportFailure(cx, "");
        setError(error, 1, 0);
        return false;
    }
    // A void method ignores what the script returned and leaves the result untouched.
    const int type = SOMGetMethodReturnType(method);
    if (type == kSOMTypeVoid)
        return true;
    SOMVariant_s converted{};
    if (!JSBindingValueToVariant(cx, answer, type, &converted)) {
        JS_ClearPendingException(cx);
        setError(error, 4, 0);
        return false;
    }
    // With a result pointer a converted string passes to the caller, who releases it; without one
    // it would leak unless released here.
    if (result)
        *result = converted;
    else
        XPString::releaseStringVariant(&converted);
    return true;
}

} // namespace

// --- Realm data -------------------------------------------------------------

JSRealmData::JSRealmData(int classCount)
    : count(classCount)
    , prototypes(new JS::Heap<JSObject*>[classCount])
    , constructors(new JS::Heap<JSObject*>[classCount])
{
}

JSRealmData::~JSRealmData()
{
    delete[] prototypes;
    delete[] constructors;
}

// The arrays hold plain heap pointers the collector cannot find by itself. Without this trace the
// prototypes and constructors could be freed or moved behind the binding's back.
void JSRealmData::trace(JSTracer* tracer)
{
    for (int i = 0; i < count; ++i) {
        JS::TraceEdge(tracer, &prototypes[i], "class prototype");
        JS::TraceEdge(tracer, &constructors[i], "class constructor");
    }
}

JSRealmData* JSBindingRealmData(JSContext* cx)
{
    return currentRealmData(cx);
}

// --- Entry points ----------------------------------------------------------

int JSBindingFramework()
{
    if (s_framework.id)
        return s_framework.id;
    if (!JSRuntimeIsAvailable())
        return 0;
    s_framework.id = 0;
    return SOMRegisterFramework(&s_framework);
}

SOMFramework_s* JSBindingFrameworkRecord()
{
    return &s_framework;
}

// A handle keeps one record for its lifetime as a wrapped object: if an earlier wrapper was
// collected, the new one moves into the same record. Failure comes before anything is changed. On
// success the record stands for the handle until finalisation or JSBindingDetachGlobal gives it
// up.
bool JSBindingAttachWrapper(JSContext*, JSObject* wrapper, SOMHandle_s handle)
{
    PeerRecord* record = recordOf(handle);
    if (!record) {
        record = new (std::nothrow) PeerRecord;
        if (!record)
            return false;
        record->handle = handle;
        link(record);
        SOMSetHandlePeer(s_framework.id, handle, record);
    }
    record->wrapper = wrapper;
    setHandleSlot(wrapper, handle);
    return true;
}

JSObject* JSBindingNewGlobal(JSContext* cx, int fromFramework, SOMHandle_s scope,
                             JSBindingErrorCallback callback, void* user)
{
    const int framework = JSBindingFramework();
    if (!framework || !ensureAnchor(cx)) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    JS::RealmOptions options;
    // Joining the anchor's compartment lets objects of different script contexts refer to each
    // other without cross-compartment wrappers.
    options.creationOptions().setExistingCompartment(s_anchor->get());
    JS::RootedObject global(
        cx, JS_NewGlobalObject(cx, &s_globalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!global) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    auto* data = new (std::nothrow) JSRealmData(JSBindingClassCount());
    if (!data)
        return nullptr;
    data->callback = callback;
    data->user = user;
    // Stored twice on purpose: the trace and finalise hooks start from the global and read the
    // slot, while currentRealmData starts from the context and reads the realm's private pointer.
    JS::SetReservedSlot(global, kJSGlobalRealmSlot, JS::PrivateValue(data));
    JS::SetRealmPrivate(JS::GetObjectRealmOrNull(global), data);

    JSAutoRealm realm(cx, global);
    bool made = JS::InitRealmStandardClasses(cx) && JSBindingDefinePackage(cx, global);
    if (made && scope) {
        SOMHandle_s handle = SOMConvertHandle(fromFramework, scope, framework);
        JS::RootedValue window(cx);
        PeerRecord* record = recordOf(handle);
        // True for a handle with no record and for one whose wrapper was collected. If the window
        // already has a live wrapper, say from another context, the global stays a plain one and
        // "svgWindow" names that wrapper.
        if (handle && !(record && (record->imported || record->wrapper))) {
            // The window has no wrapper yet: the global becomes it.
            JS::RootedObject prototype(cx, JSBindingPrototype(cx, SOMGetHandleClass(framework, handle)));
            made = prototype && JS_SetPrototype(cx, global, prototype) &&
                   JSBindingAttachWrapper(cx, global, handle);
            if (!made && !recordOf(handle))
                SOMReleaseHandle(framework, handle);
            window.setObject(*global);
        } else {
            made = handle && wrapOwnHandle(cx, handle, &window);
        }
        made = made && JS_DefineProperty(cx, global, "svgWindow", window, JSPROP_ENUMERATE);
    }
    if (!made) {
        JS_ClearPendingException(cx);
        // The half-made global lives until it is collected, so it must not keep a callback whose
        // user may be gone by then.
        data->callback = nullptr;
        return nullptr;
    }
    return global;
}

void JSBindingDetachGlobal(JSObject* global)
{
    if (auto* data = JS::GetMaybePtrFromReservedSlot<JSRealmData>(global, kJSGlobalRealmSlot))
        data->callback = nullptr;
    // A global that wraps its window lets go of it now, not when it is
    // collected: the window may become the global of the next context (a
    // reloaded document) before then.
    SOMHandle_s handle = handleFromSlot(global);
    PeerRecord* record = recordOf(handle);
    // Also leaves when the global never wrapped a window or when the handle has since passed to
    // another wrapper.
    if (!record || record->imported || record->wrapper.unbarrieredGet() != global)
        return;
    // While the framework gives up its handles they are not ours to touch.
    const SOMFrameworkRecord_s* framework = SOMGetFrameworkRecord(s_framework.id);
    if (!framework || framework->unregistering)
        return;
    // The order matters. With the slot cleared the finaliser will not queue the handle a second
    // time; with the peer cleared nothing can reach the record once it is deleted; the release
    // comes last, when the handle is no longer needed.
    JS::SetReservedSlot(global, kJSGlobalHandleSlot, JS::UndefinedValue());
    SOMSetHandlePeer(s_framework.id, handle, nullptr);
    unlinkAndDelete(record);
    SOMReleaseHandle(s_framework.id, handle);
}

bool JSBindingWrapHandle(JSContext* cx, int fromFramework, SOMHandle_s handle,
                         JS::MutableHandleValue out)
{
    // Set first, so a null handle succeeds with null. On failure false can come without a pending
    // exception, when there is no framework or the handle does not convert.
    out.setNull();
    if (!handle)
        return true;
    const int framework = JSBindingFramework();
    SOMHandle_s own = framework ? SOMConvertHandle(fromFramework, handle, framework) : nullptr;
    return own && wrapOwnHandle(cx, own, out);
}

bool JSBindingWrapOwnHandle(JSContext* cx, SOMHandle_s handle, JS::MutableHandleValue out)
{
    return wrapOwnHandle(cx, handle, out);
}

SOMHandle_s JSBindingHandleOfObject(JSObject* object)
{
    if (!object)
        return nullptr;
    // The class is checked before the slot is read, because slot 0 of an unrelated object may be
    // missing or hold something else.
    const JSClass* clasp = JS::GetClass(object);
    if (clasp != &s_globalClass && !JSBindingIsWrapperClass(clasp))
        return nullptr;
    return handleFromSlot(object);
}

SOMHandle_s JSBindingImportedHandle(JSContext* cx, JS::HandleObject object, int classId)
{
    if (!s_importedHandles)
        return nullptr;
    JS::RootedObject map(cx, s_importedHandles->get());
    JS::RootedValue value(cx);
    if (!JS::GetWeakMapEntry(cx, map, object, &value) || !value.isInt32())
        return nullptr;
    // The map stores the handle's 32 bits as a signed number. A value of 0x80000001 is kept as
    // -2147483647, and the cast to unsigned restores it.
    SOMHandle_s handle = SOMHandleFromValue(static_cast<uint32_t>(value.toInt32()));
    PeerRecord* record = recordOf(handle);
    // A map entry can outlive its stub, so the handle is believed only if its record still roots
    // this very object. The class must match too: an object imported for one interface is not
    // answered for another.
    if (!record || !record->imported || record->root->get() != object ||
        SOMGetHandleClass(s_framework.id, handle) != classId)
        return nullptr;
    return handle;
}

SOMHandle_s JSBindingImport(JSContext* cx, JS::HandleObject object, int classId, int kind)
{
    if (!s_importedHandles || !s_framework.id)
        return nullptr;
    auto* record = new (std::nothrow) PeerRecord;
    if (!record)
        return nullptr;
    // The record is handed over as the peer before its fields are filled. It is not in the list
    // yet, so a failed import can delete it directly instead of through unlinkAndDelete.
    SOMHandle_s handle = SOMImportObject(classId, s_framework.id, record);
    if (!handle) {
        delete record;
        return nullptr;
    }
    record->imported = true;
    record->importKind = kind;
    record->handle = handle;
    // From here the script object lives as long as the record, whatever the script itself still
    // refers to.
    record->root = new JS::PersistentRootedObject(cx, object);
    link(record);
    JS::RootedObject map(cx, s_importedHandles->get());
    // Importing the same object for another class replaces the entry, so the map leads to the
    // latest import only.
    JS::RootedValue value(cx, JS::Int32Value(static_cast<int32_t>(SOMHandleValue(handle))));
    // Without the entry the object is imported afresh next time, which
    // costs identity but nothing else.
    if (!JS::SetWeakMapEntry(cx, map, object, value))
        JS_ClearPendingException(cx);
    return handle;
}

void JSBindingReleaseFinalised()
{
    if (!s_finalised || !s_framework.id)
        return;
    while (!s_finalised->empty()) {
        SOMHandle_s handle = s_finalised->back();
        // Taken off the list before the release, so a nested call, for example through dispatch,
        // does not handle it again.
        s_finalised->pop_back();
        PeerRecord* record = recordOf(handle);
        // A handle that got a new wrapper since keeps it.
        if (!record || record->imported || record->wrapper.unbarrieredGet())
            continue;
        // Peer first, then the record, then the handle, for the same reason as in
        // JSBindingDetachGlobal.
        SOMSetHandlePeer(s_framework.id, handle, nullptr);
        unlinkAndDelete(record);
        SOMReleaseHandle(s_framework.id, handle);
    }
}

void JSBindingCollectGarbage(JSContext* cx, bool compacting)
{
    // Only zones prepared beforehand are collected; this selects all of them.
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, compacting ? JS::GCOptions::Shrink : JS::GCOptions::Normal,
                         JS::GCReason::API);
    // The collection has finished here, so the handles it queued can go at once instead of waiting
    // for the next entry from the engine.
    JSBindingReleaseFinalised();
}

void JSBindingWrapperFinalize(JS::GCContext*, JSObject* wrapper)
{
    queueFinalised(wrapper);
}

// Must be called with the failing script's realm current, because the callback is taken from that
// realm's data.
void JSBindingReportFailure(JSContext* cx, const char* file)
{
    long line = 0;
    std::string where = file ? file : "";
    std::string message;
    if (JS_IsExceptionPending(cx)) {
        JS::ExceptionStack stack(cx);
        if (JS::StealPendingExceptionStack(cx, &stack)) {
            JS::ErrorReportBuilder report(cx);
            // Side effects are allowed so that a thrown object can be turned into text by its own
            // toString. That script can throw in turn, which is why the pending exception is
            // cleared again below.
            if (report.init(cx, stack, JS::ErrorReportBuilder::WithSideEffects) && report.report()) {
                // The line is that of the code that failed, which may lie
                // in another script than the one run (a function it calls):
                // the file is that code's too.
                line = static_cast<long>(report.report()->lineno);
                if (report.report()->filename)
                    where = report.report()->filename;
                if (const char* text = report.toStringResult().c_str())
                    message = text;
            }
        }
        JS_ClearPendingException(cx);
        if (message.empty())
            message = "Script error";
    } else {
        // A script that was terminated leaves no exception behind, so the text is chosen from the
        // time limit's state and the line stays 0.
        message = JSRuntimeTimedOut() ? kJSTimeLimitText : kStoppedText;
    }
    JSRealmData* data = currentRealmData(cx);
    // After JSBindingDetachGlobal the callback is null and the error is dropped. The strings
    // passed belong to this function and last only for the call.
    if (data && data->callback)
        data->callback(data->user, where.c_str(), line, message.c_str());
}

// For an import that may have ended up with no holder. The handle must not be used afterwards,
// since the stub may be gone; wrappers and unknown handles are left alone.
void JSBindingDropIfUnkept(SOMHandle_s handle)
{
    PeerRecord* record = recordOf(handle);
    if (!record || !record->imported)
        return;
    // The stub's entry for this framework does not keep it: without a
    // reference from the engine it goes, and its record and root with it.
    auto* stub = reinterpret_cast<SOMObject*>(SOMConvertHandle(s_framework.id, handle, 0));
    if (stub)
        stub->cleanup();
}
