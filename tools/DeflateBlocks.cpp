#include "DeflateBlocks.h"

#include "LimitedPrefixCode.h"

#include <algorithm>

namespace {

constexpr int kEndOfBlock = 256;
constexpr int kLongestCodeLengthCode = 7;

// The code of each run length and the extra bits that tell the length
// apart from the others of its code.
struct LengthCode {
    uint16_t symbol;
    uint8_t extraBits;
    uint8_t extra;
};

struct LengthCodes {
    LengthCode of[kLongestRun + 1] = {};

    LengthCodes()
    {
        // Codes 257 to 264 stand for one length each, then every four
        // codes take one more extra bit; 258 has a code of its own.
        size_t length = kShortestRun;
        for (int code = 257; code < 285; ++code) {
            const int extraBits = code < 265 ? 0 : (code - 261) / 4;
            for (int extra = 0; extra < (1 << extraBits) && length < kLongestRun; ++extra, ++length)
                of[length] = {uint16_t(code), uint8_t(extraBits), uint8_t(extra)};
        }
        of[kLongestRun] = {285, 0, 0};
    }
};

const LengthCodes kLengthCodes;

// The order the code length code's lengths are sent in, those most likely
// unused last so that they can be left off.
constexpr uint8_t kCodeLengthOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

int extraBitsOfLengthSymbol(int symbol)
{
    return symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0;
}

// A stored block's head: its type, to the end of the byte, and its
// length and the length's complement.
void putStoredHead(size_t length, bool final, DeflateBitWriter& writer)
{
    writer.put(final ? 1 : 0, 1);
    writer.put(0, 2);
    writer.align();
    writer.put(uint64_t(length) | uint64_t(~length & 0xFFFF) << 16, 32);
}

} // namespace

CodedBlock::CodedBlock(const uint32_t* counts)
{
    uint32_t literalCounts[kLiteralLengthCodes] = {};
    std::copy(counts, counts + 256, literalCounts);
    literalCounts[kEndOfBlock] = 1;
    // Every run repeats the byte before it: one distance, the first code.
    uint32_t distanceCounts[kDistanceCodes] = {};
    for (size_t length = kShortestRun; length <= kLongestRun; ++length) {
        literalCounts[kLengthCodes.of[length].symbol] += counts[kRunSymbols + length];
        distanceCounts[0] += counts[kRunSymbols + length];
    }
    limitedCodeLengths(literalCounts, kLiteralLengthCodes, kLongestPrefixCode, m_literalLengths);
    reversedCanonicalCodes(m_literalLengths, kLiteralLengthCodes, m_literalCodes);
    limitedCodeLengths(distanceCounts, kDistanceCodes, kLongestPrefixCode, m_distanceLengths);
    reversedCanonicalCodes(m_distanceLengths, kDistanceCodes, m_distanceCodes);

    // The codes' lengths are sent up to the last one used.
    m_literalsSent = kLiteralLengthCodes;
    while (m_literalsSent > 257 && m_literalLengths[m_literalsSent - 1] == 0)
        --m_literalsSent;
    m_distancesSent = kDistanceCodes;
    while (m_distancesSent > 1 && m_distanceLengths[m_distancesSent - 1] == 0)
        --m_distancesSent;
    uint8_t lengths[kLiteralLengthCodes + kDistanceCodes];
    std::copy(m_literalLengths, m_literalLengths + m_literalsSent, lengths);
    std::copy(m_distanceLengths, m_distanceLengths + m_distancesSent, lengths + m_literalsSent);
    codeLengths(lengths, m_literalsSent + m_distancesSent);

    uint32_t lengthCounts[kCodeLengthCodes] = {};
    for (int i = 0; i < m_lengthSymbolCount; ++i)
        ++lengthCounts[m_lengthSymbols[i]];
    limitedCodeLengths(lengthCounts, kCodeLengthCodes, kLongestCodeLengthCode, m_codeLengthLengths);
    reversedCanonicalCodes(m_codeLengthLengths, kCodeLengthCodes, m_codeLengthCodes);
    m_codeLengthsSent = kCodeLengthCodes;
    while (m_codeLengthsSent > 4 && m_codeLengthLengths[kCodeLengthOrder[m_codeLengthsSent - 1]] == 0)
        --m_codeLengthsSent;

    for (int byte = 0; byte < 256; ++byte)
        m_symbolCodes[byte] = uint64_t(m_literalCodes[byte]) << 6 | m_literalLengths[byte];
    for (size_t length = 0; length < kShortestRun; ++length)
        m_symbolCodes[kRunSymbols + length] = 0;
    for (size_t length = kShortestRun; length <= kLongestRun; ++length) {
        const LengthCode& lengthCode = kLengthCodes.of[length];
        const unsigned lengthBits = m_literalLengths[lengthCode.symbol];
        const unsigned extraEnd = lengthBits + lengthCode.extraBits;
        const uint64_t bits = m_literalCodes[lengthCode.symbol] | uint64_t(lengthCode.extra) << lengthBits |
                              uint64_t(m_distanceCodes[0]) << extraEnd;
        m_symbolCodes[kRunSymbols + length] = bits << 6 | (extraEnd + m_distanceLengths[0]);
    }
    m_longestSymbol = 0;
    for (uint64_t symbolCode : m_symbolCodes)
        m_longestSymbol = std::max(m_longestSymbol, unsigned(symbolCode & 63));

    uint64_t bits = 3 + 5 + 5 + 4 + 3 * uint64_t(m_codeLengthsSent);
    for (int i = 0; i < m_lengthSymbolCount; ++i) {
        const int symbol = m_lengthSymbols[i];
        bits += m_codeLengthLengths[symbol] + unsigned(extraBitsOfLengthSymbol(symbol));
    }
    for (int symbol = 0; symbol < kBlockSymbolKinds; ++symbol)
        bits += uint64_t(counts[symbol]) * (m_symbolCodes[symbol] & 63);
    m_bits = bits + m_literalLengths[kEndOfBlock];
}

// The lengths run-length coded: zeros in runs of 3 to 138, other lengths
// once and then repeated in runs of 3 to 6.
void CodedBlock::codeLengths(const uint8_t* lengths, int count)
{
    auto add = [&](int symbol, int extra) {
        m_lengthSymbols[m_lengthSymbolCount] = uint8_t(symbol);
        m_lengthExtras[m_lengthSymbolCount] = uint8_t(extra);
        ++m_lengthSymbolCount;
    };
    for (int i = 0; i < count;) {
        const uint8_t length = lengths[i];
        int run = 1;
        while (i + run < count && lengths[i + run] == length)
            ++run;
        i += run;
        if (length == 0) {
            for (; run >= 11; run -= std::min(run, 138))
                add(18, std::min(run, 138) - 11);
            if (run >= 3) {
                add(17, run - 3);
                run = 0;
            }
        } else {
            add(length, 0);
            --run;
            for (; run >= 3; run -= std::min(run, 6))
                add(16, std::min(run, 6) - 3);
        }
        for (; run > 0; --run)
            add(length, 0);
    }
}

void CodedBlock::put(const uint16_t* symbols, size_t count, bool final, DeflateBitWriter& writer) const
{
    writer.put(final ? 1 : 0, 1);
    writer.put(2, 2);
    writer.put(unsigned(m_literalsSent - 257), 5);
    writer.put(unsigned(m_distancesSent - 1), 5);
    writer.put(unsigned(m_codeLengthsSent - 4), 4);
    for (int i = 0; i < m_codeLengthsSent; ++i)
        writer.put(m_codeLengthLengths[kCodeLengthOrder[i]], 3);
    for (int i = 0; i < m_lengthSymbolCount; ++i) {
        const int symbol = m_lengthSymbols[i];
        writer.put(m_codeLengthCodes[symbol], m_codeLengthLengths[symbol]);
        writer.put(m_lengthExtras[i], unsigned(extraBitsOfLengthSymbol(symbol)));
    }
    writer.putSymbols(symbols, count, m_symbolCodes, m_longestSymbol);
    writer.put(m_literalCodes[kEndOfBlock], m_literalLengths[kEndOfBlock]);
}

// The first block's head goes to the end of the byte it starts in or the
// next; the others start on a byte boundary and take one more.
uint64_t storedBlockBits(size_t size, unsigned filled)
{
    const uint64_t blocks = std::max<uint64_t>(1, (size + kLongestStored - 1) / kLongestStored);
    const uint64_t firstHead = 3 + (8 - (filled + 3) % 8) % 8 + 32;
    return firstHead + (blocks - 1) * (8 + 32) + 8 * uint64_t(size);
}

void putStoredBlocks(const uint8_t* bytes, size_t size, bool final, DeflateBitWriter& writer)
{
    size_t at = 0;
    do {
        const size_t length = std::min(size - at, kLongestStored);
        putStoredHead(length, final && at + length == size, writer);
        writer.copy(bytes + at, length);
        at += length;
    } while (at < size);
}
