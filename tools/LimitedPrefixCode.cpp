#include "LimitedPrefixCode.h"

#include <algorithm>
#include <cassert>

namespace {

// A used symbol and its count, ordered by count and then symbol as one
// number.
using Leaf = uint64_t;

Leaf leafOf(uint32_t count, int symbol)
{
    return uint64_t(count) << 16 | uint64_t(symbol);
}

uint32_t countOf(Leaf leaf)
{
    return uint32_t(leaf >> 16);
}

int symbolOf(Leaf leaf)
{
    return int(leaf & 0xFFFF);
}

// The depth of each leaf, leaves ordered by count from the least used, in
// a Huffman tree built with two queues: the leaves in order, and the
// joined nodes, which come out of the joining in order of weight too.
void huffmanDepths(const Leaf* leaves, int count, int* depths)
{
    // Nodes 0 to count - 1 are the leaves, the joined ones follow; a node
    // is always joined into one made after it.
    const int nodes = 2 * count - 1;
    uint64_t weights[2 * kMostPrefixSymbols];
    int parents[2 * kMostPrefixSymbols];
    for (int i = 0; i < count; ++i)
        weights[i] = countOf(leaves[i]);
    int nextLeaf = 0;
    int nextJoined = count;
    for (int made = count; made < nodes; ++made) {
        int pair[2];
        for (int& taken : pair) {
            const bool leafFirst =
                nextLeaf < count && (nextJoined == made || weights[nextLeaf] <= weights[nextJoined]);
            taken = leafFirst ? nextLeaf++ : nextJoined++;
        }
        weights[made] = weights[pair[0]] + weights[pair[1]];
        parents[pair[0]] = parents[pair[1]] = made;
    }
    depths[nodes - 1] = 0;
    for (int i = nodes - 2; i >= 0; --i)
        depths[i] = depths[parents[i]] + 1;
}

// Makes the lengths counted in lengthCounts[1..longest] those of a
// complete code: their Kraft sum, in units of the longest code, comes to
// exactly 1 << longest. Codes clamped to the longest length overfill it;
// each code lengthened by one then frees room, the longest below the limit
// first as it costs least. Where that frees more than the excess, the
// longest codes that fit the gap are shortened again.
void makeComplete(int* lengthCounts, int longest)
{
    const uint32_t whole = uint32_t(1) << longest;
    uint32_t sum = 0;
    for (int length = 1; length <= longest; ++length)
        sum += uint32_t(lengthCounts[length]) << (longest - length);
    while (sum > whole) {
        int length = longest - 1;
        while (lengthCounts[length] == 0)
            --length;
        --lengthCounts[length];
        ++lengthCounts[length + 1];
        sum -= uint32_t(1) << (longest - length - 1);
    }
    // Some code is always short enough to fit what is left: the lowest bit
    // of the gap is one no code longer than it can have made.
    while (sum < whole) {
        int length = longest;
        while (lengthCounts[length] == 0 || (uint32_t(1) << (longest - length)) > whole - sum)
            --length;
        assert(length >= 2);
        --lengthCounts[length];
        ++lengthCounts[length - 1];
        sum += uint32_t(1) << (longest - length);
    }
}

} // namespace

void limitedCodeLengths(const uint32_t* counts, int symbols, int longest, uint8_t* lengths)
{
    assert(symbols >= 2 && symbols <= kMostPrefixSymbols && longest <= kLongestPrefixCode);
    Leaf leaves[kMostPrefixSymbols];
    int used = 0;
    for (int symbol = 0; symbol < symbols; ++symbol) {
        lengths[symbol] = 0;
        if (counts[symbol])
            leaves[used++] = leafOf(counts[symbol], symbol);
    }
    if (used < 2) {
        if (used == 1)
            lengths[symbolOf(leaves[0])] = 1;
        for (int symbol = 0; used < 2; ++symbol) {
            if (!counts[symbol]) {
                lengths[symbol] = 1;
                ++used;
            }
        }
        return;
    }
    std::sort(leaves, leaves + used);
    int depths[2 * kMostPrefixSymbols];
    huffmanDepths(leaves, used, depths);
    int lengthCounts[kLongestPrefixCode + 1] = {};
    for (int i = 0; i < used; ++i)
        ++lengthCounts[std::min(depths[i], longest)];
    makeComplete(lengthCounts, longest);
    // The shortest codes to the most used symbols, at the end of the
    // leaves.
    int length = 1;
    for (int i = used - 1; i >= 0; --i) {
        while (lengthCounts[length] == 0)
            ++length;
        --lengthCounts[length];
        lengths[symbolOf(leaves[i])] = uint8_t(length);
    }
}

void reversedCanonicalCodes(const uint8_t* lengths, int symbols, uint16_t* codes)
{
    int lengthCounts[kLongestPrefixCode + 1] = {};
    for (int symbol = 0; symbol < symbols; ++symbol)
        ++lengthCounts[lengths[symbol]];
    lengthCounts[0] = 0;
    // The first code of each length follows the last of the length before,
    // one bit longer.
    uint32_t next[kLongestPrefixCode + 1] = {};
    uint32_t code = 0;
    for (int length = 1; length <= kLongestPrefixCode; ++length) {
        code = (code + uint32_t(lengthCounts[length - 1])) << 1;
        next[length] = code;
    }
    for (int symbol = 0; symbol < symbols; ++symbol) {
        const int length = lengths[symbol];
        if (!length) {
            codes[symbol] = 0;
            continue;
        }
        // Reversed as sixteen bits by swapping halves, then their halves,
        // down to single bits; the code is in the top length of them.
        uint32_t reversed = next[length]++;
        reversed = (reversed & 0x00FF) << 8 | (reversed & 0xFF00) >> 8;
        reversed = (reversed & 0x0F0F) << 4 | (reversed & 0xF0F0) >> 4;
        reversed = (reversed & 0x3333) << 2 | (reversed & 0xCCCC) >> 2;
        reversed = (reversed & 0x5555) << 1 | (reversed & 0xAAAA) >> 1;
        codes[symbol] = uint16_t(reversed >> (16 - length));
    }
}
