// The script side of the object model's classes: one wrapper class per
// class id, the package object with its module objects, and per realm the
// constructors and prototypes, made the first time a script names a class
// or an object of it reaches the realm.
#include <jsfriendapi.h>
#include <js/Conversions.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "JSBindingInternal.h"
#include "JSRuntime.h"
#include "SOMFrameworks.h"
#include "SOMPackage.h"
#include "XPString.h"

namespace {

const JSClassOps s_wrapperOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &JSBindingWrapperFinalize, nullptr,
    nullptr, nullptr,
};

// Built once for the process: the classes must outlive every object of
// them, that is the context.
struct ClassTables {
    int count = 0;
    std::unique_ptr<JSClass[]> wrappers;
    JSClass exceptions[5] = {};
};

ClassTables* s_tables = nullptr;

const ClassTables& tables()
{
    if (s_tables)
        return *s_tables;
    auto* built = new ClassTables;
    int count = 2;
    while (SOMGetClassName(count))
        ++count;
    built->count = count;
    built->wrappers.reset(new JSClass[count]);
    for (int id = 0; id < count; ++id) {
        const char* name = id >= 2 ? SOMGetClassName(id) : "SOMObject";
        built->wrappers[id] = JSClass{name, JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                                      &s_wrapperOps, nullptr, nullptr, nullptr};
    }
    built->exceptions[0] = JSClass{"SOMException", 0, nullptr, nullptr, nullptr, nullptr};
    for (int i = 1; i < 5; ++i) {
        const char* name = SOMGetExceptionName(i);
        built->exceptions[i] = JSClass{name ? name : "SOMException", 0, nullptr, nullptr, nullptr, nullptr};
    }
    s_tables = built;
    return *s_tables;
}

// --- Natives ---------------------------------------------------------------

// The binding's framework record, read without a call on every method call.
const SOMFramework_s* const s_framework = JSBindingFrameworkRecord();

// The handle of `this`: read straight from a wrapper's slot, the rarer
// globals through the binding.
SOMHandle_s wrapperHandle(JSObject* self)
{
    if (!self)
        return nullptr;
    const JSClass* clasp = JS::GetClass(self);
    const ClassTables* all = s_tables;
    if (all && clasp >= &all->wrappers[0] && clasp < &all->wrappers[0] + all->count) {
        const auto value = reinterpret_cast<uintptr_t>(JS::GetMaybePtrFromReservedSlot<void>(self, 0));
        return SOMHandleFromValue(value >> 2);
    }
    return JSBindingHandleOfObject(self);
}

int reservedInt(const JS::CallArgs& args)
{
    const JS::Value& value = js::GetFunctionNativeReserved(&args.callee(), 0);
    return value.isInt32() ? value.toInt32() : 0;
}

// Every method, getter and setter of every class: the function holds its
// method id. Arguments are converted to the declared parameter types and
// the object model's invoke does the rest (counts, defaults, coercion).
// Returning false without an exception (a foreign `this`, a dead wrapper,
// an argument that converts to nothing) ends the script uncatchably.
bool callMethod(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSBindingReleaseFinalised();
    const int method = reservedInt(args);
    // A member called by its bare name, as the members of a window that is
    // the global are, applies to the global.
    JSObject* self = args.thisv().isObject() ? &args.thisv().toObject()
                     : args.thisv().isUndefined() ? JS::CurrentGlobalOrNull(cx)
                                                  : nullptr;
    SOMHandle_s handle = wrapperHandle(self);
    if (!handle || !method)
        return false;
    const int framework = s_framework->id;
    if (!framework)
        return false;

    const unsigned count = args.length();
    // Most calls have few arguments: no allocation for them, and nothing
    // cleared beyond what the conversions fill (this is the hot path of
    // every script call into the engine).
    SOMVariant_s local[4];
    bool localImported[4];
    std::unique_ptr<SOMVariant_s[]> heapVariants;
    std::unique_ptr<bool[]> heapImported;
    SOMVariant_s* variants = local;
    bool* imported = localImported;
    if (count > 4) {
        heapVariants.reset(new SOMVariant_s[count]);
        heapImported.reset(new bool[count]);
        variants = heapVariants.get();
        imported = heapImported.get();
    }
    bool converted = true;
    for (unsigned i = 0; i < count; ++i) {
        if (!JSBindingValueToVariant(cx, args[i], SOMGetMethodParameterType(method, static_cast<int>(i)),
                                     &variants[i], &imported[i]))
            converted = false;
    }
    SOMVariant_s result{};
    SOMErrorInfo_s error{};
    bool invoked = false;
    if (converted) {
        invoked = SOMInvoke(framework, handle, method, static_cast<int>(count), count ? variants : nullptr,
                            &result, &error, nullptr);
    }
    for (unsigned i = 0; i < count; ++i) {
        if (variants[i].type == kSOMTypeString)
            XPString::releaseStringVariant(&variants[i]);
        if (imported[i] && variants[i].type > 0)
            JSBindingDropIfUnkept(variants[i].value.handle);
    }
    if (!converted)
        return false;
    if (!invoked) {
        // A script ended by its time budget (or stopped for a close
        // request) further down ends this one too.
        if (JSRuntimeTimedOut() || JSRuntimeStoppedByRequest()) {
            JS_ClearPendingException(cx);
            return false;
        }
        if (!JS_IsExceptionPending(cx))
            JSBindingThrowError(cx, error);
        return false;
    }
    const bool answered = JSBindingVariantToValue(cx, result, args.rval());
    if (result.type == kSOMTypeString)
        XPString::releaseStringVariant(&result);
    return answered;
}

// `new C()` of a class with a factory: the engine object is made in the
// binding's framework and `this` is built from new.target, so subclasses
// and other realms' constructors get their own prototype.
bool construct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSBindingReleaseFinalised();
    const int classId = reservedInt(args);
    if (!args.isConstructing()) {
        JS_ReportErrorASCII(cx, "%s must be called with new", SOMGetClassName(classId));
        return false;
    }
    const int framework = JSBindingFramework();
    if (!framework)
        return false;
    SOMErrorInfo_s error{};
    SOMHandle_s handle = SOMCreateInstance(classId, framework, &error, nullptr);
    if (!handle) {
        JSBindingThrowError(cx, error);
        return false;
    }
    const JSClass* clasp = JSBindingWrapperClass(SOMGetHandleClass(framework, handle));
    JS::RootedObject self(cx, clasp ? JS_NewObjectForConstructor(cx, clasp, args) : nullptr);
    if (!self || !JSBindingAttachWrapper(cx, self, handle)) {
        SOMReleaseHandle(framework, handle);
        return false;
    }
    args.rval().setObject(*self);
    return true;
}

std::string accessorName(const char* prefix, const char* name)
{
    std::string text(prefix);
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    text += name + 1;
    return text;
}

JSObject* newMethodFunction(JSContext* cx, int method, unsigned argc, const char* name)
{
    JSFunction* function = js::NewFunctionWithReserved(cx, &callMethod, argc, 0, name);
    if (!function)
        return nullptr;
    JSObject* object = JS_GetFunctionObject(function);
    js::SetFunctionNativeReserved(object, 0, JS::Int32Value(method));
    return object;
}

// Every method of the class and of its bases, bases first; each method id
// once, also when two bases share a base. Accessors get "get"/"set" method
// names of their own besides the property.
bool defineMembers(JSContext* cx, JS::HandleObject prototype, int classId, std::vector<bool>& seenClasses)
{
    if (classId <= 0 || classId >= static_cast<int>(seenClasses.size()) || seenClasses[classId])
        return true;
    seenClasses[classId] = true;
    for (int i = 0; int base = SOMGetClassBase(classId, i); ++i) {
        if (!defineMembers(cx, prototype, base, seenClasses))
            return false;
    }
    for (int i = 0; int method = SOMGetClassMethod(classId, i); ++i) {
        const char* name = SOMGetMethodName(method);
        if (!name || !*name)
            continue;
        const int kind = SOMGetMethodKind(method);
        const unsigned argc = static_cast<unsigned>(std::max(0, SOMGetMethodParameterCount(method)));
        std::string functionName =
            kind == kSOMSetter ? accessorName("set", name) : kind == kSOMGetter ? accessorName("get", name) : name;
        JS::RootedObject function(cx, newMethodFunction(cx, method, argc, functionName.c_str()));
        if (!function || !JS_DefineProperty(cx, prototype, functionName.c_str(), function, 0))
            return false;
        if (kind != kSOMGetter)
            continue;
        // The attribute itself; without a setter of the same name it is
        // read-only and assignments leave it alone.
        JS::RootedObject setter(cx);
        const char* setterName = SOMGetMethodName(method - 1);
        if (SOMGetMethodKind(method - 1) == kSOMSetter && setterName && std::strcmp(setterName, name) == 0) {
            setter = newMethodFunction(cx, method - 1, 1, name);
            if (!setter)
                return false;
        }
        JS::RootedObject getter(cx, newMethodFunction(cx, method, 0, name));
        if (!getter || !JS_DefineProperty(cx, prototype, name, getter, setter, JSPROP_ENUMERATE))
            return false;
    }
    return true;
}

bool defineConstants(JSContext* cx, JS::HandleObject constructor, int classId)
{
    const int framework = JSBindingFramework();
    for (int i = 0; int constant = SOMGetClassConstant(classId, i); ++i) {
        const char* name = SOMGetConstantName(constant);
        SOMVariant_s value{};
        if (!name || !SOMGetConstantValue(framework, constant, &value))
            continue;
        JS::RootedValue converted(cx);
        const bool made = JSBindingVariantToValue(cx, value, &converted);
        XPString::releaseStringVariant(&value);
        if (!made || !JS_DefineProperty(cx, constructor, name, converted,
                                        JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT))
            return false;
    }
    return true;
}

JSObject* constructorOf(JSContext* cx, int classId)
{
    JSRealmData* data = JSBindingRealmData(cx);
    if (!data || classId < 2 || classId >= data->count)
        return nullptr;
    if (JSObject* existing = data->constructors[classId])
        return existing;
    JS::RootedObject prototype(cx, JSBindingPrototype(cx, classId));
    if (!prototype)
        return nullptr;
    JSFunction* function =
        js::NewFunctionWithReserved(cx, &construct, 0, JSFUN_CONSTRUCTOR, SOMGetClassName(classId));
    if (!function)
        return nullptr;
    JS::RootedObject constructor(cx, JS_GetFunctionObject(function));
    js::SetFunctionNativeReserved(constructor, 0, JS::Int32Value(classId));
    if (!JS_LinkConstructorAndPrototype(cx, constructor, prototype) ||
        !defineConstants(cx, constructor, classId))
        return nullptr;
    data->constructors[classId] = constructor;
    return constructor;
}

// Module objects name their classes' constructors, made when a script
// first looks one up.
bool resolveModuleMember(JSContext* cx, JS::HandleObject module, JS::HandleId id, bool* resolved)
{
    *resolved = false;
    if (!id.isString())
        return true;
    const JS::Value& slot = JS::GetReservedSlot(module, 0);
    if (!slot.isInt32())
        return true;
    const int moduleIndex = slot.toInt32();
    JS::RootedString name(cx, id.toString());
    for (int i = 0; int classId = SOMGetModuleClass(moduleIndex, i); ++i) {
        const char* className = SOMGetClassName(classId);
        bool equal = false;
        if (!className || !JS_StringEqualsAscii(cx, name, className, &equal))
            return false;
        if (!equal)
            continue;
        JS::RootedObject constructor(cx, constructorOf(cx, classId));
        if (!constructor || !JS_DefinePropertyById(cx, module, id, constructor, JSPROP_ENUMERATE))
            return false;
        *resolved = true;
        return true;
    }
    return true;
}

const JSClassOps s_moduleOps = {
    nullptr, nullptr, nullptr, nullptr, &resolveModuleMember, nullptr, nullptr, nullptr, nullptr, nullptr,
};
const JSClass s_moduleClass = {"SOMObject", JSCLASS_HAS_RESERVED_SLOTS(1), &s_moduleOps, nullptr, nullptr, nullptr};

// toString of the exceptions the binding throws: "[<class> <code>: <message>]".
bool exceptionToString(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject self(cx, JS::ToObject(cx, args.thisv()));
    if (!self)
        return false;
    JS::RootedValue code(cx);
    JS::RootedValue message(cx);
    if (!JS_GetProperty(cx, self, "code", &code) || !JS_GetProperty(cx, self, "message", &message))
        return false;
    JS::RootedString codeText(cx, JS::ToString(cx, code));
    JS::RootedString messageText(cx, codeText ? JS::ToString(cx, message) : nullptr);
    if (!messageText)
        return false;
    JS::UniqueChars codeChars = JS_EncodeStringToUTF8(cx, codeText);
    JS::UniqueChars messageChars = codeChars ? JS_EncodeStringToUTF8(cx, messageText) : nullptr;
    if (!messageChars)
        return false;
    std::string text = "[";
    text += JS::GetClass(self)->name;
    text += ' ';
    text += codeChars.get();
    text += ": ";
    text += messageChars.get();
    text += ']';
    JSString* result = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text.data(), text.size()));
    if (!result)
        return false;
    args.rval().setString(result);
    return true;
}

} // namespace

int JSBindingClassCount()
{
    return tables().count;
}

const JSClass* JSBindingWrapperClass(int classId)
{
    const ClassTables& all = tables();
    return classId >= 2 && classId < all.count ? &all.wrappers[classId] : nullptr;
}

bool JSBindingIsWrapperClass(const JSClass* clasp)
{
    const ClassTables& all = tables();
    return clasp >= &all.wrappers[0] && clasp < &all.wrappers[0] + all.count;
}

JSObject* JSBindingPrototype(JSContext* cx, int classId)
{
    JSRealmData* data = JSBindingRealmData(cx);
    if (!data || classId < 2 || classId >= data->count)
        return nullptr;
    if (JSObject* existing = data->prototypes[classId])
        return existing;
    JS::RootedObject prototype(cx, JS_NewPlainObject(cx));
    std::vector<bool> seen(static_cast<size_t>(data->count), false);
    if (!prototype || !defineMembers(cx, prototype, classId, seen))
        return nullptr;
    data->prototypes[classId] = prototype;
    return prototype;
}

bool JSBindingDefinePackage(JSContext* cx, JS::HandleObject global)
{
    JS::RootedObject package(cx, JS_NewPlainObject(cx));
    if (!package)
        return false;
    for (int module = 1; const char* name = SOMGetModuleName(module); ++module) {
        JS::RootedObject moduleObject(cx, JS_NewObject(cx, &s_moduleClass));
        if (!moduleObject)
            return false;
        JS::SetReservedSlot(moduleObject, 0, JS::Int32Value(module));
        if (!JS_DefineProperty(cx, package, name, moduleObject, JSPROP_ENUMERATE))
            return false;
    }
    const SOMEntryPoints_s* entry = SOMPackageGetEntryPoints(1);
    const char* packageName = entry && entry->package ? entry->package : "derizedi";
    return JS_DefineProperty(cx, global, packageName, package, JSPROP_ENUMERATE);
}

void JSBindingThrowError(JSContext* cx, const SOMErrorInfo_s& error)
{
    int exception = 0;
    int code = 0;
    SOMVariant_s message{};
    if (!SOMGetErrorMessage(JSBindingFramework(), &error, &exception, &code, &message))
        return;
    if (exception < 0 || exception > 4)
        exception = 0;
    JS::RootedObject thrown(cx, JS_NewObject(cx, &tables().exceptions[exception]));
    JS::RootedValue text(cx);
    bool made = thrown && JSBindingVariantToValue(cx, message, &text);
    XPString::releaseStringVariant(&message);
    made = made && JS_DefineProperty(cx, thrown, "code", code, JSPROP_ENUMERATE);
    if (made && text.isString())
        made = JS_DefineProperty(cx, thrown, "message", text, JSPROP_ENUMERATE);
    made = made && JS_DefineFunction(cx, thrown, "toString", &exceptionToString, 0, 0);
    if (!made)
        return;
    JS::RootedValue value(cx, JS::ObjectValue(*thrown));
    JS_SetPendingException(cx, value);
}
