/*
 * Checks that the table directories of a font or font collection name only bytes within the file.
 * tablesLieWithin reads the version tag, then checks one directory at offset 0 or, for a
 * collection, the directory of each font it lists. Other formats pass unjudged.
 */
#include "FontFile.h"

#include <cstdint>

namespace fontane {

namespace {

constexpr uint32_t tag(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 | uint8_t(d);
}

uint32_t read32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t read16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

bool isSfntVersion(uint32_t version)
{
    return version == 0x00010000 || version == tag('O', 'T', 'T', 'O') || version == tag('t', 'r', 'u', 'e') ||
           version == tag('t', 'y', 'p', '1');
}

// The table directory at offset and every table it lists lie within size.
bool directoryLiesWithin(const unsigned char* bytes, size_t size, uint64_t offset)
{
    // The 12-byte header must be present before its table count is read. The offset is 64-bit, so
    // these sums cannot wrap.
    if (offset + 12 > size)
        return false;
    const uint16_t tables = read16(bytes + offset + 4);
    const uint64_t records = offset + 12;
    if (records + uint64_t(tables) * 16 > size)
        return false;
    for (uint16_t i = 0; i < tables; ++i) {
        const unsigned char* record = bytes + records + uint64_t(i) * 16;
        // Added in 64 bits: offset 0xFFFFFFF0 with length 0x20 gives 0x100000010 and fails, where
        // a 32-bit sum would wrap to 0x10 and pass.
        if (uint64_t(read32(record + 8)) + read32(record + 12) > size)
            return false;
    }
    return true;
}

} // namespace

bool tablesLieWithin(const unsigned char* bytes, size_t size)
{
    if (size < 4)
        return false;
    const uint32_t version = read32(bytes);
    if (isSfntVersion(version))
        return directoryLiesWithin(bytes, size, 0);
    if (version != tag('t', 't', 'c', 'f'))
        return true;
    if (size < 12)
        return false;
    const uint32_t fonts = read32(bytes + 8);
    if (12 + uint64_t(fonts) * 4 > size)
        return false;
    for (uint32_t i = 0; i < fonts; ++i) {
        if (!directoryLiesWithin(bytes, size, read32(bytes + 12 + uint64_t(i) * 4)))
            return false;
    }
    return true;
}

} // namespace fontane
