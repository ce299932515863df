// The CRC-32 of IEEE 802.3, bit for bit as zlib computes it: preference
// records, gzip trailers of compressed posts and the byte block's checksum
// must agree with what other programs compute over the same bytes.
#ifndef SVG_CRC32_H
#define SVG_CRC32_H

#include <cstddef>
#include <cstdint>

// The checksum of the bytes (0 for none; a null pointer counts as none).
uint32_t SVGCRC32(const void* bytes, size_t length);

// Continues a checksum over more bytes: SVGCRC32Update (SVGCRC32 (a), b)
// is the checksum of a followed by b; start from 0.
uint32_t SVGCRC32Update(uint32_t crc, const void* bytes, size_t length);

#endif // SVG_CRC32_H
