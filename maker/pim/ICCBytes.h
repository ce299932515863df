// What the colour engine checks of ICC bytes before Little CMS reads them,
// and the profile identifier as the engine and documents spell it.
#ifndef PIM_ICC_BYTES_H
#define PIM_ICC_BYTES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pim {

// The 16-byte profile identifier of an ICC header (an MD5 digest).
using ProfileId = std::array<uint8_t, 16>;

// The smallest profile: the 128-byte header and the tag count.
constexpr uint32_t kMinProfileLength = 132;
// The largest profile the engine reads. Real profiles stay far below it;
// a file or buffer beyond it is not taken for one.
constexpr uint32_t kMaxProfileLength = 64u << 20;

// The profile's own length (its header's size field) when length bytes can
// hold an ICC profile: at least kMinProfileLength of them, the signature
// "acsp" in place and a size field from kMinProfileLength up to length
// (and kMaxProfileLength). Nothing otherwise.
std::optional<uint32_t> profileLength(const uint8_t* bytes, size_t length);

bool isZero(const ProfileId& id);

// 32 lower-case hexadecimal digits.
std::string hexOf(const ProfileId& id);

} // namespace pim

#endif // PIM_ICC_BYTES_H
