// The blocks of a deflate stream of bytes and runs: coded with prefix
// codes made for the block's symbols, or stored as they are. Each block
// knows its size in bits before it is put, so that the smaller can be
// chosen and the room checked.
#ifndef TOOLS_DEFLATE_BLOCKS_H
#define TOOLS_DEFLATE_BLOCKS_H

#include "DeflateBitWriter.h"

#include <cstddef>
#include <cstdint>

// A block's symbols: a byte is the symbol of its value, and a run of
// length bytes repeating the byte before them is kRunSymbols + length.
constexpr int kRunSymbols = 256;
constexpr size_t kShortestRun = 3;
constexpr size_t kLongestRun = 258;
constexpr int kBlockSymbolKinds = kRunSymbols + int(kLongestRun) + 1;

// Bytes a stored block holds at most, and its head's bits at most: three
// bits, up to seven to the byte's end, the length and its complement.
constexpr size_t kLongestStored = 65535;
constexpr uint64_t kMostStoredHeadBits = 3 + 7 + 32;

// A block coded with prefix codes made for its symbols.
class CodedBlock {
public:
    // The codes for symbols used counts[symbol] times, for each of the
    // kBlockSymbolKinds.
    explicit CodedBlock(const uint32_t* counts);

    // The block's bits, head and end included.
    uint64_t bits() const { return m_bits; }
    void put(const uint16_t* symbols, size_t count, bool final, DeflateBitWriter& writer) const;

private:
    void codeLengths(const uint8_t* lengths, int count);

    static constexpr int kLiteralLengthCodes = 286;
    static constexpr int kDistanceCodes = 30;
    static constexpr int kCodeLengthCodes = 19;

    uint8_t m_literalLengths[kLiteralLengthCodes];
    uint16_t m_literalCodes[kLiteralLengthCodes];
    uint8_t m_distanceLengths[kDistanceCodes];
    uint16_t m_distanceCodes[kDistanceCodes];
    int m_literalsSent;
    int m_distancesSent;
    // Both codes' lengths, one after the other, as code length symbols:
    // 16 repeats the last length, 17 and 18 are runs of zeros.
    uint8_t m_lengthSymbols[kLiteralLengthCodes + kDistanceCodes];
    uint8_t m_lengthExtras[kLiteralLengthCodes + kDistanceCodes];
    int m_lengthSymbolCount = 0;
    uint8_t m_codeLengthLengths[kCodeLengthCodes];
    uint16_t m_codeLengthCodes[kCodeLengthCodes];
    int m_codeLengthsSent;
    // Each symbol's bits whole (a run's length code, extra bits and
    // distance code), as DeflateBitWriter::putSymbols takes them, and the
    // most bits any has.
    uint64_t m_symbolCodes[kBlockSymbolKinds];
    unsigned m_longestSymbol;
    uint64_t m_bits;
};

// The bits that size bytes take stored, put after filled bits of a byte.
uint64_t storedBlockBits(size_t size, unsigned filled);
// The bytes as they are, in blocks of up to kLongestStored; an empty block
// where there are none.
void putStoredBlocks(const uint8_t* bytes, size_t size, bool final, DeflateBitWriter& writer);

#endif // TOOLS_DEFLATE_BLOCKS_H
