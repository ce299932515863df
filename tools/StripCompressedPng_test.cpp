// Pictures written in strips read back, through libpng, as the very bytes
// they were made of: one strip and several, rows not dividing evenly,
// runs of equal pixels and noise.
#include "StripCompressedPng.h"

#include "PNGTestSupport.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The file's image data inflated by zlib, which checks the stream's own
// checksum (libpng stops reading once it has the rows); empty when it
// does not inflate whole to size bytes.
std::vector<uint8_t> inflatedImageData(const std::string& path, size_t size)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> stream;
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
        if (std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8) == "IDAT")
            stream.insert(stream.end(), file.begin() + long(at) + 8, file.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    std::vector<uint8_t> out(size + 1);
    uLongf outSize = uLongf(out.size());
    if (uncompress(out.data(), &outSize, stream.data(), uLong(stream.size())) != Z_OK || outSize != size)
        return {};
    out.resize(outSize);
    return out;
}

TEST(StripCompressedPng, ReadsBackAsTheBytesItWasMadeOf)
{
    struct Case {
        int width, height;
    };
    // One strip (small pictures), several, 33 (more than the pieces held at
    // once, the last strip shorter), and a strip for each of three wide
    // rows.
    const Case cases[] = {{1, 1}, {7, 3}, {512, 300}, {1024, 1025}, {100000, 3}};
    char folder[] = "/tmp/strip-png-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/p.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::mt19937 random(uint32_t(c.width * 31 + c.height));
        std::vector<uint8_t> rows(size_t(c.width) * size_t(c.height) * 4);
        for (size_t i = 0; i < rows.size(); i += 4) {
            // Runs of one pixel in the upper half, noise below.
            const bool upper = i / 4 / size_t(c.width) < size_t(c.height) / 2;
            const uint32_t value = upper ? uint32_t(i / 4 / 37) * 2654435761u : uint32_t(random());
            for (int k = 0; k < 4; ++k)
                rows[i + size_t(k)] = uint8_t(value >> (8 * k));
        }
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const bool written = writeStripCompressedPng(file, rows.data(), c.width, c.height);
        ASSERT_EQ(std::fclose(file), 0);
        ASSERT_TRUE(written);
        const pngtest::ReadPNG read = pngtest::readPNG(path);
        ASSERT_TRUE(read.ok);
        ASSERT_EQ(int(read.width), c.width);
        ASSERT_EQ(int(read.height), c.height);
        EXPECT_EQ(read.rgba, rows);
        EXPECT_EQ(inflatedImageData(path, size_t(c.height) * (1 + size_t(c.width) * 4)).size(),
                  size_t(c.height) * (1 + size_t(c.width) * 4));
    }
    std::remove(path.c_str());
    rmdir(folder);
}

// A file that takes no more bytes fails the writing part way, with every
// thread stopped.
TEST(StripCompressedPng, AFileThatFillsUpFailsTheWriting)
{
    std::FILE* file = std::fopen("/dev/full", "wb");
    if (!file)
        GTEST_SKIP() << "no /dev/full";
    const int width = 1024, height = 1025;
    std::mt19937 random(7);
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
    for (uint8_t& byte : rows)
        byte = uint8_t(random());
    EXPECT_FALSE(writeStripCompressedPng(file, rows.data(), width, height));
    std::fclose(file);
}

} // namespace
