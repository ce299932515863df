// Makers of string variants for the package descriptor: each builds the
// string from the caller's text and hands it out as a shared UTF-8 buffer
// (subtype 1). A negative length means up to the terminating NUL.
// Releasing and converting variants: XPString::releaseStringVariant and
// XPString::copyStringVariant (XPString.h).
#ifndef XP_STRING_VARIANT_H
#define XP_STRING_VARIANT_H

#include "SOMValueRecords.h"

bool SOMMakeStringVariantPlatform(SOMVariant_s* variant, const char* text, int length);
bool SOMMakeStringVariantUTF8(SOMVariant_s* variant, const char* text, int length);
// A null text gives {type -6, subtype 2, null value}.
bool SOMMakeStringVariantUTF16(SOMVariant_s* variant, const unsigned short* text, int length);

#endif // XP_STRING_VARIANT_H
