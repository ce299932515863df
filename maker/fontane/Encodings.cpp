/*
 * Turns raw bytes into UTF-16 code units in a chosen byte order and recognises text that is
 * exactly one character. The two encoding objects are statics, so pointers to them stay valid and
 * are never freed by callers.
 */
#include "Encodings.h"

namespace fontane {

namespace {

WynEncodingObj gBigEndian{true};
WynEncodingObj gLittleEndian{false};

} // namespace

WynEncodingObj* predefinedEncoding(int32_t which)
{
    switch (which) {
    case kWynEncodingUTF16BigEndian:
        return &gBigEndian;
    case kWynEncodingUTF16LittleEndian:
        return &gLittleEndian;
    default:
        return nullptr;
    }
}

// The bytes are not copied and must outlive this object. An odd last byte is dropped: 5 bytes give
// 2 units.
Utf16Units::Utf16Units(const char* bytes, int32_t byteCount, const WynEncodingObj* encoding)
    : m_bytes(reinterpret_cast<const unsigned char*>(bytes)),
      m_count(bytes && byteCount > 0 ? byteCount / 2 : 0),
      m_bigEndian(encoding ? encoding->bigEndian : int(kWynEncodingUTF16HostOrder) == int(kWynEncodingUTF16BigEndian))
{
}

uint16_t Utf16Units::operator[](int32_t index) const
{
    // Reading byte by byte needs no alignment; the index is not checked.
    const unsigned char* unit = m_bytes + 2 * index;
    return static_cast<uint16_t>(m_bigEndian ? unit[0] << 8 | unit[1] : unit[1] << 8 | unit[0]);
}

bool singleCharacter(const Utf16Units& units, uint32_t& character)
{
    if (units.count() == 1 && !isSurrogate(units[0])) {
        character = units[0];
        return true;
    }
    if (units.count() == 2 && isHighSurrogate(units[0]) && isLowSurrogate(units[1])) {
        // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        character = pairCharacter(units[0], units[1]);
        return true;
    }
    return false;
}

} // namespace fontane
