// The engine-wide string: a counted run of UTF-8 bytes in one heap block
// shared copy-on-write between copies. A string without a block is null;
// a string with a block of length 0 is empty but present. The two compare
// equal, but a null string crosses to scripts as null and an empty one as "".
//
// Block layout (from svg_malloc): three 32-bit header words (capacity,
// length, extra owners), then capacity + 1 character bytes ending in NUL.
// The object holds only a pointer to the first character byte.
#ifndef XP_STRING_H
#define XP_STRING_H

#include <cstdint>

#include "SOMValueRecords.h"

class XPString {
public:
    typedef uint32_t size_type;

    // As a count: up to the end; as a result: not found.
    static constexpr size_type npos = 0xFFFFFFFFu;

    // The only failure of string operations.
    class XPStringException {
    public:
        enum { kLengthError = 1, kRangeError = 2 };
        explicit XPStringException(int32_t code) : m_code(code) {}
        int32_t code() const { return m_code; }

    private:
        int32_t m_code;
    };

    // Construction. The default string and one made from a null C string
    // are null; a copy shares the source's block.
    XPString() : m_ptr(nullptr) {}
    XPString(const XPString& other) : m_ptr(other.m_ptr)
    {
        if (m_ptr)
            ++header()->extraOwners;
    }
    XPString(XPString&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    XPString(const XPString& other, size_type pos, size_type n = npos);
    XPString(const char* text, size_type n);
    XPString(const char* text);
    XPString(size_type n, char c);
    // From a string variant (type -6): shares a UTF-8 buffer, converts
    // UTF-16 and platform text; anything else gives null.
    explicit XPString(const SOMVariant_s& variant);
    ~XPString()
    {
        if (m_ptr)
            giveUpBlock(m_ptr);
    }

    // An empty string that has a block (not null).
    static XPString emptyNonNullXPString();

    XPString& operator=(const XPString& other)
    {
        // Taking over a whole non-empty string shares its block: by far the
        // most common assignment, so it stays inline.
        char* shared = other.m_ptr;
        if (!shared || headerOf(shared)->length == 0)
            return assign(other);
        if (shared != m_ptr) {
            ++headerOf(shared)->extraOwners;
            if (m_ptr)
                giveUpBlock(m_ptr);
            m_ptr = shared;
        }
        return *this;
    }
    XPString& operator=(XPString&& other) noexcept
    {
        if (this != &other) {
            if (m_ptr)
                giveUpBlock(m_ptr);
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
        }
        return *this;
    }
    XPString& operator=(const char* text);
    XPString& operator=(char c);

    XPString& assign(const XPString& other);
    XPString& assign(const XPString& other, size_type spos, size_type sn);
    XPString& assign(const char* text, size_type n);
    XPString& assign(const char* text);
    XPString& assign(size_type n, char c);

    XPString& append(const XPString& other);
    XPString& append(const XPString& other, size_type spos, size_type sn);
    // n = npos measures the text up to its NUL.
    XPString& append(const char* text, size_type n);
    XPString& append(const char* text);
    XPString& append(size_type n, char c);
    XPString& operator+=(const XPString& other);
    XPString& operator+=(const char* text);
    XPString& operator+=(char c);

    XPString& insert(size_type pos, const XPString& other);
    XPString& insert(size_type pos, const XPString& other, size_type spos, size_type sn);
    XPString& insert(size_type pos, const char* text, size_type n);
    XPString& insert(size_type pos, const char* text);
    XPString& insert(size_type pos, size_type n, char c);

    XPString& erase(size_type pos = 0, size_type n = npos);

    XPString& replace(size_type pos, size_type n, const XPString& other);
    XPString& replace(size_type pos, size_type n, const XPString& other, size_type spos,
                      size_type sn);
    XPString& replace(size_type pos, size_type n, const char* text, size_type sn);
    XPString& replace(size_type pos, size_type n, const char* text);
    XPString& replace(size_type pos, size_type n, size_type count, char c);

    // Element access. `at` checks (range error when pos >= length); const
    // `operator[]` does not (pos == length gives the NUL). The mutable forms
    // make the block private first; a null string or a position at or past
    // the end yields a scratch NUL, so a stray write corrupts nothing.
    char& at(size_type pos);
    const char& at(size_type pos) const;
    char& operator[](size_type pos);
    const char& operator[](size_type pos) const
    {
        if (!m_ptr || pos > header()->length)
            return *_Nullstr();
        return m_ptr[pos];
    }

    // Never null: a null string gives a static empty text.
    const char* c_str() const { return m_ptr ? m_ptr : _Nullstr(); }
    const char* data() const { return c_str(); }

    size_type length() const { return m_ptr ? header()->length : 0; }
    size_type size() const { return length(); }
    size_type max_size() const;
    size_type capacity() const { return m_ptr ? header()->capacity : 0; }
    bool empty() const { return length() == 0; }
    // True when the string has no block.
    bool isNull() const { return m_ptr == nullptr; }

    void resize(size_type n, char c);
    void resize(size_type n);
    void reserve(size_type n = 0);

    // Copies min(n, length - pos) bytes without a NUL; returns the count.
    size_type copy(char* destination, size_type n, size_type pos = 0) const;
    void swap(XPString& other);
    XPString substr(size_type pos = 0, size_type n = npos) const;

    // Searches answer a byte index or npos.
    size_type find(const XPString& pattern, size_type pos = 0) const;
    size_type find(const char* pattern, size_type pos, size_type n) const;
    size_type find(const char* pattern, size_type pos = 0) const;
    size_type find(char c, size_type pos = 0) const;

    size_type rfind(const XPString& pattern, size_type pos = npos) const;
    size_type rfind(const char* pattern, size_type pos, size_type n) const;
    size_type rfind(const char* pattern, size_type pos = npos) const;
    size_type rfind(char c, size_type pos = npos) const;

    size_type find_first_of(const XPString& set, size_type pos = 0) const;
    size_type find_first_of(const char* set, size_type pos, size_type n) const;
    size_type find_first_of(const char* set, size_type pos = 0) const;
    size_type find_first_of(char c, size_type pos = 0) const;

    size_type find_last_of(const XPString& set, size_type pos = npos) const;
    size_type find_last_of(const char* set, size_type pos, size_type n) const;
    size_type find_last_of(const char* set, size_type pos = npos) const;
    size_type find_last_of(char c, size_type pos = npos) const;

    size_type find_first_not_of(const XPString& set, size_type pos = 0) const;
    size_type find_first_not_of(const char* set, size_type pos, size_type n) const;
    size_type find_first_not_of(const char* set, size_type pos = 0) const;
    size_type find_first_not_of(char c, size_type pos = 0) const;

    size_type find_last_not_of(const XPString& set, size_type pos = npos) const;
    size_type find_last_not_of(const char* set, size_type pos, size_type n) const;
    size_type find_last_not_of(const char* set, size_type pos = npos) const;
    size_type find_last_not_of(char c, size_type pos = npos) const;

    // Negative, zero or positive, bytes compared as unsigned values.
    int compare(const XPString& other) const;
    int compare(size_type pos, size_type n, const XPString& other) const;
    int compare(size_type pos, size_type n, const XPString& other, size_type spos,
                size_type sn) const;
    int compare(const char* text) const;
    int compare(size_type pos, size_type n, const char* text) const;
    int compare(size_type pos, size_type n, const char* text, size_type sn) const;

    // Conversions into a string that has no block yet (they do not release
    // a previous one). A null text gives null. n = -1: up to the NUL.
    void initUTF8(const char* text, int n);
    void initUTF16(const unsigned short* text, int n);
    void initPlatform(const char* text, int n);
    // Releases the block, then initPlatform.
    void assignFromPlatformString(const char* text, int n);

    // String variants: subtype 1 (kSOMStringUTF8) hands out one count of
    // this block, 2 a new UTF-16 array, 4 a new platform string. A null
    // string gives a null value. An unknown subtype gives false.
    bool toStringVariant(SOMVariant_s* variant, unsigned subtype) const;
    // Frees what a string variant owns and sets its type to 0.
    static void releaseStringVariant(SOMVariant_s* variant);
    // Subtype 0 keeps the source's subtype; source and destination may be
    // the same variant (converted in place).
    static void copyStringVariant(const SOMVariant_s* source, SOMVariant_s* destination,
                                  unsigned subtype);

private:
    struct Header {
        uint32_t capacity;
        uint32_t length;
        uint32_t extraOwners;
    };

    // The header words stay 32 bits wide on every machine: string variants
    // hand the buffer to the other library, which reads the same layout.
    Header* header() const { return headerOf(m_ptr); }
    static Header* headerOf(const char* characters)
    {
        return reinterpret_cast<Header*>(const_cast<char*>(characters) - sizeof(Header));
    }
    // One owner fewer; the last one frees the block.
    static void giveUpBlock(char* characters)
    {
        Header* h = headerOf(characters);
        if (h->extraOwners > 0)
            --h->extraOwners;
        else
            freeBlock(h);
    }
    static void freeBlock(Header* header);

    bool _Grow(size_type n, bool trim);
    void _Copy(size_type n);
    void _Tidy(bool built);
    void _Eos(size_type n);
    void _Freeze();
    void _Split();
    [[noreturn]] static void _Xlen();
    [[noreturn]] static void _Xran();
    static const char* _Nullstr() { return &s_nullstr; }
    static const char s_nullstr;
    static char* _Psum(char* p, size_type n);
    static size_type _Pdif(const char* p, const char* base);
    static void _move(char* destination, const char* source, size_type n);
    static void _assign(char* destination, size_type n, char c);
    static const char* _find(const char* text, size_type n, char c);

    bool pointsInto(const char* text) const;
    // The capacity to grow to when n bytes must fit.
    size_type roomFor(size_type n) const;
    XPString& insertBytes(size_type pos, const char* source, size_type n, char fill);
    XPString& replaceBytes(size_type pos, size_type n, const char* source, size_type sn,
                           char fill);
    size_type findIn(const char* set, size_type pos, size_type n, bool wanted) const;
    size_type findLastIn(const char* set, size_type pos, size_type n, bool wanted) const;
    int compareWith(size_type pos, size_type n, const char* text, size_type sn) const;

    char* m_ptr;
};

XPString operator+(const XPString& left, const XPString& right);
// Texts of different lengths never compare equal; one shared block always
// does. The rest is compare's work.
inline bool operator==(const XPString& left, const XPString& right)
{
    if (left.c_str() == right.c_str())
        return true;
    if (left.length() != right.length())
        return false;
    return left.compare(right) == 0;
}
inline bool operator!=(const XPString& left, const XPString& right)
{
    return !(left == right);
}
void swap(XPString& left, XPString& right);

#endif // XP_STRING_H
