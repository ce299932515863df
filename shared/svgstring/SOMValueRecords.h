// The object model's value records: the typed variant in which values
// cross between the engine, the plug-in and the script binding, with its
// type codes, string encodings, handles and byte blocks. They live in the
// foundation because its string converts itself to and from a string
// variant; the rest of the object model's records (SOMRecords.h) build on
// them. A C header that depends on nothing but the C library.
//
// The records keep every code of the 32-bit interface they come from; on a
// 64-bit machine they hold real pointers, so sizes are whatever sizeof()
// says.
#ifndef SOM_VALUE_RECORDS_H
#define SOM_VALUE_RECORDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Type codes of type lists, constants and variants.
enum {
    kSOMTypeVoid = -1,
    kSOMTypeNoValue2 = -2,
    kSOMTypeBoolean = -3,
    kSOMTypeNoValue4 = -4,
    kSOMTypeInt8 = -5,
    kSOMTypeString = -6,
    kSOMTypeShort = -7,
    kSOMTypeUnsignedShort = -8,
    kSOMTypeLong = -9,
    kSOMTypeUnsignedLong = -10,
    kSOMTypeInt64 = -11,
    kSOMTypeUnsignedInt64 = -12,
    kSOMTypeFloat = -13,
    kSOMTypeDouble = -14,
    kSOMTypeBinary = -15,
    kSOMTypeNullObject = 0
    // 1 to 137: an object of that class, held as a handle.
};

// String encodings (subtypes) of a string variant.
enum {
    kSOMStringUTF8 = 1,      // shared XPString buffer; the variant owns one count
    kSOMStringUTF16 = 2,     // NUL-terminated UTF-16 array of its own
    kSOMStringPlatform = 4   // NUL-terminated platform multibyte string of its own
};

// The handle by which a framework names an engine object: an opaque,
// pointer-sized small integer.
typedef struct SOMHandleOpaque_s* SOMHandle_s;

// A (pointer, length) byte block, owned by the side that made it.
typedef struct SOMBinary_s {
    const void* data;
    uint32_t length;
} SOMBinary_s;

// A typed value. `encoding` is the string subtype for strings and ignored
// otherwise; the value lies in the union according to `type`.
typedef struct SOMVariant_s {
    int32_t type;
    uint32_t encoding;
    union {
        int32_t b;           // boolean: zero or not
        int32_t i;           // 8-bit, short and long integers
        uint32_t u;          // unsigned short and unsigned long
        int64_t i64;         // 64-bit integers
        float f;
        double d;
        void* str;           // string text, by encoding
        SOMBinary_s bin;
        SOMHandle_s handle;  // object of a class, 0 for the null object
    } value;
} SOMVariant_s;

#ifdef __cplusplus
}
#endif

#endif // SOM_VALUE_RECORDS_H
