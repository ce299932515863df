/*
 * Holds one string variant and converts its text between encodings on demand through the engine's
 * string functions. The constructors first set the null UTF-8 state and then fill it; copies are
 * made by the engine in the source's own encoding. The getters convert in place, so a pointer
 * taken from one must not be relied on after a getter for another encoding has run. Comparison
 * leaves both strings as they are and converts scratch copies instead.
 */
#include "SOM_STR.h"

#include <cstring>

#include "EnginePackage.h"

namespace {

bool holdsText(const SOMVariant_s& variant)
{
    return variant.type == kSOMTypeString && variant.value.str != nullptr;
}

// Only the low three bits tell the encoding, so a field of 9 reads as 1.
unsigned encodingOf(const SOMVariant_s& variant)
{
    return variant.encoding & 7;
}

} // namespace

SOM_STR::SOM_STR()
{
    makeNull();
}

SOM_STR::SOM_STR(const char* utf8, int length)
{
    makeNull();
    if (utf8)
        EnginePackage::makeStringVariantUTF8(&m_variant, utf8, length);
}

SOM_STR::SOM_STR(const char* text, bool utf8, int length)
{
    makeNull();
    if (!text)
        return;
    if (utf8)
        EnginePackage::makeStringVariantUTF8(&m_variant, text, length);
    else
        EnginePackage::makeStringVariantPlatform(&m_variant, text, length);
}

SOM_STR::SOM_STR(const unsigned short* utf16, int length)
{
    makeNull();
    if (utf16)
        EnginePackage::makeStringVariantUTF16(&m_variant, utf16, length);
}

SOM_STR::SOM_STR(const SOMVariant_s& variant)
{
    makeNull();
    copyFrom(variant);
}

SOM_STR::SOM_STR(const SOM_STR& other) : XPAllocated(other)
{
    makeNull();
    copyFrom(other.m_variant);
}

SOM_STR& SOM_STR::operator=(const SOM_STR& other)
{
    // Without this test the release below would drop the text that is about to be copied.
    if (this == &other)
        return *this;
    EnginePackage::releaseStringVariant(&m_variant);
    // copyFrom leaves the variant alone when the source has no text, so the null state must
    // already be in place.
    makeNull();
    copyFrom(other.m_variant);
    return *this;
}

SOM_STR::~SOM_STR()
{
    EnginePackage::releaseStringVariant(&m_variant);
}

SOM_STR SOM_STR::adopt(SOMVariant_s& variant)
{
    SOM_STR adopted;
    // A variant of another type stays with the caller untouched, and the answer is a null string.
    if (variant.type == kSOMTypeString) {
        adopted.m_variant = variant;
        // Clearing the caller's variant leaves a single owner; otherwise the same text could be
        // released twice.
        variant = SOMVariant_s{};
    }
    return adopted;
}

void SOM_STR::makeNull()
{
    m_variant = SOMVariant_s{};
    m_variant.type = kSOMTypeString;
    m_variant.encoding = kSOMStringUTF8;
}

void SOM_STR::copyFrom(const SOMVariant_s& source)
{
    if (!holdsText(source))
        return;
    EnginePackage::copyStringVariant(&source, &m_variant, encodingOf(source));
    // The variant keeps the string type even when the engine's copy comes back as something else.
    if (m_variant.type != kSOMTypeString)
        makeNull();
}

void* SOM_STR::convert(unsigned encoding)
{
    if (isNull())
        return nullptr;
    if (encodingOf(m_variant) != encoding) {
        // Source and destination are the same variant, so the converted text replaces the old one.
        EnginePackage::copyStringVariant(&m_variant, &m_variant, encoding);
        if (m_variant.type != kSOMTypeString)
            makeNull();
    }
    return m_variant.value.str;
}

const char* SOM_STR::utf8View(SOM_STR& scratch) const
{
    if (isNull())
        return nullptr;
    if (encodingOf(m_variant) == kSOMStringUTF8)
        return static_cast<const char*>(m_variant.value.str);
    // The copy keeps this string's encoding and is converted afterwards; the answer then lives
    // only as long as `scratch` is unchanged.
    scratch = *this;
    return scratch.getUTF8Str();
}

bool SOM_STR::operator==(const SOM_STR& other) const
{
    SOM_STR scratch;
    SOM_STR otherScratch;
    const char* text = utf8View(scratch);
    const char* otherText = other.utf8View(otherScratch);
    const size_t length = text ? std::strlen(text) : 0;
    const size_t otherLength = otherText ? std::strlen(otherText) : 0;
    // Null and empty text both have length 0, and that test also keeps null pointers away from
    // memcmp.
    return length == otherLength && (length == 0 || std::memcmp(text, otherText, length) == 0);
}

const char* SOM_STR::getUTF8Str()
{
    return static_cast<const char*>(convert(kSOMStringUTF8));
}

const unsigned short* SOM_STR::getUTF16Str()
{
    return static_cast<const unsigned short*>(convert(kSOMStringUTF16));
}

const char* SOM_STR::getPlatformStr()
{
    return static_cast<const char*>(convert(kSOMStringPlatform));
}

int SOM_STR::getUTF8Strlen()
{
    const char* text = getUTF8Str();
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

int SOM_STR::getUTF16Strlen()
{
    const unsigned short* text = getUTF16Str();
    int length = 0;
    while (text && text[length])
        ++length;
    return length;
}

int SOM_STR::getPlatformStrlen()
{
    const char* text = getPlatformStr();
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

void SOM_STR::toVariant(SOMVariant_s* out)
{
    if (!out)
        return;
    *out = m_variant;
    // The plain copy above handed the text over; without this reset the destructor would release
    // it as well.
    makeNull();
}
