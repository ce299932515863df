// Character-level text over UTF-8 bytes: a character-class hint, a
// character count and a UTF-16 copy made on demand, plus conversions to
// and from the multibyte text of the current locale.
//
// Characters outside the Basic Multilingual Plane become UTF-16 surrogate
// pairs, and surrogate pairs become four-byte UTF-8 sequences, so such text
// survives every round trip. UTF-16 positions (substrings, replace, find)
// count units, so a non-BMP character takes two positions there.
#ifndef XP_USTRING_H
#define XP_USTRING_H

#include <cstdint>

#include "XPString.h"

class XPUString {
public:
    enum StringHint {
        kHintUnknown = 0,
        kHintASCII = 1,    // every byte below 0x80
        kHintUnicode = 2,  // two- and three-byte sequences only
        kHintUTF8 = 3      // at least one sequence of four or more bytes
    };

    XPUString();
    // n = -1: up to the NUL.
    XPUString(const char* utf8, long n);
    // byteSwapped: each unit is read high byte first.
    XPUString(const unsigned short* units, long n, bool byteSwapped);
    XPUString(const XPUString& other);
    XPUString& operator=(const XPUString& other);
    virtual ~XPUString();

    void setData(const char* utf8, long n);
    // NUL units are skipped; n = -1 means up to the NUL unit.
    void setData(const unsigned short* units, long n, bool byteSwapped);
    void UpdateDetails();

    int32_t getStringHint() const { return m_hint; }
    const char* getStringHintString() const;
    static const char* getStringHintString(int32_t hint);

    // Characters (one per UTF-8 sequence).
    uint32_t length() const { return m_count; }
    // UTF-8 bytes.
    uint32_t size() const { return m_text.length(); }
    const char* utf8_str() const { return m_text.c_str(); }
    // The bytes when the text is ASCII, else the empty text.
    const char* ascii_str() const;
    const char* c_str() const { return ascii_str(); }
    XPString getXPString() const { return m_text; }

    // NUL-terminated UTF-16 form, built on first use; null when it cannot
    // be allocated.
    const unsigned short* unicode_str() const;
    // Number of UTF-16 units of unicode_str (without the NUL).
    uint32_t unicodeLength() const;

    // ASCII: the byte; any other text: the UTF-16 unit at that position of
    // unicode_str (0xFFFE when that form cannot be allocated). A range
    // error past the end.
    unsigned short at(int index) const;

    void erase();
    XPUString unicodeSubstr(unsigned long start, unsigned long n) const;
    void replace(unsigned long start, unsigned long n, const XPUString& text);
    void insert(unsigned long start, const XPUString& text);
    void erase(unsigned long start, unsigned long n);
    XPUString& operator+=(const XPUString& other);

    // Lowercases the UTF-16 form only; the UTF-8 text stays as it is.
    void inplace_lowercase();
    // A UTF-16 position of the pattern, or -1.
    int find(const XPUString& pattern, int index, bool backwards) const;

    // Multibyte text of the current locale. Strings made here are freed
    // with deletePlatformString; UTF-16 arrays with svg_free.
    char* createPlatformString() const;
    static void deletePlatformString(char* text);
    void setFromPlatformString(const char* text, int n);
    static unsigned short* platformToUnicode(const char* text, bool unused, int n);
    static char* unicodeToPlatform(const unsigned short* units);
    static unsigned short charCodeToUnicode(int byte);

    static void lowercase(unsigned short* units);
    static bool isWordChar(unsigned short unit);
    static uint32_t WCharStrLength(const unsigned short* units);

    // One character of UTF-8 at text, never reading past available bytes:
    // writes one or two units (a surrogate pair) to units and answers the
    // bytes consumed (at least 1 when available > 0). Malformed input
    // gives U+FFFD and consumes what the lead byte claims, cut to the text.
    static uint32_t UTF8ToUnicode(const char* text, uint32_t available, unsigned short units[2],
                                  uint32_t* unitCount);
    // One code point as UTF-8 (1 to 4 bytes written to out, which must hold
    // 4); answers the bytes written. A lone surrogate is written as three bytes.
    static uint32_t UnicodeToUTF8(uint32_t codePoint, char* out);

private:
    void dropCache();
    void setFromUnits(const unsigned short* units, uint32_t n);

    XPString m_text;
    int32_t m_hint;
    uint32_t m_count;
    mutable unsigned short* m_unicode;
    mutable uint32_t m_unicodeLength;
};

#endif // XP_USTRING_H
