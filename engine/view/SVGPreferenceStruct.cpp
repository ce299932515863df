/*
 * Converts between raw bytes and checksummed hexadecimal text. Encoding writes the digits and
 * appends the checksum; decoding checks the length first, fills the caller's buffer digit pair by
 * digit pair, and then compares the checksum of what it stored. A failed decode can therefore
 * leave partial data, which the public function clears before it answers false.
 */
#include "SVGPreferenceStruct.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "SVGCRC32.h"

namespace {

const char kDigits[] = "0123456789ABCDEF";
const size_t kChecksumDigits = 8;

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The number the hexadecimal digits give, or false at the first other
// character.
bool readHex(const char* text, size_t count, uint32_t* value)
{
    // Holds eight digits at most; a ninth would push the first one out.
    uint32_t result = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = digitValue(text[i]);
        if (digit < 0)
            return false;
        // Earlier digits move up by four bits: "1F" gives 1, then 16 + 15 = 31.
        result = result << 4 | static_cast<uint32_t>(digit);
    }
    *value = result;
    return true;
}

// The caller must have made sure of at least eight characters, or the subtraction below would
// wrap. For 3 bytes the text must have exactly 2 * 3 + 8 = 14 characters.
bool decode(const XPString& text, unsigned char* bytes, size_t length)
{
    // Checked before the doubling so that a huge length cannot wrap.
    if (text.isNull() || length > (text.length() - kChecksumDigits) / 2
        || text.length() != 2 * length + kChecksumDigits)
        return false;
    const char* at = text.c_str();
    for (size_t i = 0; i < length; ++i) {
        uint32_t value;
        if (!readHex(at + 2 * i, 2, &value))
            return false;
        bytes[i] = static_cast<unsigned char>(value);
    }
    uint32_t checksum;
    // The checksum covers the decoded bytes rather than the digits, so a change of letter case
    // does no harm.
    return readHex(at + 2 * length, kChecksumDigits, &checksum) && checksum == SVGCRC32(bytes, length);
}

} // namespace

XPString SVGEncodePreferenceStruct(const void* bytes, size_t length)
{
    const auto* in = static_cast<const unsigned char*>(bytes);
    std::string text;
    text.reserve(2 * length + kChecksumDigits);
    for (size_t i = 0; i < length; ++i) {
        text += kDigits[in[i] >> 4];
        text += kDigits[in[i] & 0xF];
    }
    const uint32_t checksum = SVGCRC32(bytes, length);
    // Highest digit first, the order in which readHex puts the number together again.
    for (int shift = 28; shift >= 0; shift -= 4)
        text += kDigits[(checksum >> shift) & 0xF];
    return XPString(text.c_str());
}

bool SVGDecodePreferenceStruct(const XPString& text, void* bytes, size_t length)
{
    if (!bytes)
        return false;
    auto* out = static_cast<unsigned char*>(bytes);
    if (text.length() >= kChecksumDigits && decode(text, out, length))
        return true;
    // Bytes may already have been stored before a bad digit or checksum was met.
    std::memset(out, 0, length);
    return false;
}
