// XPString's conversions from UTF-16 and platform text, and to and from
// the object model's string variants.
#include <cstring>

#include "XPMemory.h"
#include "XPString.h"
#include "XPUString.h"

// A negative n means the text runs to its terminating zero and is measured here; otherwise n is
// taken as the byte count. Null text takes the _Tidy path, so strlen is not reached with a null
// pointer.
void XPString::initUTF8(const char* text, int n)
{
    if (!text) {
        _Tidy(true);
        return;
    }
    assign(text, n < 0 ? static_cast<size_type>(std::strlen(text)) : static_cast<size_type>(n));
}

void XPString::initUTF16(const unsigned short* text, int n)
{
    if (!text) {
        _Tidy(true);
        return;
    }
    XPUString unicode(text, n, false);
    *this = unicode.getXPString();
}

void XPString::initPlatform(const char* text, int n)
{
    if (!text) {
        _Tidy(true);
        return;
    }
    XPUString unicode;
    unicode.setFromPlatformString(text, n);
    *this = unicode.getXPString();
}

void XPString::assignFromPlatformString(const char* text, int n)
{
    _Tidy(true);
    initPlatform(text, n);
}

// A UTF-8 variant is adopted without copying: its pointer must be the text of an XPString block,
// because the owner count is kept in that block's header. UTF-16 and platform values are converted
// into text of this object's own, and a variant of another type leaves m_ptr null.
XPString::XPString(const SOMVariant_s& variant) : m_ptr(nullptr)
{
    if (variant.type != kSOMTypeString)
        return;
    switch (variant.encoding) {
    case kSOMStringUTF8:
        if (variant.value.str) {
            m_ptr = static_cast<char*>(variant.value.str);
            ++header()->extraOwners;
        }
        break;
    case kSOMStringUTF16:
        initUTF16(static_cast<const unsigned short*>(variant.value.str), -1);
        break;
    case kSOMStringPlatform:
        initPlatform(static_cast<const char*>(variant.value.str), -1);
        break;
    default:
        break;
    }
}

// Type, encoding and a null value are written before any conversion, so a failing call still
// leaves a well-formed string variant. What the variant held before is overwritten, not released.
bool XPString::toStringVariant(SOMVariant_s* variant, unsigned subtype) const
{
    if (!variant)
        return false;
    variant->type = kSOMTypeString;
    variant->encoding = subtype;
    variant->value.str = nullptr;
    if (!m_ptr)
        return true;
    switch (subtype) {
    case kSOMStringUTF8:
        // The variant becomes one more owner of this block; releaseStringVariant later gives that
        // share up through giveUpBlock.
        ++header()->extraOwners;
        variant->value.str = m_ptr;
        return true;
    case kSOMStringUTF16: {
        XPUString unicode(m_ptr, static_cast<long>(length()));
        const unsigned short* units = unicode.unicode_str();
        const uint32_t count = units ? unicode.unicodeLength() : 0;
        // The extra unit holds the terminator, so a count of 2 allocates 3 units, and a count of 0
        // still yields a valid empty array.
        unsigned short* array = static_cast<unsigned short*>(
            svg_malloc((static_cast<std::size_t>(count) + 1) * sizeof(unsigned short)));
        if (!array)
            return false;
        if (count > 0)
            std::memcpy(array, units, count * sizeof(unsigned short));
        array[count] = 0;
        variant->value.str = array;
        return true;
    }
    case kSOMStringPlatform: {
        XPUString unicode(m_ptr, static_cast<long>(length()));
        char* platform = unicode.createPlatformString();
        variant->value.str = platform;
        return platform != nullptr;
    }
    default:
        variant->encoding = kSOMStringUTF8;
        return false;
    }
}

// The encoding selects the matching way to free the value, so it must still be the one the value
// was stored with. The variant ends as a null object, which makes a second release return at the
// first test.
void XPString::releaseStringVariant(SOMVariant_s* variant)
{
    if (!variant || variant->type != kSOMTypeString)
        return;
    void* value = variant->value.str;
    switch (variant->encoding) {
    case kSOMStringUTF8:
        if (value)
            giveUpBlock(static_cast<char*>(value));
        break;
    case kSOMStringUTF16:
        svg_free(value);
        break;
    case kSOMStringPlatform:
        XPUString::deletePlatformString(static_cast<char*>(value));
        break;
    default:
        break;
    }
    variant->value.str = nullptr;
    variant->type = kSOMTypeNullObject;
}

void XPString::copyStringVariant(const SOMVariant_s* source, SOMVariant_s* destination,
                                 unsigned subtype)
{
    if (!source || !destination)
        return;
    const unsigned sourceSubtype = source->encoding & 7u;
    if (subtype == 0)
        subtype = sourceSubtype;
    const bool inPlace = source == destination;
    if (inPlace && sourceSubtype == subtype)
        return;
    // The text takes its own share or converted copy before the release below; in the other order
    // an in-place conversion would read a value already given up.
    XPString text(*source);
    if (inPlace)
        releaseStringVariant(destination);
    text.toStringVariant(destination, subtype);
}
