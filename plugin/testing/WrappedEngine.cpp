// An engine for the plug-in's tests: it opens the real engine and answers
// a copy of its package descriptor with one thing changed, chosen when the
// library is built:
// - OTHER_VERSION: the descriptor names another version;
// - REFUSE_VIEW_OBJECTS: no object of class SVGRenderer can be created;
// - FAILING_METHOD (a method name): every call of that method fails, or
//   with FAILING_ARGUMENT (a number) only a call with that one argument.
// Everything else is the real engine's. Each also counts the view objects
// made through it that have not been released (`wrappedEngineViewObjects`).
#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "SOMRecords.h"

namespace {

typedef const SOMEntryPoints_s* (*GetEntryPointsProc)(int version);
typedef SOMHandle_s (*CreateInstanceProc)(int classId, int framework, SOMErrorInfo_s* error, void* data);
typedef const char* (*MethodNameProc)(int method);
typedef bool (*InvokeVAProc)(int framework, SOMHandle_s handle, int method, int argc, void* result,
                             SOMErrorInfo_s* error, void* data, va_list arguments);

typedef void (*ReleaseHandleProc)(int framework, SOMHandle_s handle);

enum {
    kCreateInstance = 26,
    kGetMethodName = 28,
    kReleaseHandle = 41,
    kInvokeV = 56,
    kInvokeVA = 57,
    kSVGRendererClass = 137
};

const SOMEntryPoints_s* s_real = nullptr;

// Handles of the view objects made and not yet released.
std::vector<SOMHandle_s>& viewObjects()
{
    static std::vector<SOMHandle_s> s_handles;
    return s_handles;
}

template <typename Function>
Function real(int index)
{
    return reinterpret_cast<Function>(s_real->functions[index]);
}

SOMHandle_s countingCreateInstance(int classId, int framework, SOMErrorInfo_s* error, void* data)
{
#ifdef REFUSE_VIEW_OBJECTS
    if (classId == kSVGRendererClass) {
        if (error)
            *error = SOMErrorInfo_s{10, classId, nullptr};
        return nullptr;
    }
#endif
    const SOMHandle_s handle = real<CreateInstanceProc>(kCreateInstance)(classId, framework, error, data);
    if (handle && classId == kSVGRendererClass)
        viewObjects().push_back(handle);
    return handle;
}

void countingReleaseHandle(int framework, SOMHandle_s handle)
{
    std::vector<SOMHandle_s>& handles = viewObjects();
    handles.erase(std::remove(handles.begin(), handles.end(), handle), handles.end());
    real<ReleaseHandleProc>(kReleaseHandle)(framework, handle);
}

[[maybe_unused]] bool failingInvokeVA(int framework, SOMHandle_s handle, int method, int argc, void* result,
                                      SOMErrorInfo_s* error, void* data, va_list arguments)
{
#ifdef FAILING_METHOD
    const char* name = real<MethodNameProc>(kGetMethodName)(method);
    bool fails = name && std::strcmp(name, FAILING_METHOD) == 0;
#ifdef FAILING_ARGUMENT
    if (fails) {
        va_list copy;
        va_copy(copy, arguments);
        fails = argc == 1 && va_arg(copy, int) == FAILING_ARGUMENT;
        va_end(copy);
    }
#endif
    if (fails) {
        if (error)
            *error = SOMErrorInfo_s{1, method, name};
        return false;
    }
#endif
    return real<InvokeVAProc>(kInvokeVA)(framework, handle, method, argc, result, error, data, arguments);
}

[[maybe_unused]] bool failingInvokeV(int framework, SOMHandle_s handle, int method, int argc, void* result,
                                     SOMErrorInfo_s* error, void* data, ...)
{
    va_list arguments;
    va_start(arguments, data);
    const bool answer = failingInvokeVA(framework, handle, method, argc, result, error, data, arguments);
    va_end(arguments);
    return answer;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int wrappedEngineViewObjects()
{
    return static_cast<int>(viewObjects().size());
}

extern "C" __attribute__((visibility("default"))) const SOMEntryPoints_s* SOMPackageGetEntryPoints(int version)
{
    static void* s_engine = dlopen(REAL_ENGINE_PATH, RTLD_NOW);
    static SOMEntryPoints_s s_descriptor;
    if (!s_engine)
        return nullptr;
    const auto entry = reinterpret_cast<GetEntryPointsProc>(dlsym(s_engine, "SOMPackageGetEntryPoints"));
    s_real = entry ? entry(version) : nullptr;
    if (!s_real)
        return nullptr;
    s_descriptor = *s_real;
#ifdef OTHER_VERSION
    s_descriptor.version = OTHER_VERSION;
#endif
    s_descriptor.functions[kCreateInstance] = reinterpret_cast<SOMPackageFunction>(&countingCreateInstance);
    s_descriptor.functions[kReleaseHandle] = reinterpret_cast<SOMPackageFunction>(&countingReleaseHandle);
#ifdef FAILING_METHOD
    s_descriptor.functions[kInvokeV] = reinterpret_cast<SOMPackageFunction>(&failingInvokeV);
    s_descriptor.functions[kInvokeVA] = reinterpret_cast<SOMPackageFunction>(&failingInvokeVA);
#endif
    return &s_descriptor;
}
