// Prefix code lengths make complete codes within their limit, the most
// used symbols get the shortest, and canonical codes come out reversed.
#include "LimitedPrefixCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint32_t> fibonacci(int count)
{
    std::vector<uint32_t> counts;
    for (uint32_t a = 1, b = 1; int(counts.size()) < count; b += a, a = b - a)
        counts.push_back(a);
    return counts;
}

TEST(LimitedPrefixCode, LengthsMakeACompleteCodeWithinTheLimit)
{
    struct Case {
        std::string name;
        std::vector<uint32_t> counts;
        int longest;
    };
    std::vector<uint32_t> uniform(286, 5);
    std::vector<uint32_t> sparse(30, 0);
    sparse[0] = 9;
    sparse[29] = 1;
    // Counts growing as the Fibonacci numbers make a Huffman tree as deep
    // as there are symbols: far over either limit.
    const Case cases[] = {
        {"deep literal code", fibonacci(30), 15},
        {"deep code length code", fibonacci(19), 7},
        {"uniform", uniform, 15},
        {"two used far apart", sparse, 15},
        {"one used", {0, 0, 7, 0}, 15},
        {"none used", {0, 0, 0}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int symbols = int(c.counts.size());
        std::vector<uint8_t> lengths(c.counts.size(), 99);
        limitedCodeLengths(c.counts.data(), symbols, c.longest, lengths.data());
        // The Kraft sum in units of the longest code.
        uint64_t sum = 0;
        int coded = 0;
        for (int i = 0; i < symbols; ++i) {
            ASSERT_LE(lengths[i], c.longest);
            if (c.counts[i]) {
                EXPECT_GT(lengths[i], 0) << i;
            }
            if (lengths[i]) {
                sum += uint64_t(1) << (c.longest - lengths[i]);
                ++coded;
            }
        }
        EXPECT_EQ(sum, uint64_t(1) << c.longest);
        EXPECT_GE(coded, 2);
        // A symbol used more never has a longer code.
        for (int i = 0; i < symbols; ++i) {
            for (int j = 0; j < symbols; ++j) {
                if (c.counts[i] > c.counts[j] && c.counts[j]) {
                    EXPECT_LE(lengths[i], lengths[j]) << i << " " << j;
                }
            }
        }
    }
}

TEST(LimitedPrefixCode, UnlimitedLengthsAreHuffmans)
{
    const uint32_t counts[] = {1, 1, 2, 4, 0, 8};
    uint8_t lengths[6];
    limitedCodeLengths(counts, 6, 15, lengths);
    const std::vector<uint8_t> expected = {4, 4, 3, 2, 0, 1};
    EXPECT_EQ(std::vector<uint8_t>(lengths, lengths + 6), expected);
}

TEST(LimitedPrefixCode, CanonicalCodesAreReversed)
{
    // Shorter codes first, symbol order within a length: 010, 011, 100,
    // 101, 110, 00, 1110, 1111, each sent from its first bit.
    const uint8_t lengths[] = {3, 3, 3, 3, 3, 2, 4, 4};
    uint16_t codes[8];
    reversedCanonicalCodes(lengths, 8, codes);
    const std::vector<uint16_t> expected = {0b010, 0b110, 0b001, 0b101, 0b011, 0b00, 0b0111, 0b1111};
    EXPECT_EQ(std::vector<uint16_t>(codes, codes + 8), expected);
}

} // namespace
