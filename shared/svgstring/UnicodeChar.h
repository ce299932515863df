// Classification of single UTF-16 units: digits of many scripts, signs
// and white space.
#ifndef UNICODE_CHAR_H
#define UNICODE_CHAR_H

#include <cstdint>

class UnicodeChar {
public:
    // 0 to 9, or -1 for a unit that is no decimal digit.
    static int8_t GetDecimalDigit(unsigned short unit);
    static bool IsMinusSign(unsigned short unit);
    static bool IsPlusSign(unsigned short unit);
    static bool IsWhiteSpace(unsigned short unit);
};

#endif // UNICODE_CHAR_H
