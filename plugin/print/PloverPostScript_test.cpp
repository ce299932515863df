// The pieces of PostScript printing on their own: the ASCII85 run (read
// back by a decoder of its own), the tile sink's page structure and the
// tiles it refuses, and the print scale from the document's resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ASCII85Writer.h"
#include "PostScriptPrinting.h"
#include "PostScriptTileSink.h"
#include "SOM_STR.h"
#include "testing/FileText.h"

namespace {

// Everything written to a temporary file by `write`.
template <class Write>
std::string written(Write write)
{
    std::FILE* file = std::tmpfile();
    write(file);
    return takeFileText(file);
}

std::string ascii85(const std::vector<uint8_t>& data, size_t rowBytes, size_t stride, size_t count)
{
    return written([&](std::FILE* file) { writeASCII85(file, data.data(), count, rowBytes, stride); });
}

// A decoder written from the format's definition, independent of the
// writer: line breaks are skipped, "z" is four zero bytes, a final group
// of n + 1 characters gives n bytes.
std::vector<uint8_t> decode(const std::string& text)
{
    std::vector<uint8_t> bytes;
    const size_t end = text.find("~>");
    EXPECT_NE(std::string::npos, end);
    std::vector<int> group;
    const auto flush = [&](size_t count) {
        uint32_t value = 0;
        for (size_t i = 0; i < 5; ++i)
            value = value * 85 + uint32_t(i < group.size() ? group[i] : 84);
        for (size_t i = 0; i < count; ++i)
            bytes.push_back(uint8_t(value >> (24 - 8 * i)));
        group.clear();
    };
    for (size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (c == '\n')
            continue;
        if (c == 'z') {
            EXPECT_TRUE(group.empty());
            bytes.insert(bytes.end(), 4, 0);
            continue;
        }
        EXPECT_GE(c, '!');
        EXPECT_LE(c, 'u');
        group.push_back(c - '!');
        if (group.size() == 5)
            flush(4);
    }
    if (!group.empty())
        flush(group.size() - 1);
    return bytes;
}

TEST(ASCII85, TuplesZerosEndsAndLines)
{
    // An all-zero tuple inside a row is "z".
    EXPECT_EQ("z~>\n", ascii85({0, 0, 0, 0}, 4, 4, 4));
    // So is one gathered across a row's end; the rest of a row's bytes are
    // left out.
    EXPECT_EQ("z!!!~>\n", ascii85({0, 0, 0, 9, 9, 0, 0, 0, 9, 9}, 3, 5, 6));
    // A final tuple of n bytes writes n + 1 characters.
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7};
    for (size_t n = 1; n <= 3; ++n) {
        const std::string text = ascii85(data, 7, 7, 4 + n);
        EXPECT_EQ(5 + n + 1 + 3, text.size()) << n;
        EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + long(4 + n)), decode(text)) << n;
    }
    // Lines break once they pass column 79: sixteen tuples make the first.
    const std::string lines = ascii85(std::vector<uint8_t>(100, 0x41), 100, 100, 100);
    EXPECT_EQ(80u, lines.find('\n'));
    EXPECT_EQ("~>\n", lines.substr(lines.size() - 3));
    EXPECT_EQ(125u + 1 + 3, lines.size());
    // Nothing to write is an empty run; so are rows that do not fit their
    // stride.
    EXPECT_EQ("~>\n", ascii85({}, 3, 3, 0));
    EXPECT_EQ("~>\n", ascii85({1, 2, 3}, 3, 2, 3));
}

TEST(ASCII85, RowsComeBackWithoutTheirPadding)
{
    // Rows of 7 pixels (21 bytes) lying 24 bytes apart, 9 of them.
    const size_t rowBytes = 21, stride = 24, rows = 9;
    std::vector<uint8_t> block(stride * rows);
    std::vector<uint8_t> expected;
    uint32_t seed = 12345;
    for (size_t i = 0; i < block.size(); ++i) {
        seed = seed * 1103515245 + 12345;
        // Some zero runs, so that "z" appears too.
        block[i] = (i / 8) % 5 == 0 ? 0 : uint8_t(seed >> 16);
        if (i % stride < rowBytes)
            expected.push_back(block[i]);
    }
    const std::string text = ascii85(block, rowBytes, stride, rowBytes * rows);
    EXPECT_EQ(expected, decode(text));
}

class TileSinkTest : public ::testing::Test {
protected:
    // A tile of w x h RGB pixels, rows `byteWidth` apart, each byte set.
    static std::vector<uint8_t> tile(int w, int h, int byteWidth)
    {
        return std::vector<uint8_t>(size_t(byteWidth) * size_t(h - 1) + size_t(w) * 3, 0x7F);
    }
    static SOMBinary_s binary(std::vector<uint8_t>& bytes)
    {
        return SOMBinary_s{bytes.data(), uint32_t(bytes.size())};
    }
    SOM_STR m_rgb{"RGB"};
};

TEST_F(TileSinkTest, AFullPageHasOnePageAndEndsIt)
{
    std::vector<uint8_t> pixels = tile(5, 2, 15);
    const std::string text = written([&](std::FILE* file) {
        auto* sink = new PostScriptTileSink(file, false, "%transformation\n");
        sink->addRef();
        EXPECT_TRUE(sink->tileReady(10, 20, 5, 2, 15, m_rgb, binary(pixels)));
        EXPECT_TRUE(sink->tileReady(13, 20, 5, 2, 15, m_rgb, binary(pixels)));
        sink->pageReady();
        EXPECT_EQ(1, sink->pagesStarted());
        sink->release();
    });
    EXPECT_EQ(0u, text.find("%%Page: 1 1\ngsave\n%transformation\n[5 0 0 2 10 20] concat\n<<\n"
                            "\t/ImageType 1\n\t/Width 5\n\t/Height 2\n\t/ImageMatrix [5 0 0 2 0 0]\n"
                            "\t/BitsPerComponent 8\n\t/Decode [0 1 0 1 0 1]\n"
                            "\t/DataSource currentfile /ASCII85Decode filter\n>>\nimage\n"));
    EXPECT_NE(std::string::npos, text.find("~>\ngrestore\ngsave\n%transformation\n[5 0 0 2 13 20] concat\n"));
    EXPECT_EQ("grestore\nshowpage\n", text.substr(text.size() - 18));
    EXPECT_EQ(std::string::npos, text.find("%%Page", 1));

    // An empty drawing still has its page.
    const std::string empty = written([](std::FILE* file) {
        PostScriptTileSink sink(file, false, "");
        sink.addRef();
        sink.pageReady();
    });
    EXPECT_EQ("%%Page: 1 1\nshowpage\n", empty);
}

TEST_F(TileSinkTest, AnEmbeddedSinkWritesOnlyTheImages)
{
    std::vector<uint8_t> pixels = tile(1, 1, 3);
    const std::string text = written([&](std::FILE* file) {
        PostScriptTileSink sink(file, true, "");
        sink.addRef();
        EXPECT_TRUE(sink.tileReady(0, 0, 1, 1, 3, m_rgb, binary(pixels)));
        sink.pageReady();
    });
    EXPECT_EQ(0u, text.find("gsave\n"));
    EXPECT_EQ(std::string::npos, text.find("%%Page"));
    EXPECT_EQ(std::string::npos, text.find("showpage"));
}

TEST_F(TileSinkTest, BlocksThatDoNotHoldTheTileAreRefused)
{
    struct Case {
        const char* what;
        int width, height, byteWidth;
        long bytes;  // the block's length; -1 for exactly what the rows need
        bool accepted;
    };
    const Case cases[] = {
        {"exactly the rows", 4, 3, 14, -1, true},
        {"one byte short", 4, 3, 14, 2 * 14 + 12 - 1, false},
        {"rows narrower than the pixels", 4, 3, 11, 100, false},
        {"no width", 0, 3, 12, 100, false},
        {"no height", 4, 0, 12, 100, false},
        {"negative byte width", 4, 1, -12, 100, false},
    };
    for (const Case& c : cases) {
        const size_t length = c.bytes >= 0 ? size_t(c.bytes) : size_t(c.byteWidth) * (c.height - 1) + c.width * 3;
        // A block of exactly that length: a read past it is a sanitizer
        // error.
        std::unique_ptr<uint8_t[]> block(new uint8_t[length]());
        bool answer = !c.accepted;
        const std::string text = written([&](std::FILE* file) {
            PostScriptTileSink sink(file, false, "");
            sink.addRef();
            answer = sink.tileReady(0, 0, c.width, c.height, c.byteWidth, m_rgb,
                                    SOMBinary_s{block.get(), uint32_t(length)});
        });
        EXPECT_EQ(c.accepted, answer) << c.what;
        EXPECT_EQ(c.accepted, !text.empty()) << c.what;
    }
    // No pixels at all.
    const std::string none = written([&](std::FILE* file) {
        PostScriptTileSink sink(file, false, "");
        sink.addRef();
        EXPECT_FALSE(sink.tileReady(0, 0, 1, 1, 3, m_rgb, SOMBinary_s{nullptr, 3}));
    });
    EXPECT_TRUE(none.empty());
}

TEST(PrintScale, TheDocumentsResolutionSetsTheScale)
{
    struct Case {
        const char* resolution;
        float scale;
    };
    const Case cases[] = {
        {nullptr, 3},        {"", 3},         {"100", 3},          {"216", 3},
        {"abc", 3},          {"nan", 3},      {"inf", 3},          {"-400", 3},
        {"300", 300 / 72.0f}, {" 300", 300 / 72.0f}, {"5000", 1600 / 72.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.scale, postScriptScale(c.resolution)) << (c.resolution ? c.resolution : "(none)");

    // Page sizes in device pixels, in single precision.
    const float fine = postScriptScale("300");
    EXPECT_EQ(2550, postScriptPixels(fine, 612));
    // 300 / 72 rounds down in single precision: the height falls short.
    EXPECT_EQ(3299, postScriptPixels(fine, 792));
    EXPECT_EQ(1836, postScriptPixels(3, 612));
    EXPECT_EQ(2376, postScriptPixels(3, 792));
    EXPECT_EQ(INT32_MAX, postScriptPixels(3, int64_t(1) << 40));
}

} // namespace
