// The character encodings the font engine reads text in: UTF-16 in either
// byte order.
#ifndef FONTANE_ENCODINGS_H
#define FONTANE_ENCODINGS_H

#include "FontaneInterfaces.h"

#include <cstdint>

struct WynEncodingObj {
    bool bigEndian;
};

namespace fontane {

// The encoding of a predefined number, or null.
WynEncodingObj* predefinedEncoding(int32_t which);

// UTF-16 code units of text in an encoding (the host's order when none).
class Utf16Units {
public:
    Utf16Units(const char* bytes, int32_t byteCount, const WynEncodingObj* encoding);
    int32_t count() const { return m_count; }
    uint16_t operator[](int32_t index) const;

private:
    const unsigned char* m_bytes;
    int32_t m_count;
    bool m_bigEndian;
};

inline bool isSurrogate(uint16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

inline bool isHighSurrogate(uint16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

inline bool isLowSurrogate(uint16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The character of a surrogate pair.
inline uint32_t pairCharacter(uint16_t high, uint16_t low)
{
    return 0x10000 + ((uint32_t(high) - 0xD800) << 10) + (uint32_t(low) - 0xDC00);
}

// The one character the units hold (a unit, or a surrogate pair); false
// for anything else.
bool singleCharacter(const Utf16Units& units, uint32_t& character);

} // namespace fontane

#endif // FONTANE_ENCODINGS_H
