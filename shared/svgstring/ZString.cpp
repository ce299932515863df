/*
 * Builds UTF-16 text from message keys, numbers, bytes or units, fills in its numbered parameters
 * and copies it out. The text is held as one UnicodeRun, and a change assigns a whole run instead
 * of editing units in place. Numbers and byte strings both pass through StringToPooledUnicode. The
 * size functions tell a caller how large a buffer the matching copy function needs.
 */
#include "ZString.h"

#include "Dictionary.h"
#include "UnicodeUtil.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {
const unsigned short kHat = '^';

// UnicodeUtil takes unsigned sizes; a larger buffer is simply not used past that.
unsigned clampSize(unsigned long size)
{
    // Where unsigned long has 32 bits the comparison is never true and the size passes unchanged.
    return size > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<unsigned>(size);
}
} // namespace

ZString::ZString(const char* key, unsigned long length)
    : m_run(Dictionary::Lookup(key, length))
{
}

ZString::ZString(long n)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters and a NUL, so 32 always
    // suffice.
    char text[32];
    const int written = std::snprintf(text, sizeof text, "%ld", n);
    m_run = StringToPooledUnicode(reinterpret_cast<const unsigned char*>(text),
                                  static_cast<unsigned long>(written), nullptr);
}

unsigned long ZString::CountHatOccurrences(unsigned short c) const
{
    const unsigned short* units = m_run.Units();
    unsigned long count = 0;
    // Starts at 1 because the first unit has nothing before it; an empty run is never read.
    for (unsigned long i = 1; i < m_run.Length(); ++i)
        if (units[i] == c && units[i - 1] == kHat)
            ++count;
    return count;
}

void ZString::Replace(unsigned char n, const ZString& value)
{
    // Beyond 9, '0' + n is no longer a digit: 10 would search for "^:".
    if (n > 9)
        return;
    const unsigned short digit = static_cast<unsigned short>('0' + n);
    const unsigned long occurrences = CountHatOccurrences(digit);
    if (occurrences == 0)
        return;

    const unsigned long length = m_run.Length();
    const unsigned long valueLength = value.Length();
    // Each two-unit parameter gives way to the value: "File ^1 not found" with "x.svg" is 17 - 2 +
    // 5 = 20 units.
    const unsigned long newLength = length - 2 * occurrences + occurrences * valueLength;
    if (valueLength > 0x7FFFFFFFul || newLength > 0x7FFFFFFFul)
        throw std::exception();
    Buffer<unsigned short> buffer;
    buffer.Grow(static_cast<uint32_t>(newLength ? newLength : 1));
    unsigned short* out = buffer.items();
    // Keep the value's units alive and in place even when value is *this.
    const UnicodeRun valueRun = value.m_run;
    const unsigned short* valueUnits = valueRun.Units();

    const unsigned short* units = m_run.Units();
    unsigned long at = 0;
    bool hatHeld = false;
    // A "^" is held back until the next unit shows whether it starts the parameter. In "^^1" the
    // second "^" releases the first and is held in its turn, then "1" completes the match, leaving
    // "^" and the value. This finds the same matches as CountHatOccurrences, which the buffer's
    // size depends on. Inserted units are not scanned again.
    for (unsigned long i = 0; i < length; ++i) {
        const unsigned short unit = units[i];
        if (hatHeld) {
            hatHeld = false;
            if (unit == digit) {
                std::memcpy(out + at, valueUnits, valueLength * sizeof(unsigned short));
                at += valueLength;
                continue;
            }
            out[at++] = kHat;
        }
        if (unit == kHat)
            hatHeld = true;
        else
            out[at++] = unit;
    }
    if (hatHeld)
        out[at++] = kHat;
    m_run = UnicodeRun(at, out);
}

void ZString::BackDoorAssignUnicode(const unsigned short* units)
{
    if (!units) {
        m_run.Clear();
        return;
    }
    m_run = UnicodeRun(UnicodeUtil::StringLength(units), units);
}

void ZString::BackDoorAssignCString(const char* text, EncodingInfo* encoding)
{
    if (!text) {
        m_run.Clear();
        return;
    }
    m_run = StringToPooledUnicode(reinterpret_cast<const unsigned char*>(text), std::strlen(text), encoding);
}

unsigned long ZString::BackDoorGetUnicodeSize() const
{
    return m_run.Length() + 1;
}

void ZString::BackDoorGetUnicode(unsigned short* buffer, unsigned long size, bool mustFit) const
{
    if (!buffer || size == 0)
        throw std::exception();
    const unsigned long needed = m_run.Length() + 1;
    // Both sizes are at least 1 here, so the subtraction cannot wrap. "Hello" needs 6; a size of 3
    // copies 2 units and leaves room for the NUL.
    const unsigned long copied = (needed < size ? needed : size) - 1;
    if (copied > 0)
        std::memcpy(buffer, m_run.Units(), copied * sizeof(unsigned short));
    buffer[copied] = 0;
    if (mustFit && size < needed)
        throw std::exception();
}

unsigned long ZString::BackDoorGetCStringSize(EncodingInfo* encoding) const
{
    return UnicodeUtil::FromUnicodeSize(m_run.Units(), m_run.Length(), encoding);
}

unsigned long ZString::BackDoorGetPascalStringSize(EncodingInfo* encoding) const
{
    // A Pascal string's length byte takes the place of a C string's NUL, so both sizes come from
    // the same call.
    return UnicodeUtil::FromUnicodeSize(m_run.Units(), m_run.Length(), encoding);
}

void ZString::BackDoorGetCString(char* buffer, unsigned long size, bool, EncodingInfo* encoding) const
{
    if (!buffer || size == 0)
        throw std::exception();
    UnicodeUtil::UnicodeToCString(m_run.Units(), m_run.Length(), buffer, clampSize(size), encoding);
}

void ZString::BackDoorGetPascalString(unsigned char* buffer, unsigned long size, bool,
                                      EncodingInfo* encoding) const
{
    if (!buffer || size == 0)
        throw std::exception();
    UnicodeUtil::UnicodeToPascalString(m_run.Units(), m_run.Length(), buffer, clampSize(size), encoding);
}

UnicodeRun ZString::StringToPooledUnicode(const unsigned char* bytes, unsigned long n, EncodingInfo* encoding)
{
    if (n > 0x7FFFFFFFul)
        throw std::exception();
    Buffer<unsigned short> buffer;
    buffer.Grow(static_cast<uint32_t>(n ? n : 1));
    UnicodeUtil::StringToUnicode(reinterpret_cast<const char*>(bytes), n, buffer, encoding);
    // The length is the buffer's count after conversion, not n, since several bytes can make one
    // unit.
    return UnicodeRun(buffer.count(), buffer.items());
}
