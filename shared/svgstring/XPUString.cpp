/*
 * Keeps text as UTF-8 and offers UTF-16 positions over it. Setting the text recomputes the hint
 * and the character count, and the UTF-16 array is built from them at the first request and kept
 * until the text changes. Substrings, searches and replacements work on that array, and a
 * replacement turns the joined units back into UTF-8. Code that changes the text must discard the
 * array and call UpdateDetails, because unicode_str returns an existing array unchecked and sizes
 * a new one by the hint and count.
 */
#include "XPUString.h"

#include <cstring>
#include <functional>

#include "Buffer.h"
#include "UTF8Sequence.h"
#include "XPMemory.h"

namespace {

const unsigned short kNoCharacter = 0xFFFE;

bool isHighSurrogate(unsigned short unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(unsigned short unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Swapping turns 0x3DD8 into 0xD83D; the cast cuts off the bits that the left shift moves above
// 16.
unsigned short readUnit(const unsigned short* units, long i, bool byteSwapped)
{
    const unsigned short unit = units[i];
    return byteSwapped ? static_cast<unsigned short>((unit >> 8) | (unit << 8)) : unit;
}

// Takes a 64-bit count so that the limit is tested before narrowing: 0x100000005 would otherwise
// pass as 5. The limit is the max_size of XPString.
XPString::size_type checkedByteCount(unsigned long long n)
{
    if (n > 0xFFFFFFFDull)
        throw XPString::XPStringException(XPString::XPStringException::kLengthError);
    return static_cast<XPString::size_type>(n);
}

bool lies(const void* p, const void* begin, std::size_t bytes)
{
    if (!p || !begin)
        return false;
    const char* q = static_cast<const char*>(p);
    const char* b = static_cast<const char*>(begin);
    // The end is exclusive. std::less orders unrelated pointers consistently, which the built-in
    // operators do not promise.
    return std::less_equal<const char*>()(b, q) && std::less<const char*>()(q, b + bytes);
}

} // namespace

XPUString::XPUString() : m_hint(kHintASCII), m_count(0), m_unicode(nullptr), m_unicodeLength(0)
{
}

// The members get their values first because setData discards the old array, and m_unicode must
// not be indeterminate by then.
XPUString::XPUString(const char* utf8, long n)
    : m_hint(kHintASCII), m_count(0), m_unicode(nullptr), m_unicodeLength(0)
{
    setData(utf8, n);
}

XPUString::XPUString(const unsigned short* units, long n, bool byteSwapped)
    : m_hint(kHintASCII), m_count(0), m_unicode(nullptr), m_unicodeLength(0)
{
    setData(units, n, byteSwapped);
}

// The UTF-16 array is left behind, so two objects do not free the same one. A form lowercased in
// place is therefore not carried over.
XPUString::XPUString(const XPUString& other)
    : m_text(other.m_text), m_hint(other.m_hint), m_count(other.m_count), m_unicode(nullptr),
      m_unicodeLength(0)
{
}

XPUString& XPUString::operator=(const XPUString& other)
{
    if (this != &other) {
        dropCache();
        m_text = other.m_text;
        m_hint = other.m_hint;
        m_count = other.m_count;
    }
    return *this;
}

XPUString::~XPUString()
{
    dropCache();
}

// Pointers obtained earlier from unicode_str are invalid after this.
void XPUString::dropCache()
{
    svg_free(m_unicode);
    m_unicode = nullptr;
    m_unicodeLength = 0;
}

void XPUString::setData(const char* utf8, long n)
{
    const unsigned long long count = !utf8 ? 0 : n < 0 ? std::strlen(utf8) : n;
    // The extra byte takes in the terminating NUL. A count of zero reads nothing and needs no
    // copy.
    if (count > 0 && lies(utf8, m_text.c_str(), m_text.length() + 1)) {
        // Emptying the text would overwrite the bytes being set.
        XPString copy(utf8, checkedByteCount(count));
        // The copy has a buffer of its own, so the second call takes the direct way below.
        setData(copy.c_str(), static_cast<long>(copy.length()));
        return;
    }
    dropCache();
    m_text.erase();
    if (utf8)
        m_text.append(utf8, checkedByteCount(count));
    UpdateDetails();
}

void XPUString::setData(const unsigned short* units, long n, bool byteSwapped)
{
    // The units may be this string's own cache; it is freed at the end.
    unsigned short* oldCache = m_unicode;
    // Detached but not freed, since the loops below may still be reading from it.
    m_unicode = nullptr;
    m_unicodeLength = 0;
    m_text.erase();
    // Counting works before any swapping, because a zero unit is zero in both byte orders.
    if (units && n < 0)
        n = static_cast<long>(WCharStrLength(units));
    if (!units)
        n = 0;
    // Walks the code points of the units, each handed to `sink` as UTF-8.
    const auto walk = [&](auto&& sink) {
        char bytes[4];
        for (long i = 0; i < n; ++i) {
            const unsigned short unit = readUnit(units, i, byteSwapped);
            if (unit == 0)
                continue;
            uint32_t codePoint = unit;
            // The test on i + 1 keeps the look-ahead inside the given units. A surrogate without
            // its partner goes on as a code point of its own.
            if (isHighSurrogate(unit) && i + 1 < n) {
                const unsigned short next = readUnit(units, i + 1, byteSwapped);
                if (isLowSurrogate(next)) {
                    // For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    codePoint = 0x10000 + ((unit - 0xD800u) << 10) + (next - 0xDC00u);
                    ++i;
                }
            }
            sink(bytes, UnicodeToUTF8(codePoint, bytes));
        }
    };
    try {
        // Measured first: a long text is kept at the size of its bytes,
        // not at the three bytes a unit can take at most.
        unsigned long long byteCount = 0;
        walk([&](const char*, uint32_t length) { byteCount += length; });
        m_text.reserve(checkedByteCount(byteCount + 1));
        walk([&](const char* bytes, uint32_t length) { m_text.append(bytes, length); });
    } catch (...) {
        // The text may be partly filled by now. The hint and count are brought in line with what
        // it holds before the error goes on.
        svg_free(oldCache);
        UpdateDetails();
        throw;
    }
    svg_free(oldCache);
    UpdateDetails();
}

// Steps from lead byte to lead byte, which needs utf8SequenceLength to answer at least 1. For a,
// U+00E9, U+20AC, U+1F600 it counts 4 characters in 10 bytes and ends with kHintUTF8. The hint can
// only rise, so a short sequence after a long one does not lower it.
void XPUString::UpdateDetails()
{
    m_hint = kHintASCII;
    m_count = 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_text.c_str());
    const uint32_t size = m_text.length();
    for (uint32_t i = 0; i < size;) {
        const uint32_t length = utf8SequenceLength(bytes[i]);
        if (length >= 4)
            m_hint = kHintUTF8;
        else if (length >= 2 && m_hint == kHintASCII)
            m_hint = kHintUnicode;
        ++m_count;
        // A last sequence that claims more bytes than are left is cut, so i ends exactly at size.
        i += length < size - i ? length : size - i;
    }
}

const char* XPUString::getStringHintString(int32_t hint)
{
    switch (hint) {
    case kHintUnknown:
        return "Unknown";
    case kHintASCII:
        return "ASCII";
    case kHintUnicode:
        return "Unicode";
    default:
        return "UTF-8";
    }
}

const char* XPUString::getStringHintString() const
{
    return getStringHintString(m_hint);
}

const char* XPUString::ascii_str() const
{
    return m_hint == kHintASCII ? m_text.c_str() : "";
}

// The array is kept in mutable members, so even const calls write to the object, and threads
// sharing one need a lock. Four characters with kHintUTF8 reserve 9 units, though a, U+00E9,
// U+20AC, U+1F600 fill only 5 and the NUL.
const unsigned short* XPUString::unicode_str() const
{
    if (m_unicode)
        return m_unicode;
    // Only a valid four-byte sequence takes two units.
    const std::size_t capacity =
        (m_hint == kHintUTF8 ? 2 * static_cast<std::size_t>(m_count) : m_count) + 1;
    unsigned short* units =
        static_cast<unsigned short*>(svg_malloc(capacity * sizeof(unsigned short)));
    // Nothing is kept after a failure, so the next call tries again.
    if (!units)
        return nullptr;
    const char* text = m_text.c_str();
    const uint32_t size = m_text.length();
    uint32_t produced = 0;
    uint32_t p = 0;
    // Bounded by the count, on which the size of the array rests, as well as by the bytes.
    for (uint32_t k = 0; k < m_count && p < size; ++k) {
        uint32_t unitCount = 0;
        p += UTF8ToUnicode(text + p, size - p, units + produced, &unitCount);
        produced += unitCount;
    }
    units[produced] = 0;
    m_unicode = units;
    m_unicodeLength = produced;
    return m_unicode;
}

// Builds the array if needed. An answer of 0 means either empty text or a failed allocation;
// unicode_str tells them apart.
uint32_t XPUString::unicodeLength() const
{
    return unicode_str() ? m_unicodeLength : 0;
}

unsigned short XPUString::at(int index) const
{
    // A negative index becomes a huge unsigned one here, so it gives the same range error as an
    // index past the end.
    if (m_hint == kHintASCII)
        return static_cast<unsigned char>(m_text.at(static_cast<XPString::size_type>(index)));
    // Any other text is indexed by UTF-16 unit, like every other position
    // of this class: a character beyond the Basic Multilingual Plane takes
    // two indexes, its two surrogates.
    const unsigned short* units = unicode_str();
    // Comes before the range check, so after a failed allocation even a bad index gets this value
    // and no error.
    if (!units)
        return kNoCharacter;
    if (index < 0 || static_cast<uint32_t>(index) >= m_unicodeLength)
        throw XPString::XPStringException(XPString::XPStringException::kRangeError);
    return units[index];
}

void XPUString::erase()
{
    dropCache();
    m_text.erase();
    UpdateDetails();
}

XPUString XPUString::unicodeSubstr(unsigned long start, unsigned long n) const
{
    const unsigned short* units = unicode_str();
    const unsigned long length = unicodeLength();
    if (!units || start > length)
        return XPUString();
    // Written as a subtraction because start + n could wrap for a very large n, while start is
    // known not to exceed length.
    if (n > length - start)
        n = length - start;
    // A start or end inside a surrogate pair leaves half of it, which is stored as a lone
    // surrogate.
    return XPUString(units + start, static_cast<long>(n), false);
}

// Joins head, inserted text and tail in a separate buffer. The text may be this same object: both
// arrays are read in full before setData frees the old one. A start past the end appends, and n is
// cut to what follows start.
void XPUString::replace(unsigned long start, unsigned long n, const XPUString& text)
{
    const unsigned short* units = unicode_str();
    const unsigned long length = unicodeLength();
    const unsigned short* inserted = text.unicode_str();
    const unsigned long insertedLength = text.unicodeLength();
    if (!units || !inserted)
        throw std::bad_alloc();
    if (start > length)
        start = length;
    if (n > length - start)
        n = length - start;
    // Replacing 2 of 5 units by 4 gives 5 - 2 + 4 = 7.
    const unsigned long total = length - n + insertedLength;
    Buffer<unsigned short> joined;
    joined.Grow(static_cast<uint32_t>(total + 1));
    unsigned short* out = joined.items();
    std::memcpy(out, units, start * sizeof(unsigned short));
    std::memcpy(out + start, inserted, insertedLength * sizeof(unsigned short));
    std::memcpy(out + start + insertedLength, units + start + n,
                (length - start - n) * sizeof(unsigned short));
    setData(out, static_cast<long>(total), false);
}

void XPUString::insert(unsigned long start, const XPUString& text)
{
    replace(start, 0, text);
}

void XPUString::erase(unsigned long start, unsigned long n)
{
    // An empty text still has a non-null array holding just the NUL, so replace does not mistake
    // it for a failed allocation.
    replace(start, n, XPUString());
}

XPUString& XPUString::operator+=(const XPUString& other)
{
    // Joined before setData empties the text, so adding a string to itself doubles it.
    const XPString joined = m_text + other.m_text;
    setData(joined.c_str(), -1);
    return *this;
}

// Until the array is discarded, find, unicodeSubstr and non-ASCII at() see the lowercase units. A
// later replace builds from them too and so carries the lowercase into the UTF-8 text.
void XPUString::inplace_lowercase()
{
    if (unicode_str())
        lowercase(m_unicode);
}

// Compares the pattern at one start after another. With bc in abcabc the last possible start is 6
// - 2 = 4; a backward search from 9 is cut to 4, a forward one from -1 begins at 0, and a negative
// index backwards finds nothing. An empty pattern matches at the first start tried.
int XPUString::find(const XPUString& pattern, int index, bool backwards) const
{
    const unsigned short* units = unicode_str();
    const unsigned short* wanted = pattern.unicode_str();
    if (!units || !wanted)
        return -1;
    const long m = static_cast<long>(pattern.unicodeLength());
    const long last = static_cast<long>(unicodeLength()) - m;
    if (last < 0)
        return -1;
    const std::size_t bytes = static_cast<std::size_t>(m) * sizeof(unsigned short);
    if (backwards) {
        for (long i = index > last ? last : index; i >= 0; --i) {
            if (std::memcmp(units + i, wanted, bytes) == 0)
                return static_cast<int>(i);
        }
    } else {
        for (long i = index < 0 ? 0 : index; i <= last; ++i) {
            if (std::memcmp(units + i, wanted, bytes) == 0)
                return static_cast<int>(i);
        }
    }
    return -1;
}

// Replaces unit by unit, so the length, and with it a cached m_unicodeLength, stays valid. The
// basic Latin, Greek and Cyrillic ranges move by 0x20, as 0x0410 to 0x0430; 0x0401 lies outside
// them and moves by 0x50. Other letters, such as U+00C9, are left as they are.
void XPUString::lowercase(unsigned short* units)
{
    if (!units)
        return;
    for (; *units; ++units) {
        const unsigned short u = *units;
        if ((u >= 'A' && u <= 'Z') || (u >= 0x0391 && u <= 0x03A9) || (u >= 0x0410 && u <= 0x042F))
            *units = static_cast<unsigned short>(u + 0x20);
        else if (u == 0x0401)
            *units = 0x0451;
    }
}

// Accepts the letters that lowercase handles and their lowercase forms. Digits, the underscore and
// accented Latin letters are not word characters here.
bool XPUString::isWordChar(unsigned short u)
{
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0x0391 && u <= 0x03A9) ||
           (u >= 0x03B1 && u <= 0x03C9) || u == 0x0401 || (u >= 0x0410 && u <= 0x044F) ||
           u == 0x0451;
}

uint32_t XPUString::WCharStrLength(const unsigned short* units)
{
    uint32_t n = 0;
    if (units) {
        while (units[n])
            ++n;
    }
    return n;
}
