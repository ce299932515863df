// Compressed bytes inflate through zlib as the bytes they were made of:
// alone and as pieces of one stream, within the room the encoder promises,
// and about as small as zlib's own run-length deflate makes them.
#include "RunLengthDeflate.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> compressed(RunLengthDeflate& deflate, const std::vector<uint8_t>& bytes, bool last)
{
    std::vector<uint8_t> out(RunLengthDeflate::mostBytes(bytes.size()));
    out.resize(deflate.compress(bytes.data(), bytes.size(), last, out.data(), out.size()));
    return out;
}

// The raw deflate stream inflated, if it inflates whole and ends where its
// bytes end; a stream that does not end is "unended".
struct Inflated {
    bool ended = false;
    bool failed = true;
    std::vector<uint8_t> bytes;
};

Inflated inflated(const std::vector<uint8_t>& stream, size_t most)
{
    Inflated result;
    z_stream z = {};
    if (inflateInit2(&z, -15) != Z_OK)
        return result;
    std::vector<uint8_t> in = stream;
    result.bytes.resize(most + 1);
    z.next_in = in.data();
    z.avail_in = uInt(in.size());
    z.next_out = result.bytes.data();
    z.avail_out = uInt(result.bytes.size());
    const int status = inflate(&z, Z_FINISH);
    result.ended = status == Z_STREAM_END;
    result.failed = !(result.ended || status == Z_BUF_ERROR) || z.avail_in != 0;
    result.bytes.resize(result.bytes.size() - z.avail_out);
    inflateEnd(&z);
    return result;
}

std::vector<uint8_t> noise(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random());
    return bytes;
}

// Rows of a picture of rectangles in a few colours, each byte less the one
// a pixel before it, as a PNG writer filters them: long runs of zeros with
// the rectangles' edges between.
std::vector<uint8_t> filteredPicture(int width, int height, int rectangles, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFFFFFFFF);
    for (int r = 0; r < rectangles; ++r) {
        const int x = int(random() % uint32_t(width)), y = int(random() % uint32_t(height));
        const int w = 1 + int(random() % 40), h = 1 + int(random() % 40);
        const uint32_t colour = random() | 0xFF000000;
        for (int row = y; row < std::min(height, y + h); ++row)
            std::fill_n(pixels.begin() + long(row) * width + x, std::min(w, width - x), colour);
    }
    std::vector<uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        bytes.push_back(1);
        uint32_t before = 0;
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
            for (int k = 0; k < 32; k += 8)
                bytes.push_back(uint8_t((pixel >> k) - (before >> k)));
            before = pixel;
        }
    }
    return bytes;
}

std::vector<uint8_t> zlibRunLengthDeflated(const std::vector<uint8_t>& bytes)
{
    z_stream z = {};
    EXPECT_EQ(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_RLE), Z_OK);
    std::vector<uint8_t> out(deflateBound(&z, uLong(bytes.size())));
    std::vector<uint8_t> in = bytes;
    z.next_in = in.data();
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<Case> cases()
{
    std::vector<Case> all;
    all.push_back({"empty", {}});
    all.push_back({"one byte", {42}});
    all.push_back({"zeros, runs far past the longest", std::vector<uint8_t>(100000, 0)});
    // Runs of every length from 1 to 520, each of a value unlike the one
    // before: the shortest run, the longest, one past it, two longest.
    std::vector<uint8_t> runs;
    for (size_t length = 1; length <= 520; ++length)
        runs.insert(runs.end(), length, uint8_t(length % 2 ? 7 : 200));
    all.push_back({"runs of every length", runs});
    // Runs just short of the word-wide search's reach, at the very end.
    all.push_back({"run in the last bytes", {9, 1, 2, 3, 4, 5, 6, 8, 8, 8}});
    // Incompressible: stored, and over several blocks and stored lengths.
    all.push_back({"noise", noise(300000, 1)});
    // No runs at all, few values: coded, with no distance used.
    std::vector<uint8_t> letters;
    std::mt19937 random(2);
    for (int i = 0; i < 20000; ++i) {
        uint8_t letter;
        do
            letter = uint8_t('a' + random() % 8);
        while (!letters.empty() && letter == letters.back());
        letters.push_back(letter);
    }
    all.push_back({"letters without runs", letters});
    // Byte values used as often as the Fibonacci numbers, shuffled: the
    // literal code would be deeper than it may be.
    std::vector<uint8_t> skewed;
    for (uint32_t a = 1, b = 1, value = 0; value < 20; b += a, a = b - a, ++value)
        skewed.insert(skewed.end(), a, uint8_t(value * 13));
    std::shuffle(skewed.begin(), skewed.end(), random);
    all.push_back({"skewed", skewed});
    // Noise, a picture and zeros, over many blocks.
    std::vector<uint8_t> mixed = noise(5000, 3);
    const std::vector<uint8_t> picture = filteredPicture(512, 128, 300, 4);
    mixed.insert(mixed.end(), picture.begin(), picture.end());
    mixed.insert(mixed.end(), 70000, 0);
    all.push_back({"mixed", mixed});
    return all;
}

TEST(RunLengthDeflate, InflatesToTheBytesItWasMadeOf)
{
    RunLengthDeflate deflate;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> stream = compressed(deflate, c.bytes, true);
        ASSERT_FALSE(stream.empty());
        const Inflated back = inflated(stream, c.bytes.size());
        EXPECT_TRUE(back.ended);
        EXPECT_FALSE(back.failed);
        EXPECT_EQ(back.bytes, c.bytes);
        // No block is coded larger than its bytes stored: a few bytes of
        // heads for each block and each stored length at most.
        const size_t blocks = c.bytes.size() / RunLengthDeflate::kBlockSymbols + 1;
        EXPECT_LE(stream.size(), c.bytes.size() + 6 * (blocks + c.bytes.size() / 65535));
    }
}

TEST(RunLengthDeflate, PiecesMakeOneStream)
{
    RunLengthDeflate deflate;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Three pieces, the first possibly empty, split inside runs where
        // there are any; only the last ends the stream.
        const size_t cuts[] = {c.bytes.size() / 3, c.bytes.size() / 3 + c.bytes.size() / 2};
        std::vector<uint8_t> stream;
        size_t from = 0;
        for (int piece = 0; piece < 3; ++piece) {
            const size_t to = piece < 2 ? cuts[piece] : c.bytes.size();
            const std::vector<uint8_t> bytes(c.bytes.begin() + long(from), c.bytes.begin() + long(to));
            const std::vector<uint8_t> out = compressed(deflate, bytes, piece == 2);
            ASSERT_FALSE(out.empty());
            if (piece < 2) {
                // Alone, a piece inflates whole without ending.
                const Inflated alone = inflated(out, bytes.size());
                EXPECT_FALSE(alone.ended);
                EXPECT_FALSE(alone.failed);
                EXPECT_EQ(alone.bytes, bytes);
            }
            stream.insert(stream.end(), out.begin(), out.end());
            from = to;
        }
        const Inflated back = inflated(stream, c.bytes.size());
        EXPECT_TRUE(back.ended);
        EXPECT_FALSE(back.failed);
        EXPECT_EQ(back.bytes, c.bytes);
    }
}

// Too little room fails, enough with the spare room succeeds, and no room
// has anything written past its end: the encoder writes words at a time,
// so the last bytes it needs are the most likely to overrun.
TEST(RunLengthDeflate, WritesNothingPastTheRoom)
{
    RunLengthDeflate deflate;
    // Stored blocks, a coded one, and a stored one after a coded one,
    // beginning part way through a byte.
    std::vector<uint8_t> pictureThenNoise = filteredPicture(300, 40, 30, 6);
    const std::vector<uint8_t> more = noise(size_t(RunLengthDeflate::kBlockSymbols) * 2, 7);
    pictureThenNoise.insert(pictureThenNoise.end(), more.begin(), more.end());
    const Case inputs[] = {{"noise", noise(50000, 5)},
                           {"picture", filteredPicture(300, 40, 30, 6)},
                           {"picture, then noise", pictureThenNoise}};
    for (const Case& c : inputs) {
        const size_t needed = compressed(deflate, c.bytes, true).size();
        ASSERT_GT(needed, 0u);
        const size_t spare = RunLengthDeflate::kSpareRoom;
        for (size_t room : {size_t(0), size_t(7), needed / 2, needed - 1, needed, needed + spare - 1, needed + spare}) {
            SCOPED_TRACE(c.name + " in " + std::to_string(room) + " of " + std::to_string(needed));
            std::vector<uint8_t> out(room + 64, 0xA5);
            const size_t size = deflate.compress(c.bytes.data(), c.bytes.size(), true, out.data(), room);
            EXPECT_EQ(size, room < needed + spare ? 0 : needed);
            EXPECT_TRUE(std::all_of(out.begin() + long(room), out.end(), [](uint8_t b) { return b == 0xA5; }));
        }
    }
}

TEST(RunLengthDeflate, CompressesPicturesAboutAsWellAsZlibsRunLengths)
{
    RunLengthDeflate deflate;
    for (int rectangles : {50, 2000}) {
        SCOPED_TRACE(rectangles);
        const std::vector<uint8_t> bytes = filteredPicture(1024, 128, rectangles, uint32_t(rectangles));
        const size_t ours = compressed(deflate, bytes, true).size();
        const size_t zlibs = zlibRunLengthDeflated(bytes).size();
        EXPECT_LE(ours, zlibs + zlibs / 10);
    }
}

} // namespace
