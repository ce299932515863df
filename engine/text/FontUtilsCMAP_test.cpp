// Recognising the disguised 8-bit character maps of downloaded
// OpenType/CFF files.
#include "FontUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds small font files in memory and checks which of them FontUtils::IsBogusCMAP calls
// disguised. A test gives FontFile its segments and changes a header field through the chained
// setters where needed; bytes() then lays out the table directory, the cmap header and the
// subtable in that order. The defaults pass the header checks, so changing one field shows the
// effect of that field alone. The damage test cuts or overwrites the finished bytes instead.
struct Segment {
    uint16_t start;
    uint16_t end;
    // Mapped through the glyph array rather than by a delta.
    bool throughGlyphArray = false;
};

class FontFile {
public:
    explicit FontFile(std::vector<Segment> segments) : m_segments(std::move(segments)) {}

    FontFile& version(const char* tag)
    {
        m_version = tag;
        return *this;
    }
    // The same record is written the given number of times and every copy points at the one
    // subtable, so two records differ from one in nothing but the count.
    FontFile& encoding(uint16_t platform, uint16_t encoding, uint16_t records = 1)
    {
        m_platform = platform;
        m_encoding = encoding;
        m_records = records;
        return *this;
    }
    // Changes the format number alone; the bytes after it keep the format-4 layout.
    FontFile& format(uint16_t format)
    {
        m_format = format;
        return *this;
    }

    std::string bytes() const
    {
        std::string file = m_version;
        u16(file, 2);  // numTables: a 'head' before the 'cmap'
        u16(file, 0);
        u16(file, 0);
        u16(file, 0);
        // The 12-byte header and two 16-byte records put the cmap table at offset 44.
        const uint32_t cmapOffset = 12 + 2 * 16;
        record(file, "head", 0);
        record(file, "cmap", cmapOffset);
        u16(file, 0);
        u16(file, m_records);
        for (uint16_t r = 0; r < m_records; ++r) {
            u16(file, m_platform);
            u16(file, m_encoding);
            // Counted from the start of the cmap table: 4 bytes of header and 8 for each record,
            // so 12 with one record and 20 with two.
            u32(file, 4 + 8u * m_records);
        }
        appendSubtable(file);
        return file;
    }

private:
    static void u16(std::string& out, uint32_t value)
    {
        out += static_cast<char>(value >> 8 & 0xFF);
        out += static_cast<char>(value & 0xFF);
    }
    static void u32(std::string& out, uint32_t value)
    {
        u16(out, value >> 16);
        u16(out, value & 0xFFFF);
    }
    // Tag, checksum, offset and length. The check reads the tag and the offset, so the other two
    // can stay 0.
    static void record(std::string& out, const char* tag, uint32_t offset)
    {
        out += tag;
        u32(out, 0);
        u32(out, offset);
        u32(out, 0);
    }

    void appendSubtable(std::string& file) const
    {
        std::vector<Segment> segments = m_segments;
        // Format 4 ends with a segment for 0xFFFF. The check skips that code; it also counts
        // towards the limit of 128 segments.
        segments.push_back(Segment{0xFFFF, 0xFFFF});
        const uint16_t count = static_cast<uint16_t>(segments.size());
        u16(file, m_format);
        u16(file, 0);  // length, unused
        u16(file, 0);  // language
        u16(file, 2 * count);
        u16(file, 0);
        u16(file, 0);
        u16(file, 0);
        for (const Segment& s : segments)
            u16(file, s.end);
        // Two padding bytes separate the end codes from the start codes; without them the check
        // would read the later arrays one entry off.
        u16(file, 0);
        for (const Segment& s : segments)
            u16(file, s.start);
        // Glyph = code + 1 for delta segments.
        for (const Segment& s : segments)
            u16(file, s.start == 0xFFFF || s.throughGlyphArray ? 0 : 1);
        // The glyph array follows the range offsets; each offset counts
        // from its own position.
        std::vector<uint16_t> glyphArray;
        for (size_t i = 0; i < segments.size(); ++i) {
            const Segment& s = segments[i];
            if (!s.throughGlyphArray) {
                u16(file, 0);
                continue;
            }
            // Skips the range offsets from this one to the last, then the glyphs already stored.
            // With one glyph-array segment and the closing one, entry 0 holds 2 * (2 - 0 + 0) = 4,
            // which lands on the first glyph.
            u16(file, static_cast<uint32_t>(2 * (segments.size() - i + glyphArray.size())));
            // The counter is 32 bits wide because a 16-bit one would wrap at an end of 0xFFFF and
            // never finish.
            for (uint32_t code = s.start; code <= s.end; ++code)
                glyphArray.push_back(static_cast<uint16_t>(code + 1));
        }
        for (uint16_t glyph : glyphArray)
            u16(file, glyph);
    }

    std::vector<Segment> m_segments;
    std::string m_version = "OTTO";
    uint16_t m_platform = 0;
    uint16_t m_encoding = 3;
    uint16_t m_records = 1;
    uint16_t m_format = 4;
};

bool isBogus(const std::string& bytes)
{
    return FontUtils::IsBogusCMAP(bytes.data(), bytes.size());
}

// One gap up to the highest mapped code is allowed. 1 to 255 misses only 0, and the split map only
// 100, while 2 to 255 misses both 0 and 1. A mapped code above 255 refuses the file however dense
// the rest is.
TEST(FontCMAPTest, DenseByteMapsAreDisguised)
{
    const struct {
        const char* what;
        std::vector<Segment> segments;
        bool bogus;
    } cases[] = {
        {"1 to 255", {{1, 255}}, true},
        {"1 to 255 through the glyph array", {{1, 255, true}}, true},
        {"0 to 99 and 101 to 200", {{0, 99}, {101, 200}}, true},
        {"32 to 126", {{32, 126}}, false},
        {"2 to 255", {{2, 255}}, false},
        {"1 to 255 and 256", {{1, 255}, {256, 256}}, false},
        {"32 to 126 and 256", {{32, 126}, {256, 256}}, false},
        {"1 to 255 and 0x4E00 through the glyph array", {{1, 255}, {0x4E00, 0x4E00, true}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBogus(FontFile(c.segments).bytes()), c.bogus) << c.what;
}

TEST(FontCMAPTest, OnlyTheOneUnicodeFormat4MapOfAnOpenTypeCFFFileCounts)
{
    const std::vector<Segment> dense = {{1, 255}};
    EXPECT_FALSE(isBogus(FontFile(dense).version("\x00\x01\x00\x00").bytes()));
    EXPECT_FALSE(isBogus(FontFile(dense).encoding(3, 1).bytes()));
    EXPECT_FALSE(isBogus(FontFile(dense).encoding(0, 3, 2).bytes()));
    EXPECT_FALSE(isBogus(FontFile(dense).format(6).bytes()));

    // A dense map in more than 128 segments.
    std::vector<Segment> many;
    // 128 segments and the closing one make 129, one over the limit. Dropping one leaves exactly
    // 128, and codes 1 to 127 still miss only 0.
    for (uint16_t code = 1; code <= 128; ++code)
        many.push_back(Segment{code, code});
    EXPECT_FALSE(isBogus(FontFile(many).bytes()));
    many.pop_back();
    EXPECT_TRUE(isBogus(FontFile(many).bytes()));
}

TEST(FontCMAPTest, TruncatedAndDamagedFilesAreReadSafely)
{
    // With the glyph array in use, the last two bytes are the glyph of code 255, which the check
    // reads. So even the prefix one byte short must be refused.
    const std::string full = FontFile({{1, 255, true}}).bytes();
    ASSERT_TRUE(isBogus(full));
    // Every prefix, each in a buffer of exactly its length.
    for (size_t length = 0; length < full.size(); ++length) {
        const std::vector<char> prefix(full.begin(), full.begin() + static_cast<long>(length));
        EXPECT_FALSE(FontUtils::IsBogusCMAP(prefix.data(), prefix.size())) << length;
    }
    EXPECT_FALSE(FontUtils::IsBogusCMAP(nullptr, 100));

    // Offsets far past the end.
    std::string damaged = full;
    // The high byte of the offset in the second directory record, which is the one for 'cmap'.
    damaged[12 + 16 + 8] = '\x7F';
    EXPECT_FALSE(isBogus(damaged));
    // Offsets near 2^32, of the cmap table and of its subtable: sums that
    // would wrap in 32 bits stay past the end.
    for (const uint32_t offset : {0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFF0u, 0x80000000u}) {
        // Byte 36 starts the cmap table's offset and byte 52 the subtable's. For the latter, 44 +
        // 0xFFFFFFF0 would wrap to 28 in 32 bits, back inside the file.
        for (const size_t field : {size_t(12 + 16 + 8), size_t(12 + 2 * 16 + 8)}) {
            damaged = full;
            for (int k = 0; k < 4; ++k)
                damaged[field + k] = char(offset >> (24 - 8 * k) & 0xFF);
            EXPECT_FALSE(isBogus(damaged)) << offset << " at " << field;
        }
    }
    // A directory that claims more tables than the file holds, none of
    // them 'cmap'.
    damaged = full;
    // The search now runs on past the real directory, taking later bytes for records, until a
    // record lies beyond the end and the read fails.
    damaged[4] = '\xFF';
    damaged[5] = '\xFF';
    damaged[12 + 16] = 'x';
    EXPECT_FALSE(isBogus(damaged));
}

} // namespace
