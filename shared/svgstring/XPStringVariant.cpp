/*
 * Builds string variants from platform, UTF-8 or UTF-16 text by way of a temporary XPString,
 * storing the result as UTF-8 whatever the source encoding, except for null UTF-16 text.
 */
#include "XPStringVariant.h"

#include <cstring>

#include "XPString.h"

bool SOMMakeStringVariantPlatform(SOMVariant_s* variant, const char* text, int length)
{
    if (!variant)
        return false;
    XPString s;
    s.assignFromPlatformString(text, length);
    // The variant takes its own share of the block, so the text outlives s.
    s.toStringVariant(variant, kSOMStringUTF8);
    return true;
}

bool SOMMakeStringVariantUTF8(SOMVariant_s* variant, const char* text, int length)
{
    if (!variant)
        return false;
    XPString s;
    // Null text leaves s empty, and the variant becomes a string with a null value.
    if (text) {
        const XPString::size_type n = length < 0
                                          ? static_cast<XPString::size_type>(std::strlen(text))
                                          : static_cast<XPString::size_type>(length);
        s.assign(text, n);
    }
    s.toStringVariant(variant, kSOMStringUTF8);
    return true;
}

bool SOMMakeStringVariantUTF16(SOMVariant_s* variant, const unsigned short* text, int length)
{
    if (!variant)
        return false;
    // Null text keeps the UTF-16 encoding.
    if (!text) {
        variant->type = kSOMTypeString;
        variant->encoding = kSOMStringUTF16;
        variant->value.str = nullptr;
        return true;
    }
    XPString s;
    s.initUTF16(text, length);
    s.toStringVariant(variant, kSOMStringUTF8);
    return true;
}
