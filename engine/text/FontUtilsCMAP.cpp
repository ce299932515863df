// Recognises the character map of a downloaded OpenType/CFF font that
// claims Unicode but only maps the codes 0 to 255 densely: an 8-bit
// (symbol or legacy) encoding in disguise, whose glyphs would show the
// wrong characters for the document's text. Every read is checked
// against the data's length; a file too short or malformed for the check
// is not called disguised (it then stands or falls by the font engine).
#include "FontUtils.h"

#include <cstdint>

namespace {

class BigEndianReader {
public:
    BigEndianReader(const unsigned char* data, unsigned long length) : m_data(data), m_length(length) {}

    bool u16(uint64_t offset, uint32_t& value) const
    {
        if (offset > m_length || m_length - offset < 2)
            return false;
        value = static_cast<uint32_t>(m_data[offset]) << 8 | m_data[offset + 1];
        return true;
    }

    bool u32(uint64_t offset, uint32_t& value) const
    {
        uint32_t high = 0;
        uint32_t low = 0;
        if (!u16(offset, high) || !u16(offset + 2, low))
            return false;
        value = high << 16 | low;
        return true;
    }

private:
    const unsigned char* m_data;
    uint64_t m_length;
};

uint32_t tag(const char (&text)[5])
{
    return static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24
        | static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16
        | static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8
        | static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

const uint64_t kTableDirectoryStart = 12;
const uint64_t kTableRecordSize = 16;
const uint32_t kMaxSegments = 128;
const uint32_t kByteCodes = 256;

// The offset of the 'cmap' table, false when there is none.
bool findCmap(const BigEndianReader& file, uint64_t& cmapOffset)
{
    uint32_t tableCount = 0;
    if (!file.u16(4, tableCount))
        return false;
    for (uint32_t i = 0; i < tableCount; ++i) {
        const uint64_t record = kTableDirectoryStart + kTableRecordSize * i;
        uint32_t recordTag = 0;
        uint32_t offset = 0;
        if (!file.u32(record, recordTag) || !file.u32(record + 8, offset))
            return false;
        if (recordTag == tag("cmap")) {
            cmapOffset = offset;
            return true;
        }
    }
    return false;
}

// The offset of the only subtable when it is the Unicode BMP one
// (platform 0, encoding 3).
bool findOnlyUnicodeSubtable(const BigEndianReader& file, uint64_t cmap, uint64_t& subtable)
{
    uint32_t version = 0;
    uint32_t encodingCount = 0;
    uint32_t platform = 0;
    uint32_t encoding = 0;
    uint32_t offset = 0;
    if (!file.u16(cmap, version) || !file.u16(cmap + 2, encodingCount) || version != 0 || encodingCount != 1)
        return false;
    if (!file.u16(cmap + 4, platform) || !file.u16(cmap + 6, encoding) || !file.u32(cmap + 8, offset))
        return false;
    if (platform != 0 || encoding != 3)
        return false;
    subtable = cmap + offset;
    return true;
}

// Walks the format-4 segments and marks the codes mapped to a glyph
// other than 0. False when the subtable cannot be read or maps a code
// above 255.
bool mapsOnlyByteCodes(const BigEndianReader& file, uint64_t subtable, bool (&mapped)[kByteCodes])
{
    uint32_t format = 0;
    uint32_t language = 0;
    uint32_t segCountX2 = 0;
    if (!file.u16(subtable, format) || !file.u16(subtable + 4, language) || !file.u16(subtable + 6, segCountX2))
        return false;
    const uint32_t segments = segCountX2 / 2;
    if (format != 4 || language != 0 || segments > kMaxSegments)
        return false;
    const uint64_t endCodes = subtable + 14;
    const uint64_t startCodes = endCodes + 2ull * segments + 2;
    const uint64_t idDeltas = startCodes + 2ull * segments;
    const uint64_t idRangeOffsets = idDeltas + 2ull * segments;
    for (uint32_t s = 0; s < segments; ++s) {
        uint32_t end = 0;
        uint32_t start = 0;
        uint32_t delta = 0;
        uint32_t rangeOffset = 0;
        const uint64_t rangeOffsetAt = idRangeOffsets + 2ull * s;
        if (!file.u16(endCodes + 2ull * s, end) || !file.u16(startCodes + 2ull * s, start)
            || !file.u16(idDeltas + 2ull * s, delta) || !file.u16(rangeOffsetAt, rangeOffset))
            return false;
        for (uint32_t code = start; code <= end; ++code) {
            if (code == 0xFFFF)
                continue;
            uint32_t glyph = 0;
            if (rangeOffset == 0) {
                glyph = (code + delta) & 0xFFFF;
            } else {
                if (!file.u16(rangeOffsetAt + rangeOffset + 2ull * (code - start), glyph))
                    return false;
                if (glyph != 0)
                    glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph == 0)
                continue;
            if (code >= kByteCodes)
                return false;
            mapped[code] = true;
        }
    }
    return true;
}

} // namespace

bool FontUtils::IsBogusCMAP(const char* data, unsigned long length)
{
    if (!data)
        return false;
    const BigEndianReader file(reinterpret_cast<const unsigned char*>(data), length);
    uint32_t sfntVersion = 0;
    if (!file.u32(0, sfntVersion) || sfntVersion != tag("OTTO"))
        return false;
    uint64_t cmap = 0;
    uint64_t subtable = 0;
    if (!findCmap(file, cmap) || !findOnlyUnicodeSubtable(file, cmap, subtable))
        return false;
    bool mapped[kByteCodes] = {};
    if (!mapsOnlyByteCodes(file, subtable, mapped))
        return false;
    uint32_t highest = 0;
    for (uint32_t code = 0; code < kByteCodes; ++code) {
        if (mapped[code])
            highest = code;
    }
    // A dense map of the byte codes has at most one gap (usually 0).
    uint32_t unmapped = 0;
    for (uint32_t code = 0; code <= highest; ++code) {
        if (!mapped[code])
            ++unmapped;
    }
    return unmapped <= 1;
}
