// The package: the one exported entry point, its descriptor, and the
// package functions that answer from the static tables (names, kinds,
// types, defaults, constants, bases, attributes, method lookup by name).
// The frameworks and handles functions are in SOMFrameworks.h, the string
// variant functions in XPString.h and XPStringVariant.h.
#ifndef SOM_PACKAGE_H
#define SOM_PACKAGE_H

#include <cstdarg>

#include "SOMRecords.h"

// The only symbol libTamber exports. Version 1 answers the descriptor (the
// first such call installs the default peer invalidator); any other
// version answers null.
extern "C" __attribute__((visibility("default"))) const SOMEntryPoints_s* SOMPackageGetEntryPoints(int version);

// API 0 and 1: reserved slots.
void SOMReserved0();
int SOMReserved1();

// API 2: resolves a client's module, class and method names to ids in place.
void SOMResolvePackageNames(SOMImportModule_s* modules);

// Table queries. An id out of range answers null, 0, -1 (parameter count)
// or 1 (method kind); an index must satisfy 0 <= i < the row's count.
const char* SOMGetModuleName(int module);                          // API 6
const char* SOMGetModuleAttribute(int module, const char* key);    // API 7
int SOMGetModuleConstant(int module, int i);                       // API 8
int SOMGetModuleClass(int module, int i);                          // API 9
int SOMGetModuleException(int module, int i);                      // API 10
const char* SOMGetExceptionName(int exception);                    // API 11
const char* SOMGetExceptionAttribute(int exception, const char* key); // API 12
int SOMGetExceptionModule(int exception);                          // API 13

// API 14: the code, exception id and text of a failed call's error record;
// false for code 0. Out pointers may be null.
bool SOMGetErrorMessage(int framework, const SOMErrorInfo_s* error, int* exception, int* code,
                        SOMVariant_s* text);

const char* SOMGetClassName(int classId);                          // API 15
const char* SOMGetClassAttribute(int classId, const char* key);    // API 16
int SOMGetClassModule(int classId);                                // API 17
int SOMGetClassMethod(int classId, int i);                         // API 18
int SOMGetClassConstant(int classId, int i);                       // API 19
int SOMGetClassBase(int classId, int i);                           // API 20

enum { kSOMClassHasFactory = 0x1, kSOMClassHasStub = 0x2 };
int SOMGetClassFlags(int classId);                                 // API 21

// API 22: the class's C procedure table `name` of exactly `version`, or null.
const void* SOMGetCInterface(int classId, const char* name, int version);

// API 23 to 25: lookup by name through the class's method-name table
// (own methods and, recursively, those of its bases). The mask says which
// kinds are wanted: kSOMMethod or kSOMGetter answer the entry found,
// kSOMSetter the setter of the attribute named.
int SOMFindMethod(int classId, const char* name, int kindMask);
int SOMFindMethodW(int classId, const unsigned short* name, int kindMask);
// Each method and each attribute (by its getter) once, 0 at the end.
int SOMNextClassMethod(int classId, int previous);

// API 26: a new object of a creatable class as a handle of `framework`;
// 0 with the error record filled when that fails.
SOMHandle_s SOMCreateInstance(int classId, int framework, SOMErrorInfo_s* error, void* data);
// API 27: a host object as an engine stub of a host-interface class.
SOMHandle_s SOMImportObject(int classId, int framework, void* foreignPeer);

const char* SOMGetMethodName(int method);                          // API 28
const char* SOMGetMethodAttribute(int method, const char* key);    // API 29
int SOMGetMethodKind(int method);                                  // API 30
int SOMGetMethodReturnType(int method);                            // API 31
int SOMGetMethodParameterCount(int method);                        // API 32
int SOMGetMethodParameterType(int method, int i);                  // API 33
int SOMGetMethodDefaultCount(int method);                          // API 34
// API 35: the default of parameter i, strings in the framework's encoding.
bool SOMGetMethodDefaultValue(int framework, int method, int i, SOMVariant_s* out);

const char* SOMGetConstantName(int constant);                      // API 36
const char* SOMGetConstantAttribute(int constant, const char* key); // API 37
int SOMGetConstantClass(int constant);                             // API 38
int SOMGetConstantModule(int constant);                            // API 39
bool SOMGetConstantValue(int framework, int constant, SOMVariant_s* out); // API 40

// API 54: the innermost package call in progress, or null.
SOMCallFrame_s* SOMStackGet();

// API 55 to 57: call method `method` on the object behind `handle`.
bool SOMInvoke(int framework, SOMHandle_s handle, int method, int argc, SOMVariant_s* argv,
               SOMVariant_s* result, SOMErrorInfo_s* error, void* data);
bool SOMInvokeV(int framework, SOMHandle_s handle, int method, int argc, void* result,
                SOMErrorInfo_s* error, void* data, ...);
bool SOMInvokeVA(int framework, SOMHandle_s handle, int method, int argc, void* result,
                 SOMErrorInfo_s* error, void* data, va_list arguments);

// Frees every class's method-name table (they are rebuilt on next use).
void SOMFreeMethodNameTables();

// The package's part of unloading the library: unregisters every framework
// still registered (their delete procedures run and the objects they held
// are cleaned up), frees the registry and the method-name tables. A second
// call finds nothing left to do.
void SOMPackageTerminate();

#endif // SOM_PACKAGE_H
