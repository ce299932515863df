// Binary preference values as text: each byte as two upper-case
// hexadecimal digits, then the CRC-32 of the bytes as eight, so that a
// value changed or cut short by hand in the preferences file is noticed.
#ifndef SVG_PREFERENCE_STRUCT_H
#define SVG_PREFERENCE_STRUCT_H

#include <cstddef>

#include "XPString.h"

XPString SVGEncodePreferenceStruct(const void* bytes, size_t length);

// Fills the buffer when the text holds exactly `length` bytes (digits of
// either case) and their checksum; otherwise zeroes it. Answers whether
// it was filled.
bool SVGDecodePreferenceStruct(const XPString& text, void* bytes, size_t length);

#endif // SVG_PREFERENCE_STRUCT_H
