// Length of a UTF-8 sequence judged by its first byte alone. The character
// count of XPUString and its decoder share it, so decoding yields exactly
// one character for every counted one.
#ifndef UTF8_SEQUENCE_H
#define UTF8_SEQUENCE_H

#include <cstdint>

inline uint32_t utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    if ((lead & 0xFC) == 0xF8)
        return 5;
    if ((lead & 0xFE) == 0xFC)
        return 6;
    return 1;  // a stray continuation byte, 0xFE or 0xFF
}

#endif // UTF8_SEQUENCE_H
