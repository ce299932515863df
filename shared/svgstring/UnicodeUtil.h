// Byte-to-UTF-16 conversion through replaceable procedures, plus small
// UTF-16 helpers, used by the localised strings. The built-in procedures
// widen and narrow bytes one to one; a dictionary loader may install the
// Latin-1 set below. A procedure's error status makes the operations here
// throw std::exception.
#ifndef UNICODE_UTIL_H
#define UNICODE_UTIL_H

#include <cstdint>

#include "Buffer.h"

// Opaque description of a byte encoding, handed through to the procedures.
struct EncodingInfo;

// Status of a conversion procedure: 0 for success, else an error code.
typedef int32_t UnicodeStatus;

// The status of a destination that is too small: "BUFF" read big-endian.
const UnicodeStatus kUnicodeBufferTooSmall = 0x42554646;

typedef UnicodeStatus (*ToUnicodeSizeProc)(const char* bytes, unsigned long byteCount,
                                           unsigned long* unitsNeeded, EncodingInfo* encoding);
typedef UnicodeStatus (*ConvertToUnicodeProc)(const char* bytes, unsigned long byteCount,
                                              unsigned short* units, unsigned long unitCapacity,
                                              EncodingInfo* encoding);
typedef UnicodeStatus (*FromUnicodeSizeProc)(const unsigned short* units, unsigned long unitCount,
                                             unsigned long* bytesNeeded, EncodingInfo* encoding);
typedef UnicodeStatus (*ConvertFromUnicodeProc)(const unsigned short* units,
                                                unsigned long unitCount, char* bytes,
                                                unsigned long byteCapacity,
                                                unsigned long* bytesWritten,
                                                EncodingInfo* encoding);
typedef int (*UnicodeCompareProc)(const unsigned short* a, unsigned long aCount,
                                  const unsigned short* b, unsigned long bCount);

class UnicodeUtil {
public:
    // A null argument puts the built-in procedure back into its slot.
    static void SetConversionProcs(ToUnicodeSizeProc toUnicodeSize,
                                   ConvertToUnicodeProc convertToUnicode,
                                   FromUnicodeSizeProc fromUnicodeSize,
                                   ConvertFromUnicodeProc convertFromUnicode);
    static bool UsingDefaultConverters();

    static void SetDefaultEncoding(EncodingInfo* encoding);
    static EncodingInfo* GetDefaultEncoding();

    static void SetCompareProc(UnicodeCompareProc proc);
    static int Compare(const unsigned short* a, unsigned long aLength, const unsigned short* b,
                       unsigned long bLength);

    // A null encoding means the default encoding.
    static unsigned long ToUnicodeSize(const char* bytes, unsigned long n,
                                       EncodingInfo* encoding = nullptr);
    static unsigned long FromUnicodeSize(const unsigned short* units, unsigned long n,
                                         EncodingInfo* encoding = nullptr);
    // The buffer's count becomes the number of units.
    static void StringToUnicode(const char* bytes, unsigned long n, Buffer<unsigned short>& buffer,
                                EncodingInfo* encoding = nullptr);
    // Writes the bytes and a NUL into a buffer of size bytes.
    static void UnicodeToCString(const unsigned short* units, unsigned long n, char* buffer,
                                 unsigned size, EncodingInfo* encoding = nullptr);
    // Writes the byte count (low 8 bits) into buffer[0], the bytes after it.
    static void UnicodeToPascalString(const unsigned short* units, unsigned long n,
                                      unsigned char* buffer, unsigned size,
                                      EncodingInfo* encoding = nullptr);
    static unsigned long StringLength(const unsigned short* units);
    // Decimal digits of any script after an optional sign; false when a
    // unit is no digit (the walk goes on).
    static bool StringToInteger(const unsigned short* units, unsigned long n, long& value);
};

// The Latin-1 procedure set: units below 256 map to their byte, any other
// unit to "?"; none reports an error.
UnicodeStatus SVG_ToUnicodeSizeProc(const char* bytes, unsigned long byteCount,
                                    unsigned long* unitsNeeded, EncodingInfo* encoding);
UnicodeStatus SVG_ConvertToUnicodeProc(const char* bytes, unsigned long byteCount,
                                       unsigned short* units, unsigned long unitCapacity,
                                       EncodingInfo* encoding);
UnicodeStatus SVG_FromUnicodeSizeProc(const unsigned short* units, unsigned long unitCount,
                                      unsigned long* bytesNeeded, EncodingInfo* encoding);
UnicodeStatus SVG_ConvertFromUnicodeProc(const unsigned short* units, unsigned long unitCount,
                                         char* bytes, unsigned long byteCapacity,
                                         unsigned long* bytesWritten, EncodingInfo* encoding);

#endif // UNICODE_UTIL_H
