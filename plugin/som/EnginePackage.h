// The engine's object-model package as the plug-in reaches it: the
// descriptor (known once the plug-in's framework is registered), the
// framework's registration, and typed calls of the package functions.
#ifndef ENGINE_PACKAGE_H
#define ENGINE_PACKAGE_H

#include <cstdarg>

#include "SOMRecords.h"

namespace EnginePackage {

// The descriptor, or null until the framework has been registered.
const SOMEntryPoints_s* descriptor();

// Registers the plug-in's framework and resolves the "viewer" import list,
// once per process; true when the framework is registered. A failed
// attempt (no engine) is tried again by the next caller.
bool registerFramework();

// The id the engine gave the plug-in's framework; 0 before registration.
int frameworkId();

// Gives the framework up (every handle of it is released, each peer told
// through the delete procedure). The engine must still be open.
void unregisterFramework();

// Package functions. Each does nothing and answers 0, null or false
// while no descriptor is known.
void resolvePackageNames(SOMImportModule_s* modules);
SOMHandle_s createInstance(int classId, SOMErrorInfo_s* error);
SOMHandle_s importObject(int classId, void* peer);
const char* methodName(int method);
void releaseHandle(SOMHandle_s handle);
void* handlePeer(SOMHandle_s handle);
void setHandlePeer(SOMHandle_s handle, void* peer);
int handleClass(SOMHandle_s handle);
// The engine object behind a handle of the plug-in's framework.
void* engineObject(SOMHandle_s handle);
void releaseStringVariant(SOMVariant_s* variant);
void copyStringVariant(const SOMVariant_s* source, SOMVariant_s* destination, unsigned encoding);
void makeStringVariantUTF8(SOMVariant_s* variant, const char* text, int length);
void makeStringVariantPlatform(SOMVariant_s* variant, const char* text, int length);
void makeStringVariantUTF16(SOMVariant_s* variant, const unsigned short* text, int length);

// The variable-argument invocations: arguments passed directly in the
// method's types (see ProxyCall.h); the result written in its type.
typedef bool (*InvokeVProc)(int framework, SOMHandle_s handle, int method, int argc, void* result,
                            SOMErrorInfo_s* error, void* data, ...);
InvokeVProc invokeV();
bool invokeVA(SOMHandle_s handle, int method, int argc, void* result, SOMErrorInfo_s* error,
              va_list arguments);

} // namespace EnginePackage

#endif // ENGINE_PACKAGE_H
