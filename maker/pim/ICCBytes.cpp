/*
 * Decides from a size field and a signature alone whether a buffer can be an ICC profile, and
 * tests and spells profile identifiers.
 */
#include "ICCBytes.h"

#include <algorithm>

namespace pim {

namespace {

constexpr size_t kSignatureOffset = 36;

uint32_t bigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

} // namespace

std::optional<uint32_t> profileLength(const uint8_t* bytes, size_t length)
{
    // Comes first so that the reads below, up to byte 39, stay inside the buffer.
    if (!bytes || length < kMinProfileLength)
        return std::nullopt;
    if (!std::equal(bytes + kSignatureOffset, bytes + kSignatureOffset + 4, "acsp"))
        return std::nullopt;
    const uint32_t declared = bigEndian32(bytes);
    // Trailing bytes are allowed: 140 bytes declaring 132 give 132.
    if (declared < kMinProfileLength || declared > length || declared > kMaxProfileLength)
        return std::nullopt;
    return declared;
}

bool isZero(const ProfileId& id)
{
    return std::all_of(id.begin(), id.end(), [](uint8_t byte) { return byte == 0; });
}

std::string hexOf(const ProfileId& id)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * id.size());
    for (uint8_t byte : id) {
        // High half first, so 0x3F becomes "3f".
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xF]);
    }
    return text;
}

} // namespace pim
