// A string as the object model carries it: a string variant whose text is
// made, converted and freed by the engine's string functions. The object
// is exactly its variant, so a pointer to it is a pointer to the variant.
#ifndef SOM_STR_H
#define SOM_STR_H

#include <cstdint>

#include "SOMRecords.h"
#include "XPMemory.h"

class SOM_STR : public XPAllocated {
public:
    // A null UTF-8 string.
    SOM_STR();
    // UTF-8 text; length -1 reads up to the terminating zero.
    explicit SOM_STR(const char* utf8, int length = -1);
    // UTF-8 text when `utf8`, else platform multibyte text.
    SOM_STR(const char* text, bool utf8, int length);
    SOM_STR(const unsigned short* utf16, int length);
    // A copy of a string variant with text, in its encoding; anything else
    // gives a null string.
    explicit SOM_STR(const SOMVariant_s& variant);
    SOM_STR(const SOM_STR& other);
    SOM_STR& operator=(const SOM_STR& other);
    ~SOM_STR();

    // Takes over a string variant that the engine handed out.
    static SOM_STR adopt(SOMVariant_s& variant);

    // Convert the text in place and answer it; null for a null string.
    const char* getUTF8Str();
    const unsigned short* getUTF16Str();
    const char* getPlatformStr();
    // Convert likewise and answer the length in bytes or UTF-16 units.
    int getUTF8Strlen();
    int getUTF16Strlen();
    int getPlatformStrlen();

    bool isNull() const { return m_variant.value.str == nullptr; }
    // Equal when the UTF-8 forms have the same bytes, whatever each holds;
    // a null string equals an empty one.
    bool operator==(const SOM_STR& other) const;
    bool operator!=(const SOM_STR& other) const { return !(*this == other); }
    const SOMVariant_s& variant() const { return m_variant; }
    // Moves the variant out, leaving a null UTF-8 string.
    void toVariant(SOMVariant_s* out);

private:
    void makeNull();
    void copyFrom(const SOMVariant_s& source);
    void* convert(unsigned encoding);
    // The UTF-8 bytes without changing this string: its own when it holds
    // UTF-8, else those of a converted copy kept in `scratch`. Null for a
    // null string.
    const char* utf8View(SOM_STR& scratch) const;

    SOMVariant_s m_variant;
};

#endif // SOM_STR_H
