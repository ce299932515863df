#include "SVGCRC32.h"

namespace {

// The reflected form of the polynomial 0x04C11DB7.
const uint32_t kPolynomial = 0xEDB88320u;

struct CRCTable {
    uint32_t entries[256];

    CRCTable()
    {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? kPolynomial ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
    }
};

// Built on first use; a function-local static is made once even when two
// threads race to it.
const uint32_t* table()
{
    static const CRCTable s_table;
    return s_table.entries;
}

} // namespace

uint32_t SVGCRC32Update(uint32_t crc, const void* bytes, size_t length)
{
    if (!bytes)
        return crc;
    const uint32_t* entries = table();
    const auto* p = static_cast<const uint8_t*>(bytes);
    // The register starts at all ones and is complemented at the end, so a
    // running checksum is complemented back before it continues.
    uint32_t c = ~crc;
    for (size_t i = 0; i < length; ++i)
        c = entries[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
    return ~c;
}

uint32_t SVGCRC32(const void* bytes, size_t length)
{
    return SVGCRC32Update(0, bytes, length);
}
