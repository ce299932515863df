/*
 * Calls the engine through the function table in its descriptor: each wrapper casts the entry at a
 * fixed position to that function's signature and passes the framework id where one is taken.
 * registerFramework must succeed first, as it sets the descriptor, registers the plug-in's record
 * and resolves the imported names. Without a descriptor the wrappers answer null, zero or false,
 * or do nothing.
 */
#include "EnginePackage.h"

#include "EngineLibrary.h"
#include "SOMImported.h"
#include "ViewerImports.h"

namespace {

// Positions of the package functions in the descriptor's table.
enum {
    kResolvePackageNames = 2,
    kRegisterFramework = 3,
    kUnregisterFramework = 4,
    kCreateInstance = 26,
    kImportObject = 27,
    kGetMethodName = 28,
    kReleaseHandle = 41,
    kGetHandlePeer = 42,
    kSetHandlePeer = 43,
    kGetHandleClass = 45,
    kConvertHandle = 46,
    kReleaseStringVariant = 49,
    kCopyStringVariant = 50,
    kMakeStringVariantPlatform = 51,
    kMakeStringVariantUTF8 = 52,
    kMakeStringVariantUTF16 = 53,
    kInvokeV = 56,
    kInvokeVA = 57
};

const SOMEntryPoints_s* s_descriptor = nullptr;

// The plug-in's registration record. Its name is for people only: nothing
// looks the framework up by it but tests.
SOMFramework_s s_framework = {
    sizeof(SOMFramework_s),
    "Plover",
    0,
    0,
    kSOMStringUTF8,
    0,
    0,
    &SOMImported::GetHandleProc,
    &SOMImported::DeleteProc,
    &SOMImported::DispatchProc,
    nullptr,
};

// The cast is unchecked: a wrong position or signature compiles and then calls the wrong function
// or passes it the wrong arguments. Null while there is no descriptor, which the wrappers test
// before calling.
template <typename Function>
Function package(int index)
{
    return s_descriptor ? reinterpret_cast<Function>(s_descriptor->functions[index]) : nullptr;
}

} // namespace

namespace EnginePackage {

const SOMEntryPoints_s* descriptor()
{
    return s_descriptor;
}

bool registerFramework()
{
    // Repeated calls succeed without registering the record a second time.
    if (s_descriptor)
        return true;
    const SOMEntryPoints_s* found = getEntryPoints(1);
    if (!found)
        return false;
    // Set before the registration because package() reads it, and taken back when the engine
    // refuses, so that a later call tries again.
    s_descriptor = found;
    typedef int (*Register)(SOMFramework_s*);
    if (package<Register>(kRegisterFramework)(&s_framework) == 0) {
        s_descriptor = nullptr;
        return false;
    }
    // Comes last because it needs a registered engine; class and method ids can be looked up in
    // the import lists only after it.
    resolvePackageNames(viewerImports());
    return true;
}

int frameworkId()
{
    // No code here assigns an id other than 0; it comes from the engine, through the record passed
    // at registration.
    return s_descriptor ? s_framework.id : 0;
}

// Does nothing when not registered, so it may be called twice. The library stays open: closing it
// is a separate step that must come after this one, since the function called here lives in it.
void unregisterFramework()
{
    if (!s_descriptor || s_framework.id == 0)
        return;
    typedef void (*Unregister)(int);
    package<Unregister>(kUnregisterFramework)(s_framework.id);
    s_framework.id = 0;
    s_descriptor = nullptr;
}

void resolvePackageNames(SOMImportModule_s* modules)
{
    typedef void (*Resolve)(SOMImportModule_s*);
    if (auto resolve = package<Resolve>(kResolvePackageNames))
        resolve(modules);
}

// Without an engine the answer is null and the error record is left as it was, so the caller must
// test the handle as well as the error.
SOMHandle_s createInstance(int classId, SOMErrorInfo_s* error)
{
    typedef SOMHandle_s (*Create)(int, int, SOMErrorInfo_s*, void*);
    auto create = package<Create>(kCreateInstance);
    return create ? create(classId, s_framework.id, error, nullptr) : nullptr;
}

SOMHandle_s importObject(int classId, void* peer)
{
    typedef SOMHandle_s (*Import)(int, int, void*);
    auto import = package<Import>(kImportObject);
    return import ? import(classId, s_framework.id, peer) : nullptr;
}

const char* methodName(int method)
{
    typedef const char* (*Name)(int);
    auto name = package<Name>(kGetMethodName);
    return name ? name(method) : nullptr;
}

// Does nothing once the framework is unregistered, so objects destroyed later can still call it.
void releaseHandle(SOMHandle_s handle)
{
    typedef void (*Release)(int, SOMHandle_s);
    if (auto release = package<Release>(kReleaseHandle))
        release(s_framework.id, handle);
}

void* handlePeer(SOMHandle_s handle)
{
    typedef void* (*Peer)(int, SOMHandle_s);
    auto peer = package<Peer>(kGetHandlePeer);
    return peer ? peer(s_framework.id, handle) : nullptr;
}

void setHandlePeer(SOMHandle_s handle, void* peer)
{
    typedef void (*SetPeer)(int, SOMHandle_s, void*);
    if (auto setPeer = package<SetPeer>(kSetHandlePeer))
        setPeer(s_framework.id, handle, peer);
}

int handleClass(SOMHandle_s handle)
{
    typedef int (*Class)(int, SOMHandle_s);
    auto classOf = package<Class>(kGetHandleClass);
    return classOf ? classOf(s_framework.id, handle) : 0;
}

void* engineObject(SOMHandle_s handle)
{
    typedef SOMHandle_s (*Convert)(int, SOMHandle_s, int);
    auto convert = package<Convert>(kConvertHandle);
    return convert ? static_cast<void*>(convert(s_framework.id, handle, 0)) : nullptr;
}

void releaseStringVariant(SOMVariant_s* variant)
{
    typedef void (*Release)(SOMVariant_s*);
    if (auto release = package<Release>(kReleaseStringVariant))
        release(variant);
}

void copyStringVariant(const SOMVariant_s* source, SOMVariant_s* destination, unsigned encoding)
{
    typedef void (*Copy)(const SOMVariant_s*, SOMVariant_s*, unsigned);
    if (auto copy = package<Copy>(kCopyStringVariant))
        copy(source, destination, encoding);
}

// The engine's success answer is dropped, and without an engine the variant is not touched. The
// caller should therefore give the variant a valid value beforehand. The same holds for the two
// makers below.
void makeStringVariantUTF8(SOMVariant_s* variant, const char* text, int length)
{
    typedef bool (*Make)(SOMVariant_s*, const char*, int);
    if (auto make = package<Make>(kMakeStringVariantUTF8))
        make(variant, text, length);
}

void makeStringVariantPlatform(SOMVariant_s* variant, const char* text, int length)
{
    typedef bool (*Make)(SOMVariant_s*, const char*, int);
    if (auto make = package<Make>(kMakeStringVariantPlatform))
        make(variant, text, length);
}

void makeStringVariantUTF16(SOMVariant_s* variant, const unsigned short* text, int length)
{
    typedef bool (*Make)(SOMVariant_s*, const unsigned short*, int);
    if (auto make = package<Make>(kMakeStringVariantUTF16))
        make(variant, text, length);
}

// Hands out the function instead of calling it. The caller must test it for null and should not
// keep it past unregisterFramework.
InvokeVProc invokeV()
{
    return package<InvokeVProc>(kInvokeV);
}

// The error pointer must not be null, because a call without an engine reports through it: code 5,
// no text, and the answer false.
bool invokeVA(SOMHandle_s handle, int method, int argc, void* result, SOMErrorInfo_s* error,
              va_list arguments)
{
    typedef bool (*InvokeVA)(int, SOMHandle_s, int, int, void*, SOMErrorInfo_s*, void*, va_list);
    auto invoke = package<InvokeVA>(kInvokeVA);
    if (!invoke) {
        *error = SOMErrorInfo_s{5, 0, nullptr};
        return false;
    }
    // The engine may consume the argument list, so afterwards the caller may only end it with
    // va_end.
    return invoke(s_framework.id, handle, method, argc, result, error, nullptr, arguments);
}

} // namespace EnginePackage
