// Plain records of the component object model: what crosses between the
// engine, the plug-in and the script binding. Shared by both libraries, so
// this header depends on nothing but the C library.
//
// The records keep every code, id, count and order of the 32-bit interface
// they come from; on a 64-bit machine they hold real pointers, so sizes are
// whatever sizeof() says.
#ifndef SOM_RECORDS_H
#define SOM_RECORDS_H

#include <stddef.h>
#include <stdint.h>

// The value records (type codes, string encodings, handles, byte blocks
// and variants) sit in the foundation, which converts strings to and from
// variants.
#include "SOMValueRecords.h"

#ifdef __cplusplus
extern "C" {
#endif

// Error record of a failed call: code (0 none, 1 to 19 runtime errors,
// 16777216 unexpected exception, 0x80000000 + exception id for a typed
// exception), extra information, and a static text or null.
typedef struct SOMErrorInfo_s {
    uint32_t code;
    int32_t extra;
    const char* text;
} SOMErrorInfo_s;

enum {
    kSOMErrorMethodNotFound = 12,
    kSOMErrorUnexpectedException = 16777216,
    kSOMErrorTypedException = (int32_t)0x80000000u
};

// {key, value} pairs of C strings ended by a null key.
typedef struct SOMAttribute_s {
    const char* key;
    const char* value;
} SOMAttribute_s;

// A default of a trailing parameter: the value itself for booleans and
// integers, a UTF-8 text (null: null string) for strings, unused for objects.
typedef struct SOMDefault_s {
    const char* name;
    union {
        intptr_t word;
        const char* text;
    } value;
} SOMDefault_s;

// The record a language binding registers with the package (made and
// owned by the binding; the package writes `id` and `handleBits`).
typedef struct SOMFramework_s SOMFramework_s;
typedef SOMHandle_s (*SOMGetHandleProc)(const SOMFramework_s* framework, void* foreignObject);
typedef void (*SOMDeleteProc)(const SOMFramework_s* framework, void* peer, void* data);
typedef int (*SOMDispatchProc)(const SOMFramework_s* framework, SOMHandle_s handle, int method,
                               int argc, const SOMVariant_s* argv, SOMVariant_s* result,
                               SOMErrorInfo_s* error);
typedef void* (*SOMFindProc)(const SOMFramework_s* framework, const char* objectName, int mode);

enum {
    kSOMFrameworkNoHandleTable = 0x1,
    kSOMFrameworkPeerIndexA = 0x01000000,
    kSOMFrameworkPeerIndexB = 0x02000000,
    kSOMFrameworkUntrustedScript = 0x10000000
};

struct SOMFramework_s {
    uint32_t size;              // sizeof(SOMFramework_s)
    const char* name;
    int32_t id;                 // in: wanted id, 0 for any; out: the id given
    uint32_t flags;
    uint32_t stringEncoding;    // kSOMStringUTF8, kSOMStringUTF16 or kSOMStringPlatform
    uint32_t handleBits;        // 0 means 32 (written back as 32)
    uint32_t reserved;
    SOMGetHandleProc getHandle;
    SOMDeleteProc deleteProc;
    SOMDispatchProc dispatch;
    SOMFindProc find;
};

// Procedure types of the class table and of call thunks.
typedef struct SOMObjectOpaque_s SOMObjectRef;  // a SOMObject* seen from C
typedef void* (*SOMStubCreateProc)(const SOMFramework_s* framework, void* peer);
typedef void* (*SOMFactoryProc)(void);
typedef const void* (*SOMCInterfaceProc)(const char* name, int version);

typedef struct SOMModuleInfo_s {
    const char* name;
    int32_t firstClass;
    int32_t classCount;
    int32_t firstConstant;
    int32_t constantCount;
    int32_t firstException;
    int32_t exceptionCount;
    const SOMAttribute_s* attributes;
} SOMModuleInfo_s;

typedef struct SOMExceptionInfo_s {
    const char* name;
    int32_t module;
    const SOMAttribute_s* attributes;
    // Message of a failed call: returns a new XPString* (engine side only).
    void* messageFunction;
} SOMExceptionInfo_s;

// Method-name table of one class, built on the first name lookup.
typedef struct SOMNameEntry_s {
    char* name;          // owned copy, null for an empty entry
    int32_t method;
    uint8_t alias;       // 1 for the "get"/"set" alias names
} SOMNameEntry_s;

typedef struct SOMNameTable_s {
    uint32_t size;       // a prime
    SOMNameEntry_s* entries;
} SOMNameTable_s;

typedef struct SOMClassInfo_s {
    const char* name;
    int32_t module;
    int32_t baseCount;
    const int32_t* bases;
    int32_t* baseOffsets;     // written at library load where layout decides
    int32_t firstMethod;
    int32_t methodCount;
    int32_t firstConstant;
    int32_t constantCount;
    const SOMAttribute_s* attributes;
    SOMNameTable_s* nameTable;
    SOMStubCreateProc stubCreate;
    SOMFactoryProc factory;
    SOMCInterfaceProc cInterface;
} SOMClassInfo_s;

// A call thunk unpacks variants and calls a bound member (engine side).
typedef struct SOMSignature_s {
    int32_t letterCount;
    const char* letters;        // result first: V Z S H I F Y P
    const int32_t* typeCodes;   // one generic code per letter
    void* thunk;
} SOMSignature_s;

enum { kSOMMethod = 1, kSOMSetter = 2, kSOMGetter = 4 };

typedef struct SOMMethodInfo_s {
    const char* name;
    int32_t kind;
    int32_t declaringClass;
    const SOMSignature_s* signature;
    const int32_t* types;       // result type, then one per parameter
    int32_t defaultCount;
    const SOMDefault_s* defaults;
    const SOMAttribute_s* attributes;
    // The bound member, stored by the engine as an opaque record (a C++
    // member-function pointer is two words on this ABI).
    const void* binding;
} SOMMethodInfo_s;

typedef struct SOMConstantInfo_s {
    const char* name;
    int32_t owner;              // class id when positive, -module when negative
    const SOMAttribute_s* attributes;
    int32_t type;
    union {
        int32_t i;
        uint32_t u;
        const char* text;
    } value;
} SOMConstantInfo_s;

// A client's list of names to resolve to package ids (API 2). Each list
// ends with an entry whose name is null; ids are written in place.
typedef struct SOMImportMethod_s {
    const char* name;
    int32_t id;                          // in: wanted kinds (0 any); out: method id or 0
    struct SOMImportMethod_s* more;      // a further list for the same class, or null
} SOMImportMethod_s;

typedef struct SOMImportClass_s {
    const char* name;
    int32_t id;                          // out: class id or 0
    SOMImportMethod_s* methods;
} SOMImportClass_s;

typedef struct SOMImportModule_s {
    const char* name;
    int32_t id;                          // out: module index or 0
    SOMImportClass_s* classes;
} SOMImportModule_s;

// One package call in progress (API 54 answers the innermost).
typedef struct SOMCallFrame_s {
    int32_t classId;                     // the method's class, or the class being created
    int32_t method;                      // 0 while an object is being created
    int32_t depth;                       // 0 for the outermost frame
    const SOMFramework_s* framework;     // the calling framework
    void* data;                          // the caller's data word
    struct SOMCallFrame_s* previous;     // null for the outermost frame
} SOMCallFrame_s;

// Number of package functions in the descriptor.
enum { kSOMPackageFunctionCount = 58 };

typedef void (*SOMPackageFunction)(void);

// The package descriptor returned by SOMPackageGetEntryPoints(1).
typedef struct SOMEntryPoints_s {
    int32_t format;             // 1
    const char* maker;          // "Kelvo"
    const char* product;        // "Vistane"
    const char* package;        // "derizedi"
    const char* version;        // "3.01z88"
    int32_t majorVersion;       // 3
    int32_t minorVersion;       // 0
    int32_t build;              // 136
    const SOMModuleInfo_s* modules;
    const SOMExceptionInfo_s* exceptions;
    const SOMClassInfo_s* classes;
    const SOMMethodInfo_s* methods;
    const SOMConstantInfo_s* constants;
    // API 0 to 57, each cast back to its own prototype by the caller.
    SOMPackageFunction functions[kSOMPackageFunctionCount];
} SOMEntryPoints_s;

#ifdef __cplusplus
}
#endif

#endif // SOM_RECORDS_H
