// Localised, immutable UTF-16 text. A message key "$$$/Area/Name=default"
// becomes the dictionary's text for "/Area/Name", or the default text with
// its escapes converted; parameters "^0" to "^9" are then filled in with
// Replace. Every change makes or finds another pooled run.
#ifndef ZSTRING_H
#define ZSTRING_H

#include "UnicodeRun.h"
#include "XPMemory.h"

struct EncodingInfo;

class ZString : public XPAllocated {
public:
    ZString() = default;
    // The localised text of a message key.
    ZString(const char* key, unsigned long length);
    // The decimal text of n.
    explicit ZString(long n);

    // Fills in every "^n" (n from 0 to 9) with value; other n change nothing.
    void Replace(unsigned char n, const ZString& value);
    // Units equal to c that directly follow a "^".
    unsigned long CountHatOccurrences(unsigned short c) const;

    void BackDoorAssignUnicode(const unsigned short* units);
    void BackDoorAssignCString(const char* text, EncodingInfo* encoding);

    // Units plus the NUL.
    unsigned long BackDoorGetUnicodeSize() const;
    // Copies what fits of the text and a NUL; with mustFit, a buffer too
    // small throws std::exception after the copy. Size 0 throws at once.
    void BackDoorGetUnicode(unsigned short* buffer, unsigned long size, bool mustFit) const;
    unsigned long BackDoorGetCStringSize(EncodingInfo* encoding) const;
    unsigned long BackDoorGetPascalStringSize(EncodingInfo* encoding) const;
    void BackDoorGetCString(char* buffer, unsigned long size, bool unused, EncodingInfo* encoding) const;
    void BackDoorGetPascalString(unsigned char* buffer, unsigned long size, bool unused,
                                 EncodingInfo* encoding) const;

    // The pooled run of bytes converted to UTF-16 in the given encoding.
    static UnicodeRun StringToPooledUnicode(const unsigned char* bytes, unsigned long n,
                                            EncodingInfo* encoding);

    unsigned long Length() const { return m_run.Length(); }
    const unsigned short* Units() const { return m_run.Units(); }
    const UnicodeRun& Run() const { return m_run; }

private:
    UnicodeRun m_run;
};

#endif // ZSTRING_H
