#include "UnicodeChar.h"

namespace {

// The digit zero of every script whose ten decimal digits run in order.
const unsigned short kDigitZeros[] = {0x0030, 0xFF10, 0x2070, 0x2080, 0x0660, 0x06F0,
                                      0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6,
                                      0x0C66, 0x0CE6, 0x0D66, 0x0E50, 0x0ED0, 0x0F20};

} // namespace

int8_t UnicodeChar::GetDecimalDigit(unsigned short unit)
{
    switch (unit) {
    case 0x00B9:
        return 1;
    case 0x00B2:
        return 2;
    case 0x00B3:
        return 3;
    // Gaps inside the ranges: no Tamil digit zero, and the superscript
    // one to three live in Latin-1 instead.
    case 0x0BE6:
    case 0x2071:
    case 0x2072:
    case 0x2073:
        return -1;
    default:
        break;
    }
    for (unsigned short zero : kDigitZeros) {
        if (unit >= zero && unit < zero + 10)
            return static_cast<int8_t>(unit - zero);
    }
    return -1;
}

bool UnicodeChar::IsMinusSign(unsigned short unit)
{
    return unit == 0x002D || unit == 0x207B || unit == 0x208B || unit == 0x2212 ||
           unit == 0xFE63 || unit == 0xFF0D;
}

bool UnicodeChar::IsPlusSign(unsigned short unit)
{
    return unit == 0x002B || unit == 0x207A || unit == 0x208A || unit == 0xFE62 ||
           unit == 0xFF0B;
}

bool UnicodeChar::IsWhiteSpace(unsigned short unit)
{
    return (unit >= 0x0009 && unit <= 0x000D) || unit == 0x0020 || unit == 0x00A0 ||
           (unit >= 0x2000 && unit <= 0x200B) || unit == 0x2028 || unit == 0x2029 ||
           unit == 0x3000 || unit == 0xFEFF;
}
