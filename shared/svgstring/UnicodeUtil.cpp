/*
 * Turns bytes into UTF-16 units and back through procedures held in replaceable slots, and raises
 * an exception when one returns an error status. The slots and the default encoding are shared by
 * the whole process and start with built-in one-to-one versions. Widening asks the size procedure
 * first, grows the buffer to fit and then converts; narrowing writes straight into the caller's
 * fixed buffer. Comparison has a slot of its own, while length and integer parsing use none. The
 * Latin-1 procedures at the end match the slot signatures, so they can be installed in place of
 * the built-in ones.
 */
#include "UnicodeUtil.h"

#include <exception>

#include "UnicodeChar.h"

namespace {

UnicodeStatus builtInToUnicodeSize(const char*, unsigned long byteCount,
                                   unsigned long* unitsNeeded, EncodingInfo*)
{
    *unitsNeeded = byteCount;
    return 0;
}

// Fills as many units as fit and only then reports a short destination, so the part that fits is
// there even on error. The cast to unsigned char matters where char is signed: without it byte
// 0xE9 would widen to 0xFFE9 instead of 0x00E9.
UnicodeStatus builtInConvertToUnicode(const char* bytes, unsigned long byteCount,
                                      unsigned short* units, unsigned long unitCapacity,
                                      EncodingInfo*)
{
    const unsigned long n = byteCount < unitCapacity ? byteCount : unitCapacity;
    for (unsigned long i = 0; i < n; ++i)
        units[i] = static_cast<unsigned char>(bytes[i]);
    return unitCapacity < byteCount ? kUnicodeBufferTooSmall : 0;
}

// One byte per unit plus one for the NUL, so three units need 4.
UnicodeStatus builtInFromUnicodeSize(const unsigned short*, unsigned long unitCount,
                                     unsigned long* bytesNeeded, EncodingInfo*)
{
    *bytesNeeded = unitCount + 1;
    return 0;
}

// Room for the bytes once the caller's NUL is set aside; a zero capacity
// has room for nothing.
unsigned long roomFor(unsigned long byteCapacity, unsigned long unitCount)
{
    // The test for zero comes before the subtraction because 0 - 1 would wrap to the largest
    // unsigned value and let the loops write past the buffer. A capacity of 3 with 3 units gives
    // room for 2.
    const unsigned long room = byteCapacity > 0 ? byteCapacity - 1 : 0;
    return room < unitCount ? room : unitCount;
}

// Keeps the low 8 bits of each unit, so 0x1E9 becomes 0xE9. It writes no NUL itself: it leaves a
// byte free and reports the count, and the caller finishes the buffer.
UnicodeStatus builtInConvertFromUnicode(const unsigned short* units, unsigned long unitCount,
                                        char* bytes, unsigned long byteCapacity,
                                        unsigned long* bytesWritten, EncodingInfo*)
{
    const unsigned long n = roomFor(byteCapacity, unitCount);
    for (unsigned long i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(units[i] & 0xFF);
    *bytesWritten = n;
    return n < unitCount ? kUnicodeBufferTooSmall : 0;
}

int builtInCompare(const unsigned short* a, unsigned long aCount, const unsigned short* b,
                   unsigned long bCount)
{
    while (aCount > 0 && bCount > 0 && *a == *b) {
        ++a;
        ++b;
        --aCount;
        --bCount;
    }
    // Both runs have units left, so they differ here and the unit values decide: 'c' against 'd'
    // gives -1.
    if (aCount > 0 && bCount > 0)
        return static_cast<int>(*a) - static_cast<int>(*b);
    // One run is a prefix of the other, so the longer one sorts after it. The length difference is
    // clamped because long may be wider than int, and a plain cast could change its sign.
    const long difference = static_cast<long>(aCount) - static_cast<long>(bCount);
    return difference > 0 ? (difference > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(difference))
                          : (difference < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<int>(difference));
}

// Initialised with constants, so the slots are ready before constructors of static objects run. No
// lock guards them; install procedures while no other thread converts.
ToUnicodeSizeProc s_toUnicodeSize = builtInToUnicodeSize;
ConvertToUnicodeProc s_convertToUnicode = builtInConvertToUnicode;
FromUnicodeSizeProc s_fromUnicodeSize = builtInFromUnicodeSize;
ConvertFromUnicodeProc s_convertFromUnicode = builtInConvertFromUnicode;
UnicodeCompareProc s_compare = builtInCompare;
EncodingInfo* s_defaultEncoding = nullptr;

// The result is still null when no default has been set, so an installed procedure must be ready
// for a null encoding.
EncodingInfo* chosen(EncodingInfo* encoding)
{
    return encoding ? encoding : s_defaultEncoding;
}

// Any non-zero status throws, and the exception does not carry the code.
void check(UnicodeStatus status)
{
    if (status != 0)
        throw std::exception();
}

} // namespace

// Replaces all four slots at once. A size procedure and its convert procedure must agree, since
// the buffer is sized by one and filled by the other.
void UnicodeUtil::SetConversionProcs(ToUnicodeSizeProc toUnicodeSize,
                                     ConvertToUnicodeProc convertToUnicode,
                                     FromUnicodeSizeProc fromUnicodeSize,
                                     ConvertFromUnicodeProc convertFromUnicode)
{
    s_toUnicodeSize = toUnicodeSize ? toUnicodeSize : builtInToUnicodeSize;
    s_convertToUnicode = convertToUnicode ? convertToUnicode : builtInConvertToUnicode;
    s_fromUnicodeSize = fromUnicodeSize ? fromUnicodeSize : builtInFromUnicodeSize;
    s_convertFromUnicode = convertFromUnicode ? convertFromUnicode : builtInConvertFromUnicode;
}

// Compares addresses, not behaviour: the Latin-1 size procedures only forward to the built-in
// ones, yet installing them makes this false. The compare slot is not considered.
bool UnicodeUtil::UsingDefaultConverters()
{
    return s_toUnicodeSize == builtInToUnicodeSize &&
           s_convertToUnicode == builtInConvertToUnicode &&
           s_fromUnicodeSize == builtInFromUnicodeSize &&
           s_convertFromUnicode == builtInConvertFromUnicode;
}

void UnicodeUtil::SetDefaultEncoding(EncodingInfo* encoding)
{
    s_defaultEncoding = encoding;
}

EncodingInfo* UnicodeUtil::GetDefaultEncoding()
{
    return s_defaultEncoding;
}

void UnicodeUtil::SetCompareProc(UnicodeCompareProc proc)
{
    s_compare = proc ? proc : builtInCompare;
}

int UnicodeUtil::Compare(const unsigned short* a, unsigned long aLength, const unsigned short* b,
                         unsigned long bLength)
{
    return s_compare(a, aLength, b, bLength);
}

unsigned long UnicodeUtil::ToUnicodeSize(const char* bytes, unsigned long n,
                                         EncodingInfo* encoding)
{
    unsigned long units = 0;
    check(s_toUnicodeSize(bytes, n, &units, chosen(encoding)));
    return units;
}

unsigned long UnicodeUtil::FromUnicodeSize(const unsigned short* units, unsigned long n,
                                           EncodingInfo* encoding)
{
    unsigned long bytes = 0;
    check(s_fromUnicodeSize(units, n, &bytes, chosen(encoding)));
    return bytes;
}

void UnicodeUtil::StringToUnicode(const char* bytes, unsigned long n,
                                  Buffer<unsigned short>& buffer, EncodingInfo* encoding)
{
    const unsigned long size = ToUnicodeSize(bytes, n, encoding);
    // Buffer counts in 32 bits, so a larger size would be cut short by the casts below.
    if (size > 0xFFFFFFFFul)
        throw std::exception();
    if (buffer.capacity() < size)
        buffer.Grow(static_cast<uint32_t>(size));
    const UnicodeStatus status =
        s_convertToUnicode(bytes, n, buffer.items(), buffer.capacity(), chosen(encoding));
    // Set before the status is checked, so the count is the computed size even when this throws.
    buffer.setCount(static_cast<uint32_t>(size));
    check(status);
}

void UnicodeUtil::UnicodeToCString(const unsigned short* units, unsigned long n, char* buffer,
                                   unsigned size, EncodingInfo* encoding)
{
    if (size == 0)
        throw std::exception();  // not even room for the NUL
    // Empty text never reaches the procedure and needs only the one byte.
    if (n == 0) {
        buffer[0] = '\0';
        return;
    }
    unsigned long written = 0;
    const UnicodeStatus status =
        s_convertFromUnicode(units, n, buffer, size, &written, chosen(encoding));
    // Terminates before checking the status, so a caller that catches the exception still has a
    // closed string. With size 3 and three units the built-in procedure writes 2 bytes, the NUL
    // goes to index 2, and then check throws. The clamp keeps the NUL inside the buffer if a
    // procedure reports size or more.
    buffer[written < size ? written : size - 1] = '\0';
    check(status);
}

void UnicodeUtil::UnicodeToPascalString(const unsigned short* units, unsigned long n,
                                        unsigned char* buffer, unsigned size,
                                        EncodingInfo* encoding)
{
    if (size == 0)
        throw std::exception();  // not even room for the count byte
    unsigned long written = 0;
    // The whole size is passed although the bytes start one further on: the procedures here set
    // one byte aside for a NUL, and that byte makes up for the count byte. Size 5 thus leaves room
    // for 4 bytes, at buffer[1] to buffer[4].
    const UnicodeStatus status = s_convertFromUnicode(
        units, n, reinterpret_cast<char*>(buffer + 1), size, &written, chosen(encoding));
    buffer[0] = static_cast<unsigned char>(written & 0xFF);
    check(status);
}

// A null pointer counts as length 0.
unsigned long UnicodeUtil::StringLength(const unsigned short* units)
{
    unsigned long n = 0;
    if (units) {
        while (units[n])
            ++n;
    }
    return n;
}

// Skips units that are no digits but remembers them in the result, so "1a2" gives 12 and false. A
// lone sign gives 0 and true; empty or null input gives 0 and false. Only the ASCII signs are
// recognised, and only in first place.
bool UnicodeUtil::StringToInteger(const unsigned short* units, unsigned long n, long& value)
{
    value = 0;
    if (n == 0 || !units)
        return false;
    bool negative = false;
    unsigned long i = 0;
    if (units[0] == '-') {
        negative = true;
        i = 1;
    } else if (units[0] == '+') {
        i = 1;
    }
    bool ok = true;
    unsigned long magnitude = 0;
    for (; i < n; ++i) {
        const int8_t digit = UnicodeChar::GetDecimalDigit(units[i]);
        if (digit < 0)
            ok = false;
        else
            magnitude = magnitude * 10 + static_cast<unsigned long>(digit);
    }
    // Unsigned arithmetic: an absurdly long run of digits wraps instead of
    // overflowing a signed value.
    value = static_cast<long>(negative ? 0ul - magnitude : magnitude);
    return ok;
}

UnicodeStatus SVG_ToUnicodeSizeProc(const char* bytes, unsigned long byteCount,
                                    unsigned long* unitsNeeded, EncodingInfo* encoding)
{
    return builtInToUnicodeSize(bytes, byteCount, unitsNeeded, encoding);
}

// Differs from the built-in procedure in its status: a short destination is cut off and still
// reported as success.
UnicodeStatus SVG_ConvertToUnicodeProc(const char* bytes, unsigned long byteCount,
                                       unsigned short* units, unsigned long unitCapacity,
                                       EncodingInfo*)
{
    const unsigned long n = byteCount < unitCapacity ? byteCount : unitCapacity;
    for (unsigned long i = 0; i < n; ++i)
        units[i] = static_cast<unsigned char>(bytes[i]);
    return 0;
}

UnicodeStatus SVG_FromUnicodeSizeProc(const unsigned short* units, unsigned long unitCount,
                                      unsigned long* bytesNeeded, EncodingInfo* encoding)
{
    return builtInFromUnicodeSize(units, unitCount, bytesNeeded, encoding);
}

// Units above 0xFF become '?' instead of losing their high byte. Text that does not fit is cut
// without an error, so callers can tell only from the bytes written.
UnicodeStatus SVG_ConvertFromUnicodeProc(const unsigned short* units, unsigned long unitCount,
                                         char* bytes, unsigned long byteCapacity,
                                         unsigned long* bytesWritten, EncodingInfo*)
{
    const unsigned long n = roomFor(byteCapacity, unitCount);
    for (unsigned long i = 0; i < n; ++i)
        bytes[i] = units[i] < 256 ? static_cast<char>(units[i]) : '?';
    *bytesWritten = n;
    return 0;
}
